#pragma once

#include <cstdint>
#include <stdexcept>

#include "engine/Content/FieldMacros.h"

// How a volume animation profile plays: up and snap back, up and down again, or up and hold until
// it is cancelled.
enum class AnimateMode : uint8_t { PlayOnce = 0, PlayOnceAndReverse = 1, PlayUntilManualStop = 2 };

// Written as its integer; a number that names no mode is refused rather than played as PlayOnce.
template <>
struct engine::Serializer<AnimateMode> {
    template <class Json>
    static void Read(const Json& j, AnimateMode& mode, ReadContext&) {
        const int value = j.template get<int>();
        if (value < 0 || value > static_cast<int>(AnimateMode::PlayUntilManualStop))
            throw std::invalid_argument(
                "a mode is 0 (PlayOnce), 1 (PlayOnceAndReverse) or 2 (PlayUntilManualStop)");
        mode = static_cast<AnimateMode>(value);
    }
    template <class Json = nlohmann::json>
    static Json Write(const AnimateMode& mode, WriteContext&) { return static_cast<int>(mode); }
    static void Copy(AnimateMode& to, const AnimateMode& from, CopyContext&) { to = from; }
};
