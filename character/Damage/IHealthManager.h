#pragma once

#include "character/Damage/DamageArgs.h"
#include "engine/Core/Event.h"

// The health of a character or anything else that can be hurt. Health stays within [1, maximum]
// through every operation; below 0.001 counts as dead.
class IHealthManager {
public:
    virtual ~IHealthManager() = default;

    virtual float Health() const = 0;
    // Health before the last change.
    virtual float PrevHealth() const = 0;
    virtual float MaxHealth() const = 0;
    virtual void SetMaxHealth(float value) = 0;

    // The change taken, and the hit's details.
    engine::Event<float, const DamageArgs&> DamageReceived;
    // The amount restored.
    engine::Event<float> HealthRestored;
    engine::Event<const DamageArgs&> Death;
    engine::Event<> Respawn;

    // The amount restored.
    virtual float RestoreHealth(float value) = 0;
    // The change of health: zero or negative.
    virtual float ReceiveDamage(float damage) = 0;
    virtual float ReceiveDamage(float damage, const DamageArgs& args) = 0;
};

class HealthExtensions {
public:
    static constexpr float THRESHOLD = 0.001f;
    static bool IsAlive(const IHealthManager& health) { return health.Health() >= THRESHOLD; }
    static bool IsDead(const IHealthManager& health) { return health.Health() < THRESHOLD; }
};
