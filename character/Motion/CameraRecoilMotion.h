#pragma once

#include <glm/glm.hpp>

#include "character/Camera/ILookHandlerCC.h"
#include "character/Motion/IMixedMotion.h"
#include "character/Motion/Spring2D.h"
#include "engine/Core/Ref.h"

class ICharacter;

// Turns weapon recoil into an extra view rotation (pitch, yaw in degrees) that the look handler adds
// on top of the view: the kick blends in over its duration, then, for an upward kick, a recovery spring
// brings the view back by what the player has not countered himself. While a recoil plays this motion
// is the look handler's additive look input; it withdraws it when the recoil stops or the motion goes.
// It is registered with a head mixer only to be found there by class: it adds nothing to the mix.
class CameraRecoilMotion final : public IMixedMotion {
public:
    // After the blend reaches its target the kick is held this long (in blend units) before recovery.
    static constexpr float RECOVERY_START = 1.35f;

    explicit CameraRecoilMotion(ICharacter& character);
    ~CameraRecoilMotion() override;
    CameraRecoilMotion(const CameraRecoilMotion&) = delete;
    CameraRecoilMotion& operator=(const CameraRecoilMotion&) = delete;

    // Recoils stack: a kick during a kick adds to its target; a kick during recovery starts from where
    // the view is.
    void AddRecoil(const glm::vec2& recoilToAdd, float duration);
    void SetRecoilSprings(const SpringSettings& recoilSpring, const SpringSettings& recoverySpring);
    // Advances the recoil by the frame time: the view offset of this frame, zero while none plays.
    glm::vec2 GetRecoil();
    void OnRecoilStop();

    bool RecoilActive() const { return _recoilActive; }
    bool RecoveryActive() const { return _recoveryActive; }

    float Multiplier() const override { return _multiplier; }
    void SetMultiplier(float multiplier) override { _multiplier = multiplier; }
    void UpdateMotion(float) override {}
    glm::vec3 GetPosition(float) override { return glm::vec3(0); }
    glm::quat GetRotation(float) override { return glm::quat(1, 0, 0, 0); }

private:
    engine::Ref<ILookHandlerCC> _lookHandler;
    Spring2D _spring{SpringSettings::Default()};
    SpringSettings _recoilSpring = SpringSettings::Default();
    SpringSettings _recoverySpring = SpringSettings::Default();
    float _interpolation = 1.0f;
    float _inverseDuration = 0.0f;
    bool _recoilActive = false;
    bool _recoveryActive = false;
    glm::vec2 _springValue{0};
    glm::vec2 _currentRotation{0};
    glm::vec2 _startRotation{0};
    glm::vec2 _targetRotation{0};
    // How far the player has countered the kick: pitch pulled down, yaw turned.
    float _xControlled = 0.0f;
    float _yControlled = 0.0f;
    float _multiplier = 1.0f;
};
