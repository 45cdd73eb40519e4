#pragma once

#include <cstdint>

#include "engine/Content/FieldMacros.h"

class ICharacter;
class IHealthManager;

enum class DepletionType : uint8_t { IncreaseValue = 0, DecreaseValue = 1 };
enum class ValueThresholdType : uint8_t { BiggerThan = 0, SmallerThan = 1, None = 2 };

// How one vital stat moves with time, when it hurts the character and when it heals it. Each stat
// component carries its own, set in the editor.
class StatDepletionSettings {
public:
    // Seconds of scaled time between two hurts while the stat stays on the damage side.
    static constexpr float DAMAGE_INTERVAL = 3.0f;

    // Moves `value` by one step of `step` scaled seconds within [0, max], then hurts or heals the
    // character through `health` as the thresholds say.
    void UpdateStat(float& value, float max, float step, IHealthManager& health, ICharacter& character);

    CAMPER_RECORD(StatDepletionSettings, _depletionType, _depletionSpeed, _damageThresholdType,
                  _damageValueThreshold, _healThresholdType, _healValueThreshold, _healthRestore)

    DepletionType _depletionType = DepletionType::DecreaseValue;
    // Stat units per scaled second.
    float _depletionSpeed = 0.05f;
    ValueThresholdType _damageThresholdType = ValueThresholdType::SmallerThan;
    float _damageValueThreshold = 5.0f;
    ValueThresholdType _healThresholdType = ValueThresholdType::BiggerThan;
    float _healValueThreshold = 95.0f;
    // Health per scaled second while the heal threshold holds.
    float _healthRestore = 3.0f;
    // Scaled seconds since the last hurt; runs on both sides of the threshold, and backwards with a
    // negative step.
    float _damageTimer = 0.0f;
};
