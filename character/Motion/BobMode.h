#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "engine/Content/FieldMacros.h"

// What drives a bob: the character's step cycle or the game clock.
enum class BobMode : int32_t { StepCycleBased = 0, TimeBased = 1 };

namespace engine {
// A mode outside the enumeration is refused when the content loads, so a bob never meets one.
template <>
struct Serializer<BobMode> {
    static void Read(const nlohmann::json& j, BobMode& mode, ReadContext& context);
    static nlohmann::json Write(const BobMode& mode, WriteContext& context);
    static void Copy(BobMode& to, const BobMode& from, CopyContext&) { to = from; }
};
}  // namespace engine
