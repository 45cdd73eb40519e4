#pragma once

#include <vector>

#include "character/Damage/DamageArgs.h"
#include "character/Hazards/LightEffect.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Physics/SphereCollider.h"
#include "engine/Rendering/ParticleSystem.h"
#include "engine/Routines/Routine.h"
#include "foundation/Audio/AudioEffect.h"

class IDamageReceiver;

// A patch of fire that, once detonated, settles on the ground below it and burns for _duration
// seconds, hurting every damage receiver inside its sphere trigger once per tick. Detonating it
// while it burns starts its one burn over.
class Fire final : public engine::Behaviour {
    CAMPER_FIELDS(Fire, engine::Behaviour, _duration, _damagePerTick, _timePerTick, _audioEffect, _lightEffect,
                  _particles)

public:
    // Layers 0, 9, 12, 13, 14, 15 and 16: the world, interactables, hitboxes, characters, held
    // items, projectiles and building pieces.
    static constexpr uint32_t RECEIVER_LAYERS = 127489;
    // Units the fire looks down for ground to settle on.
    static constexpr float GROUND_RAY_LENGTH = 10.0f;

    void Detonate() { Detonate(nullptr); }
    void Detonate(IDamageSource* source);

    bool IsBurning() const { return _burn.IsRunning(); }
    // The receivers inside, in the order they entered; destroyed ones are dropped at the next tick.
    const std::vector<engine::Ref<IDamageReceiver>>& DamageReceivers() const { return _damageReceivers; }

    void SetDuration(float seconds) { _duration = seconds; }
    void SetDamagePerTick(float damage) { _damagePerTick = damage; }
    void SetTimePerTick(float seconds) { _timePerTick = seconds; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Routine Burn(DamageArgs args);
    void StopEffects();
    void Tick(const DamageArgs& args);
    static IDamageReceiver* ReceiverOf(const engine::Collider& collider);

    // Seconds one detonation burns; 15, long enough to walk out of it.
    float _duration = 15.0f;
    // Health points each tick takes.
    float _damagePerTick = 15.0f;
    // Seconds between ticks; 1.
    float _timePerTick = 1.0f;
    // The crackle, light and flames; each optional.
    engine::Ref<AudioEffect> _audioEffect;
    engine::Ref<LightEffect> _lightEffect;
    engine::Ref<engine::ParticleSystem> _particles;

    std::vector<engine::Ref<IDamageReceiver>> _damageReceivers;
    engine::Ref<engine::SphereCollider> _collider;
    engine::RoutineHandle _burn;
};
