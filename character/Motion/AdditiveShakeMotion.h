#pragma once

#include <vector>

#include "character/Motion/MotionBehaviour.h"
#include "character/Motion/ShakeData.h"
#include "character/Motion/ShakeSettings3D.h"
#include "character/Motion/SpringType.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Event.h"

// Plays decaying oscillations on request (hits, explosions, falling trees) on top of the other motions.
// Shakes come from a pool of POOL_SIZE that every shake motion of the runtime shares; a request the
// pool cannot serve is dropped. A motion hands its shakes back when they end and when it is disabled
// or destroyed, so a motion that goes mid-shake takes none of the pool with it.
class AdditiveShakeMotion : public MotionBehaviour {
    CAMPER_FIELDS(AdditiveShakeMotion, MotionBehaviour, _slowPositionSpring, _slowRotationSpring,
                  _fastPositionSpring, _fastRotationSpring)

public:
    static constexpr int POOL_SIZE = 16;
    static constexpr float POSITION_FORCE_MOD = 0.03f;
    static constexpr float ROTATION_FORCE_MOD = 3.0f;

    // One oscillation on the three axes, decaying to nothing over its duration. Its phase runs on the
    // physics-step clock; it ends once the game clock passes its end.
    class Shake {
    public:
        // False, and the shake unchanged, when the amplitudes are no usable target (AdditiveTargets.h).
        bool Init(const ShakeSettings3D& settings, float amplitude);
        bool IsDone() const;
        glm::vec3 Evaluate() const;

    private:
        float _duration = 0.0f;
        float _endTime = 0.0f;
        float _speed = 0.0f;
        float _xAmplitude = 0.0f;
        float _yAmplitude = 0.0f;
        float _zAmplitude = 0.0f;
    };

    // Both sides of the asset; nothing unless the data is playable.
    void AddShake(const ShakeData& shake, SpringType springType);
    // Settings shorter than 0.01 s, amplitudes that are no usable target, a motion that is not enabled
    // and an empty pool drop the request.
    void AddPositionShake(const ShakeSettings3D& settings, float multiplier, SpringType springType);
    void AddRotationShake(const ShakeSettings3D& settings, float multiplier, SpringType springType);

    void UpdateMotion(float deltaTime) override;

    // A shake the motion took on: rotation (else position), its settings and its amplitude after the
    // side's force factor. Dropped requests raise nothing.
    engine::Event<bool, const ShakeSettings3D&, float> ShakeAdded;

    int PlayingShakes() const { return static_cast<int>(_positionShakes.size() + _rotationShakes.size()); }
    // The shakes the runtime's pool can still hand out.
    static int FreeShakes();

protected:
    void OnDisable() override;
    void OnDestroy() override;

    SpringSettings GetDefaultPositionSpringSettings() const override { return _fastPositionSpring; }
    SpringSettings GetDefaultRotationSpringSettings() const override { return _fastRotationSpring; }

private:
    // The part both sides share; true when the shake was added.
    bool AddShakeTo(std::vector<Shake*>& shakes, Spring3D& spring, SpringType& mode,
                    const SpringSettings& slow, const SpringSettings& fast, const ShakeSettings3D& settings,
                    float amplitude, SpringType springType);
    // The sum of the list; shakes that have ended go back to the pool, giving their last value.
    static glm::vec3 Evaluate(std::vector<Shake*>& shakes);
    void ReturnShakes();

    // Stiff and well damped by default, so a shake reads as a jolt and settles at once; all four alike
    // until a designer tells them apart.
    SpringSettings _slowPositionSpring{15.0f, 150.0f, 1.1f, 1.0f};
    SpringSettings _slowRotationSpring{15.0f, 150.0f, 1.1f, 1.0f};
    SpringSettings _fastPositionSpring{15.0f, 150.0f, 1.1f, 1.0f};
    SpringSettings _fastRotationSpring{15.0f, 150.0f, 1.1f, 1.0f};

    std::vector<Shake*> _positionShakes;
    std::vector<Shake*> _rotationShakes;
    SpringType _positionSpringMode = SpringType::FastSpring;
    SpringType _rotationSpringMode = SpringType::FastSpring;
};
