#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include <vector>

#include "character/Camera/IShakeHandler.h"
#include "character/Motion/ShakeData.h"
#include "character/Motion/ShakeEvents.h"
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

// Keeps the strength of every shake a broadcast hands it; listens while it lives.
class ShakeRecorder : public SceneBehaviour, public IShakeHandler {
public:
    std::vector<float> multipliers;
    void AddShake(const ShakeData& shake, BodyPoint point) override { AddShake(shake.Shake.Get(), shake.Multiplier, point); }
    void AddShake(const ShakeMotionData*, float multiplier, BodyPoint) override { multipliers.push_back(multiplier); }

protected:
    void OnEnable() override { ShakeEvents::AddReceiver(this); }
    void OnDisable() override { ShakeEvents::RemoveReceiver(this); }
};

}  // namespace motion_testing
