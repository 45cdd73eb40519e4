#pragma once

#include "character/Motion/IBobMotionData.h"
#include "character/Motion/MotionData.h"

// A bob with its own springs and step impulses.
class BasicBobMotionData final : public MotionData, public IBobMotionData {
    CAMPER_FIELDS(BasicBobMotionData, MotionData, _bobType, _bobSpeed, _positionSpring, _positionStepForce,
                  _positionAmplitude, _rotationSpring, _rotationStepForce, _rotationAmplitude)

public:
    BobMode BobType() const override { return _bobType; }
    float BobSpeed() const override { return _bobSpeed; }
    SpringSettings PositionSettings() const override { return _positionSpring; }
    SpringSettings RotationSettings() const override { return _rotationSpring; }
    SpringForce3D PositionStepForce() const override { return _positionStepForce; }
    SpringForce3D RotationStepForce() const override { return _rotationStepForce; }
    glm::vec3 PositionAmplitude() const override { return _positionAmplitude; }
    glm::vec3 RotationAmplitude() const override { return _rotationAmplitude; }

private:
    BobMode _bobType = BobMode::StepCycleBased;
    // Bob cycles per second in the time-based mode.
    float _bobSpeed = 1.0f;
    SpringSettings _positionSpring = SpringSettings::Default();
    // Kick at every step end, on the slow spring of the additive force motion.
    SpringForce3D _positionStepForce = SpringForce3D::Default();
    // Position swing per axis, in the motion's small position units.
    glm::vec3 _positionAmplitude{0};
    SpringSettings _rotationSpring = SpringSettings::Default();
    SpringForce3D _rotationStepForce = SpringForce3D::Default();
    // Swing per axis in degrees.
    glm::vec3 _rotationAmplitude{0};
};
