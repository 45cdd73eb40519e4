#pragma once

#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Physics/SphereCollider.h"

class ICharacter;

// A sphere that heals or hurts the characters inside it every physics step, most at its centre and
// nothing at its edge: a radiation zone, a warm spring.
class HealthEffectorVolume final : public engine::Behaviour {
    CAMPER_FIELDS(HealthEffectorVolume, engine::Behaviour, _influenceMode, _damage, _radius)

public:
    enum class StatInfluenceMode : uint8_t { IncreaseStat = 0, DecreaseStat = 1 };

    float RadiusMod() const { return _radiusMod; }
    void SetRadiusMod(float mod) { _radiusMod = mod; }
    float RadiationMod() const { return _radiationMod; }
    void SetRadiationMod(float mod) { _radiationMod = mod; }
    // The characters inside, each once however many of its colliders are in.
    size_t CharacterCount() const { return _charactersInsideTrigger.size(); }

    // The amount one step of `stepSeconds` deals to a character `distance` from the centre.
    float AmountAt(float distance, float stepSeconds) const;

    void SetInfluenceMode(StatInfluenceMode mode) { _influenceMode = mode; }
    void SetDamage(float damage) { _damage = damage; }
    void SetRadius(float radius) { _radius = radius; }

protected:
    void OnCreate() override;
    void OnFixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    struct Inside {
        engine::Ref<ICharacter> character;
        // How many of its colliders are in: it leaves with the last.
        int colliders = 0;
    };

    float TotalRadius() const { return _radius * _radiusMod; }

    StatInfluenceMode _influenceMode = StatInfluenceMode::IncreaseStat;
    // Health points per second at the centre.
    float _damage = 1.0f;
    // Metres the volume reaches before its radius factor.
    float _radius = 1.0f;

    std::vector<Inside> _charactersInsideTrigger;
    engine::Ref<engine::SphereCollider> _influenceVolume;
    float _radiusMod = 1.0f;
    float _radiationMod = 1.0f;
};
