#pragma once

#include <glm/glm.hpp>

#include "character/Character/ICharacterComponent.h"

// The character motor: moves the character's capsule. More members come with the motor.
class IMotorCC : public ICharacterComponent {
    CAMPER_CC_INTERFACE(IMotorCC)

public:
    virtual glm::vec3 Velocity() const = 0;
};
