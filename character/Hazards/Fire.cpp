/*
 * Burns on a routine and hurts what its sphere trigger has listed. Detonate switches the trigger
 * on, settles the fire on the ground and starts Burn, which waits frame by frame, calls Tick when
 * one is due and at the end switches trigger and effects off. The enter and exit callbacks keep
 * the list that Tick walks, and both ask ReceiverOf which objects count.
 */
#include "character/Hazards/Fire.h"

#include <algorithm>

#include "character/Damage/IDamageReceiver.h"
#include "engine/Content/DesignerEvent.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Math/Quat.h"
#include "engine/Physics/Physics.h"

CAMPER_REGISTER_TYPE(Fire)
CAMPER_DESIGNER_ACTION(Fire, "Detonate", [](Fire& fire) { fire.Detonate(); })

void Fire::OnCreate() { _collider = GetSceneObject().GetComponent<engine::SphereCollider>(); }

void Fire::OnEnable() {
    // An unlit fire keeps its trigger off, so nothing is listed before Detonate.
    if (engine::SphereCollider* collider = _collider.Get()) collider->SetEnabled(false);
    StopEffects();
}

void Fire::Detonate(IDamageSource* source) {
    if (IsBurning()) {
        // One burn at a time: a second routine would tick twice and its end would put out the other.
        // What is inside stays listed, as it will not enter again.
        StopRoutine(_burn);
    } else {
        // Emptied before the trigger goes on, so receivers left from an earlier burn are not hurt
        // from afar.
        _damageReceivers.clear();
    }
    if (engine::SphereCollider* collider = _collider.Get()) collider->SetEnabled(true);
    engine::Transform& transform = GetTransform();
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(transform.Position(), glm::vec3(0.0f, -1.0f, 0.0f), hit, GROUND_RAY_LENGTH,
                                 engine::Physics::DefaultRaycastLayers, engine::QueryTriggerInteraction::Ignore)) {
        // The normal's components taken as degrees keep the fire within a degree of upright.
        transform.SetPositionAndRotation(hit.point, engine::Quat::Euler(hit.normal));
    }
    // Built after the move, so the damage carries the settled position.
    _burn = StartRoutine(Burn(DamageArgs(DamageType::Fire, transform.Position(), glm::vec3(0.0f), source)));
}

// The arguments are taken by value because the coroutine outlives the temporary that Detonate
// passes; a reference would dangle after the first wait.
engine::Routine Fire::Burn(DamageArgs args) {
    if (AudioEffect* audio = _audioEffect.Get()) audio->Play(true);
    if (LightEffect* light = _lightEffect.Get()) light->Play(true);
    if (engine::ParticleSystem* particles = _particles.Get()) particles->Play(true);
    const float start = engine::Time::GameTime();
    float nextTick = start + _timePerTick;
    const float end = start + _duration;
    while (true) {
        co_await engine::NextFrame();
        const float now = engine::Time::GameTime();
        // Tested before the tick, so the frame that reaches the end deals no damage. With 15
        // seconds and a 1 second tick that leaves at most 14 ticks, 210 points.
        if (!(now < end)) break;
        if (now > nextTick) {
            Tick(args);
            // Counted from now, so a long frame costs ticks instead of being made up for by
            // several at once.
            nextTick = now + _timePerTick;
        }
    }
    if (engine::SphereCollider* collider = _collider.Get()) collider->SetEnabled(false);
    StopEffects();
}

void Fire::Tick(const DamageArgs& args) {
    // By index: a hit may make a receiver leave the trigger (and the list) at once.
    for (size_t i = 0; i < _damageReceivers.size();) {
        IDamageReceiver* receiver = _damageReceivers[i].Get();
        if (!receiver) {
            _damageReceivers.erase(_damageReceivers.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        receiver->ReceiveDamage(_damagePerTick, args);
        ++i;
    }
}

void Fire::StopEffects() {
    if (AudioEffect* audio = _audioEffect.Get()) audio->Stop(true);
    if (LightEffect* light = _lightEffect.Get()) light->Stop(true);
    if (engine::ParticleSystem* particles = _particles.Get()) particles->Stop(true);
}

IDamageReceiver* Fire::ReceiverOf(const engine::Collider& collider) {
    const engine::SceneObject& object = collider.GetSceneObject();
    // Layer 12 gives bit 4096, which the mask holds; layer 10 gives 1024, which it lacks, so that
    // object is skipped without a component lookup.
    if ((RECEIVER_LAYERS & (1u << object.Layer())) == 0) return nullptr;
    return object.GetComponent<IDamageReceiver>();
}

void Fire::OnTriggerEnter(engine::Collider& other) {
    if (IDamageReceiver* receiver = ReceiverOf(other)) _damageReceivers.emplace_back(receiver);
}

void Fire::OnTriggerExit(engine::Collider& other) {
    IDamageReceiver* receiver = ReceiverOf(other);
    if (!receiver) return;
    const auto it = std::find_if(_damageReceivers.begin(), _damageReceivers.end(),
                                 [receiver](const engine::Ref<IDamageReceiver>& r) { return r.Get() == receiver; });
    if (it != _damageReceivers.end()) _damageReceivers.erase(it);
}

CAMPER_DEFINE_FIELDS(Fire)
