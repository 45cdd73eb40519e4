/*
 * Carries two independent shakes, one for position and one for rotation, filled from data through
 * the field list and handed out read-only.
 */
#pragma once

#include "character/Motion/MotionData.h"
#include "character/Motion/ShakeSettings3D.h"

// A shake that hits, explosions and falling trees hand out.
class ShakeMotionData final : public MotionData {
    CAMPER_FIELDS(ShakeMotionData, MotionData, _positionShake, _rotationShake)

public:
    const ShakeSettings3D& PositionShake() const { return _positionShake; }
    const ShakeSettings3D& RotationShake() const { return _rotationShake; }

private:
    // Default amplitudes are 0, so a shake left unset moves nothing.
    ShakeSettings3D _positionShake = ShakeSettings3D::Default();
    ShakeSettings3D _rotationShake = ShakeSettings3D::Default();
};
