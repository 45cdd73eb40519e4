/*
 * Pairs a position spring and a rotation spring with one strength each, the four being listed
 * together as one record.
 */
#pragma once

#include "character/Motion/IMotionData.h"
#include "character/Motion/SpringSettings.h"

// One strength per spring (the dip while falling), kept inside the general data.
class SingleValueMotionData : public IMotionData {
public:
    CAMPER_RECORD(SingleValueMotionData, _positionSpring, _rotationSpring, _positionValue, _rotationValue)

    SpringSettings PositionSettings() const { return _positionSpring; }
    SpringSettings RotationSettings() const { return _rotationSpring; }
    float PositionValue() const { return _positionValue; }
    float RotationValue() const { return _rotationValue; }

private:
    // Unset springs start from the shared defaults: damping 10, stiffness 120, mass 1, speed 1.
    SpringSettings _positionSpring = SpringSettings::Default();
    SpringSettings _rotationSpring = SpringSettings::Default();
    // Strengths start at 0.
    float _positionValue = 0.0f;
    float _rotationValue = 0.0f;
};
