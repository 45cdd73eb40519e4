/*
 * Makes a felled tree's trunk topple and break into logs. OnEnable holds the trunk still for a
 * living gatherable and frees it for a dead one. The killing hit frees it, pushes it and starts
 * C_Fall, which waits for an impact, rest or a timeout and then calls Impact to swap the trunk for
 * logs. _trunkFreed limits this to one fall per death, _isFalling drives the waiting loop, and
 * _fallPending stays set until Impact, so a save knows whether to resume the fall.
 */
#include "survival/Gathering/TreeFallBehaviour.h"

#include <algorithm>
#include <cmath>

#include "character/Motion/ShakeEvents.h"
#include "engine/Content/Instantiate.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Math/Random.h"
#include "engine/Physics/Collider.h"
#include "foundation/Audio/AudioManager.h"
#include "foundation/Utilities/EffectPairSO.h"
#include "survival/Gathering/IGatherable.h"

CAMPER_REGISTER_TYPE(TreeFallBehaviour)
CAMPER_REGISTER_TYPE_AS(TreeFallBehaviour::SaveData, "TreeFallBehaviour.SaveData")

namespace {

// More logs than this from one trunk is a broken file, not a big tree.
constexpr int32_t MAX_LOGS = 64;
// Copies of the impact effect kept: one per log of a tree.
constexpr int EFFECT_POOL_COUNT = 8;

void PlayAt(AudioDataSO* audio, const glm::vec3& position) {
    if (!audio) return;
    if (AudioManager* manager = AudioManager::Instance())
        if (engine::AudioClip* clip = audio->Clip()) manager->PlayClipAtPoint(clip, position, audio->Volume(), 1.0f);
}

}  // namespace

void TreeFallBehaviour::OnCreate() {
    // Taken before a fall has moved the trunk; HoldTrunk puts it back here when the instance is
    // reused.
    if (engine::Rigidbody* trunk = _fallingTree.Get()) _fallingTreeDefaultPosition = trunk->GetTransform().LocalPosition();
}

void TreeFallBehaviour::OnEnable() {
    IGatherable* gatherable = GetComponentInParent<IGatherable>();
    _gatherable = gatherable;
    if (!gatherable) return;
    _damageToken = gatherable->DamageReceived().Add(this, &TreeFallBehaviour::OnDamage);
    // A dead one gets no push and no fall here; after loading, LoadMembers either hides the trunk
    // or resumes its fall.
    if (gatherable->IsAlive())
        HoldTrunk();
    else
        FreeTrunk();
}

void TreeFallBehaviour::OnDisable() {
    StopListeningForImpact();
    _isFalling = false;
    _fallPending = false;
    IGatherable* gatherable = _gatherable.Get();
    if (!gatherable) return;
    gatherable->DamageReceived().Remove(_damageToken);
    _damageToken = 0;
    // FreeTrunk switched this collider off, and the gatherable needs it again once the instance
    // has left.
    gatherable->EnableCollision(true);
}

void TreeFallBehaviour::EnableTrunkCollision(bool enable) {
    engine::Rigidbody* trunk = _fallingTree.Get();
    if (!trunk) return;
    for (engine::Collider* collider : trunk->GetSceneObject().GetComponentsInChildren<engine::Collider>(true))
        collider->SetEnabled(enable);
}

// Undoes an earlier fall: a pooled instance may come back with its trunk displaced, dynamic and
// hidden.
void TreeFallBehaviour::HoldTrunk() {
    _trunkFreed = false;
    engine::Rigidbody* trunk = _fallingTree.Get();
    if (!trunk) return;
    EnableTrunkCollision(false);
    trunk->SetIsKinematic(true);
    engine::Transform& t = trunk->GetTransform();
    t.SetLocalPosition(_fallingTreeDefaultPosition);
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    trunk->GetSceneObject().SetActive(true);
}

void TreeFallBehaviour::FreeTrunk() {
    _trunkFreed = true;
    // The gatherable's own collider gives way to the trunk's: it goes off as those come on.
    if (IGatherable* gatherable = _gatherable.Get()) gatherable->EnableCollision(false);
    engine::Rigidbody* trunk = _fallingTree.Get();
    if (!trunk) return;
    EnableTrunkCollision(true);
    trunk->SetIsKinematic(false);
}

void TreeFallBehaviour::OnDamage(float, const DamageArgs& args) {
    const IGatherable* gatherable = _gatherable.Get();
    // The trunk falls once per death, on the hit that fells the tree.
    if (!gatherable || gatherable->IsAlive() || _trunkFreed) return;
    // Must precede the push, as a kinematic body ignores forces. The push keeps just the
    // horizontal part: a hit force of (3, -8, 4) acts as (3, 0, 4).
    FreeTrunk();
    if (engine::Rigidbody* trunk = _fallingTree.Get())
        trunk->AddForce(glm::vec3(args.HitForce.x, 0.0f, args.HitForce.z), engine::ForceMode::Impulse);
    Fall();
}

void TreeFallBehaviour::Fall() {
    // An earlier fall and its listener go first, otherwise two routines could both reach Impact
    // and the older token would be overwritten.
    StopRoutine(_fall);
    StopListeningForImpact();
    _fall = StartRoutine(C_Fall());
}

void TreeFallBehaviour::StopListeningForImpact() {
    if (ColliderTriggerHandler* trigger = _impactTrigger.Get()) trigger->TriggerEnter().Remove(_impactToken);
    _impactToken = 0;
}

