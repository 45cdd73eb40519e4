#pragma once

#include <utility>

#include "character/Motion/AdditiveForceMotion.h"
#include "character/Motion/BodyLeanState.h"
#include "character/Motion/MotionBehaviour.h"
#include "character/Motion/SpringForce.h"

// The body lean of the head or a held item: a side and height offset with a roll, scaled by how far
// the lean may go. The lean handler sets its state; the mixer's weight never reaches it.
class LeanMotion final : public MotionBehaviour {
    CAMPER_FIELDS(LeanMotion, MotionBehaviour, _rotationSpring, _positionSpring, _positionEnterForce,
                  _rotationEnterForce, _leanAngle, _leanSideOffset, _leanHeightOffset)

public:
    float LeanAngle() const { return _leanAngle; }
    float LeanSideOffset() const { return _leanSideOffset; }
    float LeanHeightOffset() const { return _leanHeightOffset; }
    float MaxLeanPercent() const { return _maxLeanPercent; }
    // Clamped to [0, 1].
    void SetMaxLeanPercent(float percent);
    BodyLeanState LeanState() const { return _leanState; }
    // Kicks the mixer's additive force motion on its fast springs, each time it is called.
    void SetLeanState(BodyLeanState state);

    // A state outside BodyLeanState throws std::out_of_range.
    void UpdateMotion(float deltaTime) override;
    // The lean keeps no offsets of its own besides its springs.
    std::pair<glm::vec3, glm::vec3> Get() const { return {glm::vec3(0), glm::vec3(0)}; }

protected:
    void OnCreate() override;
    SpringSettings GetDefaultPositionSpringSettings() const override { return _positionSpring; }
    SpringSettings GetDefaultRotationSpringSettings() const override { return _rotationSpring; }

private:
    SpringSettings _rotationSpring = SpringSettings::Default();
    SpringSettings _positionSpring = SpringSettings::Default();
    // Kicks as the lean starts or ends, on the fast springs of the additive force motion.
    SpringForce3D _positionEnterForce = SpringForce3D::Default();
    SpringForce3D _rotationEnterForce = SpringForce3D::Default();
    // Roll at full lean, degrees.
    float _leanAngle = 13.0f;
    // Sideways offset at full lean, metres.
    float _leanSideOffset = 0.35f;
    // How far the head drops at full lean, metres.
    float _leanHeightOffset = 0.2f;
    // The mixer's, which plays the kicks.
    engine::Ref<AdditiveForceMotion> _additiveForce;
    BodyLeanState _leanState = BodyLeanState::Center;
    float _maxLeanPercent = 1.0f;
};
