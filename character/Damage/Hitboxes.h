#pragma once

#include "character/Character/CharacterBehaviour.h"
#include "character/Damage/IDamageReceiver.h"
#include "character/Damage/IHealthManager.h"
#include "engine/Content/DesignerEvent.h"

// Receivers that sit on colliders and pass hits on to a health manager. The four kinds share one
// header: each is a few lines, and side by side it is plain how they differ.

// A receiver of a world object: belongs to no character and switches its object's collider with
// itself.
class WorldHitbox : public SceneBehaviour, public IDamageReceiver {
public:
    ICharacter* Character() const override { return nullptr; }
    DamageResult ReceiveDamage(float damage) override { return ReceiveDamage(damage, DamageArgs::Default); }
    using IDamageReceiver::ReceiveDamage;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Hurts the first health manager under its hierarchy's root, scaled, and tells the designer.
class GenericHitbox final : public WorldHitbox {
    CAMPER_FIELDS(GenericHitbox, WorldHitbox, _damageMultiplier, _isCritical, _onDamage)

public:
    using WorldHitbox::ReceiveDamage;
    DamageResult ReceiveDamage(float damage, const DamageArgs& args) override;

protected:
    void OnStart() override;

private:
    // Scales every hit: 2 on a head, 0.5 on armour; 1 passes hits on unchanged.
    float _damageMultiplier = 1.0f;
    // Hits here count as critical.
    bool _isCritical = false;
    // Raised with the health lost, scaled by the multiplier.
    engine::DesignerEvent _onDamage;
    // Null once the health manager found at start is destroyed.
    engine::Ref<IHealthManager> _health;
};

// Passes hits on unscaled and always counts them as normal.
class SimpleGenericHitbox final : public WorldHitbox {
public:
    using WorldHitbox::ReceiveDamage;
    DamageResult ReceiveDamage(float damage, const DamageArgs& args) override;

protected:
    void OnStart() override;

private:
    // Null once the health manager found at start is destroyed.
    engine::Ref<IHealthManager> _health;
};

// A body part of a character: hurts the character's health manager.
class CharacterHitbox final : public CharacterBehaviour, public IDamageReceiver {
    CAMPER_FIELDS(CharacterHitbox, CharacterBehaviour, _isCritical, _damageMultiplier)

public:
    ICharacter* Character() const override { return CharacterBehaviour::Character(); }
    DamageResult ReceiveDamage(float damage) override;
    DamageResult ReceiveDamage(float damage, const DamageArgs& args) override;

protected:
    void OnBehaviourEnable(ICharacter& character) override;
    void OnBehaviourDisable(ICharacter& character) override;

private:
    // Hits here count as critical.
    bool _isCritical = false;
    // Scales every hit; 1 passes hits on unchanged.
    float _damageMultiplier = 1.0f;
};

// Reports hits (a hit marker shows) without hurting anything.
class FakeHitbox final : public WorldHitbox {
    CAMPER_FIELDS(FakeHitbox, WorldHitbox, _isCritical)

public:
    using WorldHitbox::ReceiveDamage;
    DamageResult ReceiveDamage(float damage, const DamageArgs& args) override;

private:
    // Hits here count as critical.
    bool _isCritical = false;
};
