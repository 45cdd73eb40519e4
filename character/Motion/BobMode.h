#pragma once

#include <cstdint>

#include "character/Motion/RangedEnumSerializer.h"

// What drives a bob: the character's step cycle or the game clock.
enum class BobMode : int32_t { StepCycleBased = 0, TimeBased = 1 };

// A mode outside the enumeration is refused when the content loads, so a bob never meets one.
template <>
struct engine::Serializer<BobMode> : RangedEnumSerializer<BobMode, BobMode::StepCycleBased, BobMode::TimeBased> {};
