/*
 * Turns hits on colliders into health changes and reports them to DamageTracker. World hitboxes
 * look up their health manager once at start and keep a reference, while character hitboxes ask
 * their character for it on each hit. Where health is involved, it changes first, because the
 * report carries the change that came back and not the damage asked for. The returned result
 * depends on the hitbox's critical setting, not on how much health was lost.
 */
#include "character/Damage/Hitboxes.h"

#include "character/Damage/DamageTracker.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Physics/Collider.h"
#include "foundation/Utilities/DravonExtensions.h"

CAMPER_REGISTER_TYPE(GenericHitbox)
CAMPER_REGISTER_TYPE(SimpleGenericHitbox)
CAMPER_REGISTER_TYPE(CharacterHitbox)
CAMPER_REGISTER_TYPE(FakeHitbox)

namespace {

void SwitchCollider(engine::Behaviour& hitbox, bool on) {
    if (auto* collider = hitbox.GetComponent<engine::Collider>()) collider->SetEnabled(on);
}

// A failed search is logged once at start; later hits then find a null reference and do nothing.
IHealthManager* FindHealth(engine::Behaviour& hitbox) {
    IHealthManager* health = DravonExtensions::GetComponentInRoot<IHealthManager>(hitbox.GetSceneObject());
    if (!health) engine::Log::Error("No Health Manager found as a parent of this HitBox.", &hitbox.GetSceneObject());
    return health;
}

}  // namespace

void WorldHitbox::OnEnable() { SwitchCollider(*this, true); }
void WorldHitbox::OnDisable() { SwitchCollider(*this, false); }

// ---- GenericHitbox ----

void GenericHitbox::OnStart() { _health = FindHealth(*this); }

DamageResult GenericHitbox::ReceiveDamage(float damage, const DamageArgs& args) {
    const DamageResult result = _isCritical ? DamageResult::Critical : DamageResult::Normal;
    IHealthManager* health = _health.Get();
    // Without a health manager the caller still gets the result, but neither the designer event
    // nor the tracker hears of the hit.
    if (!health) return result;
    const float change = health->ReceiveDamage(damage * _damageMultiplier, args);
    // The change comes back as zero or negative, so it is negated for the designer.
    _onDamage.Invoke(-change * _damageMultiplier);
    DamageTracker::RegisterDamage(*this, result, change, args);
    return result;
}

// ---- SimpleGenericHitbox ----

void SimpleGenericHitbox::OnStart() { _health = FindHealth(*this); }

DamageResult SimpleGenericHitbox::ReceiveDamage(float damage, const DamageArgs& args) {
    IHealthManager* health = _health.Get();
    if (!health) return DamageResult::Normal;
    const float change = health->ReceiveDamage(damage, args);
    DamageTracker::RegisterDamage(*this, DamageResult::Normal, change, args);
    return DamageResult::Normal;
}

// ---- CharacterHitbox ----

void CharacterHitbox::OnBehaviourEnable(ICharacter&) {
    if (auto* collider = GetComponent<engine::Collider>()) {
        // A trigger is found by queries that include triggers but does not block bodies, so body
        // parts do not push against the world.
        collider->SetIsTrigger(true);
        collider->SetEnabled(true);
    }
}

void CharacterHitbox::OnBehaviourDisable(ICharacter&) {
    if (auto* collider = GetComponent<engine::Collider>()) {
        collider->SetIsTrigger(true);
        collider->SetEnabled(false);
    }
}

// This overload has no hit details to pass on, so it changes health without reporting to
// DamageTracker.
DamageResult CharacterHitbox::ReceiveDamage(float damage) {
    const DamageResult result = _isCritical ? DamageResult::Critical : DamageResult::Normal;
    ICharacter* character = Character();
    // A character without a health manager takes the hit and nothing changes.
    if (IHealthManager* health = character ? character->HealthManager() : nullptr)
        health->ReceiveDamage(damage * _damageMultiplier);
    return result;
}

DamageResult CharacterHitbox::ReceiveDamage(float damage, const DamageArgs& args) {
    const DamageResult result = _isCritical ? DamageResult::Critical : DamageResult::Normal;
    ICharacter* character = Character();
    IHealthManager* health = character ? character->HealthManager() : nullptr;
    if (!health) return result;
    const float change = health->ReceiveDamage(damage * _damageMultiplier, args);
    DamageTracker::RegisterDamage(*this, result, change, args);
    return result;
}

// ---- FakeHitbox ----

DamageResult FakeHitbox::ReceiveDamage(float damage, const DamageArgs& args) {
    const DamageResult result = _isCritical ? DamageResult::Critical : DamageResult::Normal;
    // No health changes here, so the incoming damage is reported just as it was passed, without
    // scaling or a change of sign.
    DamageTracker::RegisterDamage(*this, result, damage, args);
    return result;
}

CAMPER_DEFINE_FIELDS(GenericHitbox)
CAMPER_DEFINE_FIELDS(CharacterHitbox)
CAMPER_DEFINE_FIELDS(FakeHitbox)
