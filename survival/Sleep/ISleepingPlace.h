#pragma once

#include "character/Character/ISceneBehaviour.h"
#include "engine/Math/Types.h"

// A sleeping bag or bed: where the camera lies while the character sleeps.
class ISleepingPlace : public virtual ISceneBehaviour {
public:
    // World position and world Euler angles (degrees) of the camera.
    virtual engine::Vector3 SleepPosition() const = 0;
    virtual engine::Vector3 SleepRotation() const = 0;
};
