#pragma once

#include <glm/glm.hpp>

#include "character/Motion/IMotionData.h"
#include "character/Motion/SpringForce.h"
#include "character/Motion/SpringSettings.h"

// A held offset with kicks on entering and leaving it: per movement state, or an aimed sight's.
class IOffsetMotionData : public virtual IMotionData {
public:
    virtual SpringSettings PositionSettings() const = 0;
    virtual SpringSettings RotationSettings() const = 0;
    virtual glm::vec3 PositionOffset() const = 0;
    virtual glm::vec3 RotationOffset() const = 0;
    virtual SpringForce3D EnterForce() const = 0;
    virtual SpringForce3D ExitForce() const = 0;
};
