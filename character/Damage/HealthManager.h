#pragma once

#include "character/Character/ISceneBehaviour.h"
#include "character/Damage/IHealthManager.h"
#include "engine/Content/FieldMacros.h"
#include "foundation/SaveSystem/ISaveableComponent.h"

class HealthManager : public SceneBehaviour, public IHealthManager, public ISaveableComponent {
    CAMPER_FIELDS(HealthManager, SceneBehaviour, _health, _maxHealth, healthRegenMultiplier)

public:
    static constexpr float THRESHOLD = HealthExtensions::THRESHOLD;

    // What goes into a save slot.
    struct SaveData : engine::SaveRecord {
        CAMPER_FIELDS(SaveData, engine::SaveRecord, Health, MaxHealth)
    public:
        float Health = 0;
        float MaxHealth = 0;
    };

    float Health() const override { return _health; }
    float PrevHealth() const override { return _prevHealth; }
    float MaxHealth() const override { return _maxHealth; }
    // Never below 0; health follows a lowered maximum down, without events.
    void SetMaxHealth(float value) override;
    bool IsAlive() const { return _health >= THRESHOLD; }

    float RestoreHealth(float value) override;
    float ReceiveDamage(float damage) override { return ReceiveDamage(damage, DamageArgs::Default); }
    float ReceiveDamage(float damage, const DamageArgs& args) override;
    // Adds delta within [1, maximum] without events; delta becomes the size of the change.
    bool TryChangeHealth(float& delta);

    std::unique_ptr<engine::SaveRecord> SaveMembers() override;
    void LoadMembers(const engine::SaveRecord& data) override;

    // Multiplies every restored amount; 1 restores what is asked.
    float healthRegenMultiplier = 1.0f;

protected:
    // Below 1 becomes 1, else above the maximum becomes the maximum: the lower bound wins even
    // when the maximum is below 1.
    float ClampHealth(float value) const;

private:
    // Health points now; a full character has 100.
    float _health = 100.0f;
    // The most health can be; 100 as for every character of the game.
    float _maxHealth = 100.0f;
    float _prevHealth = 100.0f;
};
