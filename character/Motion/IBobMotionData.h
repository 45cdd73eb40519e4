/*
 * Gives bob motions one read-only view of their settings. The virtual base leaves a class that
 * also reaches IMotionData by another virtual path with a single IMotionData, and makes casts down
 * from it need dynamic_cast.
 */
#pragma once

#include <glm/glm.hpp>

#include "character/Motion/BobMode.h"
#include "character/Motion/IMotionData.h"
#include "character/Motion/SpringForce.h"
#include "character/Motion/SpringSettings.h"

// What a bob reads, whichever data class holds it.
class IBobMotionData : public virtual IMotionData {
public:
    virtual BobMode BobType() const = 0;
    virtual float BobSpeed() const = 0;
    virtual SpringSettings PositionSettings() const = 0;
    virtual SpringSettings RotationSettings() const = 0;
    virtual SpringForce3D PositionStepForce() const = 0;
    virtual SpringForce3D RotationStepForce() const = 0;
    virtual glm::vec3 PositionAmplitude() const = 0;
    virtual glm::vec3 RotationAmplitude() const = 0;
};
