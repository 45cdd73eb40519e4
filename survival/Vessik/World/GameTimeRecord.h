#pragma once

#include "engine/Serialization/SaveRecord.h"
#include "survival/Vessik/World/GameTime.h"

// The clock's saved state in a save slot: the point of game time it had reached.
struct GameTimeRecord : engine::SaveRecord {
    CAMPER_FIELDS(GameTimeRecord, engine::SaveRecord, Time)

public:
    GameTimeRecord() = default;
    explicit GameTimeRecord(const GameTime& time) : Time(time) {}

    GameTime Time;
};
