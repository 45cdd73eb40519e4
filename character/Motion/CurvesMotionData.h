/*
 * Bundles a position and a rotation curve set with the spring settings for each, so one record
 * describes a whole one-shot motion. Spring settings are returned as copies.
 */
#pragma once

#include "character/Motion/AnimCurves3D.h"
#include "character/Motion/IMotionData.h"
#include "character/Motion/SpringSettings.h"

// One-shot curves (a jump, a landing), kept inside the general data.
class CurvesMotionData : public IMotionData {
public:
    CAMPER_RECORD(CurvesMotionData, _positionSpring, _positionCurves, _rotationSpring, _rotationCurves)

    SpringSettings PositionSettings() const { return _positionSpring; }
    // Refers into this record, so the reference must not outlive the data that holds it.
    const AnimCurves3D& PositionCurves() const { return _positionCurves; }
    SpringSettings RotationSettings() const { return _rotationSpring; }
    const AnimCurves3D& RotationCurves() const { return _rotationCurves; }

private:
    SpringSettings _positionSpring = SpringSettings::Default();
    AnimCurves3D _positionCurves;
    SpringSettings _rotationSpring = SpringSettings::Default();
    // Degrees per axis over time.
    AnimCurves3D _rotationCurves;
};
