/*
 * Keeps one health value and its maximum, and turns damage and healing into clamped changes. Both
 * paths store the old health first, run the new value through ClampHealth and raise their event
 * last, so handlers can compare the old and new values. Saving takes health and maximum; the
 * previous value stays out of the record.
 */
#include "character/Damage/HealthManager.h"

#include <algorithm>
#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(HealthManager)
CAMPER_REGISTER_TYPE(HealthManager::SaveData)

float HealthManager::ClampHealth(float value) const {
    if (value < 1.0f) return 1.0f;
    return value > _maxHealth ? _maxHealth : value;
}

void HealthManager::SetMaxHealth(float value) {
    value = std::max(value, 0.0f);
    if (std::abs(value - _maxHealth) <= THRESHOLD) return;
    _prevHealth = _health;
    // std::clamp needs its bounds in order; raising value to at least 0 above guarantees that.
    _health = std::clamp(_health, 0.0f, value);
    _maxHealth = value;
}

float HealthManager::ReceiveDamage(float damage, const DamageArgs& args) {
    if (_health < THRESHOLD) return 0;
    const float old = _health;
    _prevHealth = old;
    // The sign of the damage is dropped: from 100, both 30 and -30 leave 70, raise 30 and return
    // -30.
    _health = ClampHealth(old - std::abs(damage));
    const float change = std::abs(old - _health);
    DamageReceived.Raise(change, args);
    return -change;
}

float HealthManager::RestoreHealth(float value) {
    const float old = _health;
    _prevHealth = old;
    _health = ClampHealth(old + std::abs(value) * healthRegenMultiplier);
    const float restored = std::abs(old - _health);
    HealthRestored.Raise(restored);
    // Judged by the health before healing, so healing someone already alive raises no Respawn.
    if (old < THRESHOLD && _health >= THRESHOLD) Respawn.Raise();
    return restored;
}

bool HealthManager::TryChangeHealth(float& delta) {
    const float old = _health;
    _prevHealth = old;
    _health = ClampHealth(old + delta);
    delta = std::abs(old - _health);
    return true;
}

std::unique_ptr<engine::SaveRecord> HealthManager::SaveMembers() {
    auto data = std::make_unique<SaveData>();
    data->Health = _health;
    data->MaxHealth = _maxHealth;
    return data;
}

void HealthManager::LoadMembers(const engine::SaveRecord& record) {
    if (auto* data = dynamic_cast<const SaveData*>(&record)) {
        _health = data->Health;
        _maxHealth = data->MaxHealth;
    }
}

CAMPER_DEFINE_FIELDS(HealthManager)
CAMPER_DEFINE_FIELDS(HealthManager::SaveData)