engine::Routine TreeFallBehaviour::C_Fall() {
    _fallPending = true;
    PlayAt(_treeFallAudio.Get(), GetTransform().Position());
    // A contact ends the loop however early it comes; the minimum time below holds for the rest
    // and timeout checks alone.
    if (ColliderTriggerHandler* trigger = _impactTrigger.Get())
        _impactToken = trigger->TriggerEnter().Add([this](engine::Collider&) { _isFalling = false; });
    _isFalling = true;
    float elapsed = 0.0f;
    while (_isFalling) {
        // A trunk that has just been freed barely turns and would pass for one at rest, so that
        // check waits.
        if (elapsed > MIN_IMPACT_TRIGGER_TIME) {
            const engine::Rigidbody* trunk = _fallingTree.Get();
            // The dot product is the squared angular speed, compared with a squared limit. A
            // missing trunk counts as resting, so the loop still ends.
            const bool resting = !trunk || glm::dot(trunk->AngularVelocity(), trunk->AngularVelocity()) <
                                               RESTING_ANGULAR_SPEED_SQR;
            if (elapsed > MAX_FALL_TIME || resting) _isFalling = false;
        }
        elapsed += engine::Time::DeltaTime();
        if (_isFalling) co_await engine::NextFrame{};
    }
    StopListeningForImpact();
    // During this delay _isFalling is already false but _fallPending is still true, so a save made
    // now resumes the fall instead of losing the logs.
    co_await engine::Seconds(IMPACT_DELAY);
    Impact();
}

void TreeFallBehaviour::Impact() {
    _fallPending = false;
    engine::Rigidbody* trunk = _fallingTree.Get();
    if (!trunk) return;
    // Off before the logs appear in the trunk's place, so that they do not collide with it.
    EnableTrunkCollision(false);
    engine::Transform& t = trunk->GetTransform();
    // A count of 200 makes 64 logs and a negative one makes none.
    const int32_t logs = std::clamp(_logsCount, 0, MAX_LOGS);
    const float offset = std::isfinite(_logsOffset) ? _logsOffset : 0.0f;
    const engine::Template* log = _logMoldpiece.Get();
    const engine::SceneObject* fxRoot = _treeImpactFX ? _treeImpactFX->Root() : nullptr;
    engine::ParticleSystem* fx = fxRoot ? fxRoot->GetComponent<engine::ParticleSystem>() : nullptr;
    for (int32_t i = 0; log && log->Root() && i < logs; ++i) {
        // The logs line up along the trunk's own Y axis and turn with it: at unit scale an offset
        // of 1.5 puts them 0, 1.5 and 3 from its origin.
        const glm::vec3 position = t.TransformPoint(glm::vec3(0.0f, offset * static_cast<float>(i), 0.0f));
        engine::SceneObject* made = engine::Instantiate(*log, position, t.Rotation());
        if (!made) break;
        if (engine::Rigidbody* body = made->GetComponent<engine::Rigidbody>()) {
            const float side = engine::Random::Value() < 0.5f ? -1.0f : 1.0f;
            body->AddForce(made->GetTransform().Right() * (LOGS_FORCE * side), engine::ForceMode::Impulse);
        }
        if (fx)
            EffectPairSO::PlayParticles(*fx, made->GetTransform().Position(), made->GetTransform().Rotation(),
                                        EFFECT_POOL_COUNT, "TreeImpact");
    }
    trunk->GetSceneObject().SetActive(false);
    const glm::vec3 here = GetTransform().Position();
    ShakeEvents::DoShake(here, _shake, SHAKE_RADIUS);
    PlayAt(_treeImpactAudio.Get(), here);
}

std::unique_ptr<engine::SaveRecord> TreeFallBehaviour::SaveMembers() {
    const IGatherable* gatherable = _gatherable.Get();
    // A dead tree whose trunk is gone still gets a record, with Falling false, because that is
    // what makes loading hide the trunk.
    if (!gatherable || gatherable->IsAlive()) return nullptr;
    auto data = std::make_unique<SaveData>();
    const engine::Rigidbody* trunk = _fallingTree.Get();
    data->Falling = _fallPending && trunk;
    if (data->Falling) {
        const SerializedRigidbodyData body(*trunk);
        data->Position = body.Position;
        data->Rotation = body.Rotation;
        data->Velocity = body.Velocity;
        data->AngularVelocity = body.AngularVelocity;
    }
    return data;
}

void TreeFallBehaviour::LoadMembers(const engine::SaveRecord& record) {
    const auto* data = dynamic_cast<const SaveData*>(&record);
    const IGatherable* gatherable = _gatherable.Get();
    // The gatherable must already have its loaded health, since a record for a living one is
    // ignored.
    if (!data || !gatherable || gatherable->IsAlive()) return;
    engine::Rigidbody* trunk = _fallingTree.Get();
    if (!trunk) return;
    StopRoutine(_fall);
    StopListeningForImpact();
    _isFalling = false;
    _fallPending = false;
    const auto finite = [](const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    if (!data->Falling || !finite(data->Position) || !finite(data->Velocity) || !finite(data->AngularVelocity)) {
        // It already lay in logs when saved (or the record cannot say where it was).
        trunk->GetSceneObject().SetActive(false);
        return;
    }
    // Freed before the saved motion is applied, since a kinematic body would not move by those
    // velocities.
    FreeTrunk();
    trunk->GetSceneObject().SetActive(true);
    SerializedRigidbodyData body;
    body.Position = data->Position;
    body.Rotation = data->Rotation;
    body.Velocity = data->Velocity;
    body.AngularVelocity = data->AngularVelocity;
    body.ApplyToRigidbody(*trunk);
    // The fall starts over: its sound plays again and its time counts from zero.
    Fall();
}

CAMPER_DEFINE_FIELDS(TreeFallBehaviour)
