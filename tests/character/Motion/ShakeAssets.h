#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "character/Motion/ShakeMotionData.h"

namespace motion_testing {

// A shake asset as a designer writes it; a side left out keeps the defaults (0.2 s, no amplitude).
inline std::unique_ptr<ShakeMotionData> MakeShake(const nlohmann::json& fields) {
    auto shake = engine::DataAsset::CreateInstance<ShakeMotionData>();
    shake->LoadFromJson(fields);
    return shake;
}

// Rotation amplitudes 1, 2, 3 over 0.2 s at speed 20; no position shake.
inline std::unique_ptr<ShakeMotionData> MakeRotationShake() {
    return MakeShake({{"_positionShake", {{"Duration", 0}}},
                      {"_rotationShake", {{"Duration", 0.2}, {"Speed", 20}, {"XAmplitude", 1}, {"YAmplitude", 2},
                                          {"ZAmplitude", 3}}}});
}

}  // namespace motion_testing
