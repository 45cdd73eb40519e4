#pragma once

#include <cstdint>

#include "character/Character/ICharacterComponent.h"
#include "engine/Core/Event.h"
#include "engine/Math/Types.h"

class ISleepingPlace;

// The character's sleep: naps by day and nights in the bed.
class ISleepControllerCC : public ICharacterComponent {
    CAMPER_CC_INTERFACE(ISleepControllerCC)

public:
    virtual bool SleepActive() const = 0;
    // Where the character last woke; the game places a newly spawned player there.
    virtual engine::Vector3 LastSleepPosition() const = 0;
    virtual engine::Quaternion LastSleepRotation() const = 0;
    // True when a sleep started; a refusal says why in a message.
    virtual bool TrySleep(ISleepingPlace& place) = 0;

    // The hours of the sleep, as it starts and as it ends.
    engine::Event<int32_t> SleepStart;
    engine::Event<int32_t> SleepEnd;
};
