#pragma once

#include "character/Motion/IBobMotionData.h"
#include "character/Motion/MotionData.h"

// A bob with the default springs and no step impulses: amplitudes only.
class SimpleBobMotionData final : public MotionData, public IBobMotionData {
    CAMPER_FIELDS(SimpleBobMotionData, MotionData, _bobType, _bobSpeed, _positionAmplitude, _rotationAmplitude)

public:
    BobMode BobType() const override { return _bobType; }
    float BobSpeed() const override { return _bobSpeed; }
    SpringSettings PositionSettings() const override { return SpringSettings::Default(); }
    SpringSettings RotationSettings() const override { return SpringSettings::Default(); }
    SpringForce3D PositionStepForce() const override { return SpringForce3D::Default(); }
    SpringForce3D RotationStepForce() const override { return SpringForce3D::Default(); }
    glm::vec3 PositionAmplitude() const override { return _positionAmplitude; }
    glm::vec3 RotationAmplitude() const override { return _rotationAmplitude; }

private:
    BobMode _bobType = BobMode::StepCycleBased;
    // Bob cycles per second in the time-based mode.
    float _bobSpeed = 1.0f;
    glm::vec3 _positionAmplitude{0};
    // Degrees per axis.
    glm::vec3 _rotationAmplitude{0};
};
