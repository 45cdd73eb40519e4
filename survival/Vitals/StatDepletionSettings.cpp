#include "survival/Vitals/StatDepletionSettings.h"

#include <algorithm>

#include "character/Character/ICharacter.h"
#include "character/Damage/IHealthManager.h"
#include "character/Movement/IMovementControllerCC.h"
#include "character/Movement/PlayerMovementController.h"

namespace {

// A type read from a file may be any number; one that names no test never holds.
bool Holds(ValueThresholdType type, float value, float threshold) {
    switch (type) {
        case ValueThresholdType::BiggerThan: return value > threshold;
        case ValueThresholdType::SmallerThan: return value < threshold;
        default: return false;
    }
}

constexpr float DAMAGE_SPEED = 0.5f;
// Just short of the hurt interval, so a character kept low is never slowed twice over.
constexpr float DAMAGE_SPEED_DURATION = 2.9f;
constexpr float DAMAGE_SHARE = 0.1f;

}  // namespace

void StatDepletionSettings::UpdateStat(float& value, float max, float step, IHealthManager& health,
                                       ICharacter& character) {
    const float change = _depletionSpeed * step;
    const float next = _depletionType == DepletionType::IncreaseValue ? value + change : value - change;
    // A maximum below 0 read from a file holds the stat at 0 rather than inverting the range.
    value = std::clamp(next, 0.0f, std::max(max, 0.0f));

    _damageTimer += step;
    if (_damageTimer >= DAMAGE_INTERVAL && Holds(_damageThresholdType, value, _damageValueThreshold)) {
        if (auto* movement = dynamic_cast<PlayerMovementController*>(character.GetCC<IMovementControllerCC>()))
            movement->SetSpeed(DAMAGE_SPEED, DAMAGE_SPEED_DURATION);
        health.ReceiveDamage(-DAMAGE_SHARE * health.MaxHealth(), DamageArgs(DamageType::Hit));
        _damageTimer = 0.0f;
    }

    // At full health there is nothing to restore, and no restore of nothing is announced.
    if (Holds(_healThresholdType, value, _healValueThreshold) && health.Health() < health.MaxHealth())
        health.RestoreHealth(_healthRestore * step);
}
