#pragma once

#include "character/Character/ICharacterComponent.h"
#include "character/Movement/MovementStateType.h"

// The movement state machine. Its members come with the movement controller.
class IMovementControllerCC : public ICharacterComponent {
    CAMPER_CC_INTERFACE(IMovementControllerCC)
};
