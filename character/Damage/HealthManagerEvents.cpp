/*
 * Forwards four health events to designer events for as long as the component is enabled. Enabling
 * finds the manager and keeps one token per listener; disabling hands each token back to the event
 * that issued it.
 */
#include "character/Damage/HealthManagerEvents.h"

#include "character/Damage/HealthManager.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(HealthManagerEvents)

void HealthManagerEvents::OnEnable() {
    HealthManager* manager = GetComponent<HealthManager>();
    _manager = manager;
    if (!manager) return;
    _damage = manager->DamageReceived.Add([this](float damage, const DamageArgs&) { _onDamage.Invoke(damage); });
    _restored = manager->HealthRestored.Add([this](float amount) { _onHealthRestored.Invoke(amount); });
    _death = manager->Death.Add([this](const DamageArgs&) { _onDeath.Invoke(); });
    _respawn = manager->Respawn.Add([this] { _onRespawn.Invoke(); });
}

void HealthManagerEvents::OnDisable() {
    HealthManager* manager = _manager.Get();
    // The reference reads null once the manager is destroyed; its events went with it, so nothing
    // is left to remove.
    if (!manager) return;
    manager->DamageReceived.Remove(_damage);
    manager->HealthRestored.Remove(_restored);
    manager->Death.Remove(_death);
    manager->Respawn.Remove(_respawn);
    _manager = nullptr;
}

CAMPER_DEFINE_FIELDS(HealthManagerEvents)
