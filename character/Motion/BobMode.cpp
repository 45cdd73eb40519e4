/*
 * Stores a bob mode as its whole number and refuses unknown numbers on reading.
 */
#include "character/Motion/BobMode.h"

#include "engine/Content/Serialization.h"

namespace engine {

void Serializer<BobMode>::Read(const nlohmann::json& j, BobMode& mode, ReadContext&) {
    const auto value = detail::ReadWhole<int32_t>(j);
    // Tested before the cast, which alone would turn 2 into a mode without an enumerator.
    if (value != static_cast<int32_t>(BobMode::StepCycleBased) && value != static_cast<int32_t>(BobMode::TimeBased))
        throw std::invalid_argument("a bob mode is 0 (step cycle) or 1 (time)");
    mode = static_cast<BobMode>(value);
}

nlohmann::json Serializer<BobMode>::Write(const BobMode& mode, WriteContext&) {
    return static_cast<int32_t>(mode);
}

}  // namespace engine
