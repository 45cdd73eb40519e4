#pragma once

#include "character/Character/CharacterBehaviour.h"
#include "survival/Sleep/ISleepControllerCC.h"

// The player's sleep. For now it only carries the two flags the vitals read.
class CharacterSleepController : public CharacterBehaviour, public ISleepControllerCC {
    CAMPER_FIELDS(CharacterSleepController, CharacterBehaviour, takingNap, sleeping)

public:
    // A short rest; wins over `sleeping` when both are set.
    bool takingNap = false;
    bool sleeping = false;
};
