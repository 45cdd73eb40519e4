#pragma once

#include "character/Character/ICharacterComponent.h"

// The character's sleep: naps and nights in the bed.
class ISleepControllerCC : public ICharacterComponent {
    CAMPER_CC_INTERFACE(ISleepControllerCC)
};
