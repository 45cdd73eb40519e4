/*
 * Keeps a resource's health, swaps its dormant object for a pooled engaged instance on damage, and
 * brings it back after game days. ReceiveDamage engages first, then lowers the health and raises
 * the event; the killing hit starts a day countdown whose end leads through OnDayChanged to
 * Respawn and ReleaseEngaged. Loading rebuilds the same state from a record without raising
 * damage. The pools sit in one shared state, keyed by definition, and are dropped when the scene
 * pools' holder is destroyed, so an instance can outlive its pool.
 */
#include "survival/Gathering/Gatherable.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/SceneObject.h"
#include "engine/Physics/Collider.h"
#include "foundation/Pooling/ScenePools.h"

CAMPER_REGISTER_TYPE(Gatherable)
CAMPER_REGISTER_TYPE_AS(Gatherable::SaveData, "Gatherable.SaveData")

namespace {

// A saved countdown longer than this is a broken file, not a slow forest.
constexpr int32_t MAX_RESPAWN_DAYS = 100000;

using EngagedPool = ObjectPoolOf<engine::Transform>;

// The runtime's pools of engaged instances, keyed by the definition's identity.
struct GatherablePoolsState {
    std::unordered_map<uint64_t, std::unique_ptr<EngagedPool>> s_EngagedPools;
    // Kept inactive, so a pooled instance wakes only once it stands under its gatherable.
    engine::Ref<engine::SceneObject> s_SpawnRoot;
    bool clearsWithScenePools = false;
};

GatherablePoolsState& Pools() { return engine::Service<GatherablePoolsState>(); }

// Made on demand, and made again once the reference no longer resolves, since the root sits below
// the scene pools' holder and goes with it.
engine::Transform& SpawnRoot() {
    GatherablePoolsState& state = Pools();
    if (engine::SceneObject* root = state.s_SpawnRoot.Get()) return root->GetTransform();
    engine::SceneObject* root = engine::SceneObject::Create("Gatherables", &ScenePools::ScenePoolHandlerRoot());
    root->SetActive(false);
    state.s_SpawnRoot = root;
    return root->GetTransform();
}

// Only looks: null when the state or the definition's pool does not exist, so queries and returns
// create neither.
EngagedPool* FindPool(const GatherableDefinition& definition) {
    GatherablePoolsState* state = engine::FindService<GatherablePoolsState>();
    if (!state) return nullptr;
    auto it = state->s_EngagedPools.find(definition.InstanceId());
    return it == state->s_EngagedPools.end() ? nullptr : it->second.get();
}

// Makes the pool on first use. Null for a definition without a template root, which leaves its
// gatherable dormant.
EngagedPool* PoolFor(const GatherableDefinition& definition) {
    if (EngagedPool* pool = FindPool(definition)) return pool;
    engine::Template* moldpiece = definition.EngagedMoldpiece();
    if (!moldpiece || !moldpiece->Root()) return nullptr;
    GatherablePoolsState& state = Pools();
    // The pool keeps its own hidden copy of the template under the spawn root and copies that.
    auto pool = std::make_unique<EngagedPool>(moldpiece->Root()->GetTransform(), Gatherable::GatherablePools::MAX_KEPT,
                                              SpawnRoot(), std::numeric_limits<float>::infinity());
    EngagedPool* raw = pool.get();
    state.s_EngagedPools[definition.InstanceId()] = std::move(pool);
    // The handler is added once and stays for later scenes; without the flag each new pool would
    // add another.
    if (!state.clearsWithScenePools) {
        ScenePools::ScenePoolHandlerDestroyed().Add([] { Gatherable::GatherablePools::ClearPools(); });
        state.clearsWithScenePools = true;
    }
    return raw;
}

}  // namespace

// ---- pools ----

engine::SceneObject* Gatherable::GatherablePools::GetEngagedInstance(const GatherableDefinition& definition,
                                                                      engine::Transform& parent) {
    EngagedPool* pool = PoolFor(definition);
    PoolableObject* instance = pool ? pool->GetInstance() : nullptr;
    if (!instance) return nullptr;
    engine::Transform& t = instance->GetTransform();
    // Zero position and identity rotation put the instance at the parent's origin, however its
    // last use left it.
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetParent(&parent, false);
    return &instance->GetSceneObject();
}

bool Gatherable::GatherablePools::ReturnEngagedInstance(const GatherableDefinition& definition,
                                                        engine::SceneObject& instance) {
    EngagedPool* pool = FindPool(definition);
    PoolableObject* poolable = instance.GetComponent<PoolableObject>();
    // An instance made by an earlier pool of the same definition must not enter the present one,
    // so the instance's own pool is compared too.
    if (!pool || !poolable || poolable->ParentPool() != pool) return false;
    pool->ReleaseInstance(*poolable);
    return true;
}

void Gatherable::GatherablePools::ClearPools() {
    GatherablePoolsState* state = engine::FindService<GatherablePoolsState>();
    if (!state) return;
    for (auto& [key, pool] : state->s_EngagedPools) pool->Dispose();
    state->s_EngagedPools.clear();
}

int Gatherable::GatherablePools::PoolCount() {
    GatherablePoolsState* state = engine::FindService<GatherablePoolsState>();
    return state ? static_cast<int>(state->s_EngagedPools.size()) : 0;
}

int Gatherable::GatherablePools::PooledCount(const GatherableDefinition& definition) {
    EngagedPool* pool = FindPool(definition);
    return pool ? pool->PooledCount() : 0;
}

// ---- the gatherable ----

Gatherable::~Gatherable() = default;

void Gatherable::OnCreate() {
    // A worn start such as 40 stays, 250 becomes 100, and a NaN or infinite value means full
    // health.
    _health = std::isfinite(_health) ? std::clamp(_health, 0.0f, MAX_HEALTH) : MAX_HEALTH;
}

// The day callback captures this, so it must not outlast the object.
void Gatherable::OnDestroy() { _days.Unsubscribe(); }

void Gatherable::ShowDormant(bool show) {
    if (engine::SceneObject* dormant = _dormant.Get()) dormant->SetActive(show);
}

void Gatherable::ReceiveDamage(float damage, const DamageArgs& args) {
    // Engaging comes before the event, since the instance's parts subscribe as they are enabled
    // and would otherwise miss the first hit.
    if (!_engagedInstance) EnableEngaged();
    const bool wasAlive = IsAlive();
    // The health drops before the event so that listeners see the result: 100 hit by -30 becomes
    // 70. A NaN hit leaves the health alone but is still raised.
    if (!std::isnan(damage)) _health = std::max(_health - std::abs(damage), 0.0f);
    _damageReceived.Raise(damage, args);
    // Only the killing hit starts the countdown; later hits on the stump leave it running.
    if (!wasAlive || IsAlive()) return;
    const GatherableDefinition* definition = _definition.Get();
    if (definition && definition->RespawnDays() > 0) CountDays(definition->RespawnDays());
}

void Gatherable::CountDays(int32_t days) {
    _respawnDaysLeft = days;
    _days.Subscribe([this](int32_t day, int32_t passed) { OnDayChanged(day, passed); });
}

void Gatherable::EnableEngaged() {
    if (_engagedInstance) {
        engine::Log::Error("Gatherable is already engaged.", this);
        return;
    }
    const GatherableDefinition* definition = _definition.Get();
    engine::SceneObject* instance =
        definition ? GatherablePools::GetEngagedInstance(*definition, GetTransform()) : nullptr;
    // Without an instance the dormant object stays visible, and the next hit tries again.
    if (!instance) return;
    ShowDormant(false);
    _engagedInstance = instance;
}

void Gatherable::OnDayChanged(int32_t, int32_t passedDays) {
    // Several days can pass at once: 3 left with 2 passed leaves 1, and 5 more end the countdown.
    // A negative step counts as none, so the wait never grows here.
    _respawnDaysLeft -= std::max(passedDays, 0);
    if (_respawnDaysLeft > 0) return;
    _respawnDaysLeft = 0;
    _days.Unsubscribe();
    Respawn();
}

void Gatherable::Respawn() {
    // Refuses a live one, so a half-worn resource is not healed by this call.
    if (IsAlive()) {
        engine::Log::Error("Gatherable is not dead.", this);
        return;
    }
    ReleaseEngaged();
    _health = MAX_HEALTH;
}

void Gatherable::ReleaseEngaged() {
    if (engine::SceneObject* instance = _engagedInstance.Get()) {
        const GatherableDefinition* definition = _definition.Get();
        // Its pool went with an earlier scene's pools: nobody else will take it back.
        if (!definition || !GatherablePools::ReturnEngagedInstance(*definition, *instance))
            engine::Object::Destroy(instance);
    }
    _engagedInstance = nullptr;
    ShowDormant(true);
}

void Gatherable::EnableCollision(bool enable) {
    if (engine::Collider* collider = GetComponent<engine::Collider>()) collider->SetEnabled(enable);
}

glm::vec3 Gatherable::GetGatherPosition() const {
    const GatherableDefinition* definition = _definition.Get();
    return GetTransform().TransformPoint(definition ? definition->GatherOffset() : glm::vec3(0.0f));
}

std::unique_ptr<engine::SaveRecord> Gatherable::SaveMembers() {
    auto data = std::make_unique<SaveData>();
    data->RespawnDaysLeft = _respawnDaysLeft;
    data->Health = _health;
    return data;
}

void Gatherable::LoadMembers(const engine::SaveRecord& record) {
    const auto* data = dynamic_cast<const SaveData*>(&record);
    if (!data) return;
    if (!std::isfinite(data->Health)) {
        engine::Log::Warning(fmt::format("{}: the saved health is not a number, the record is skipped", Name()), this);
        return;
    }
    // Set before the instance is engaged below, because its parts check IsAlive when enabled to
    // choose between standing and felled.
    _health = std::clamp(data->Health, 0.0f, MAX_HEALTH);
    _days.Unsubscribe();
    _respawnDaysLeft = 0;
    // A live engaged instance starts again, so its parts take their own records from a clean start.
    ReleaseEngaged();
    // Within 0.01 of full, say 99.995, counts as untouched: no instance is taken and the dormant
    // object remains.
    if (std::abs(_health - MAX_HEALTH) <= DEATH_HEALTH) {
        _health = MAX_HEALTH;
        return;
    }
    EnableEngaged();
    if (IsAlive()) return;
    // A definition that never grows back keeps its stump whatever the record counted.
    const GatherableDefinition* definition = _definition.Get();
    // A saved count of 0 still subscribes, so the next day change brings the resource back.
    if (definition && definition->RespawnDays() > 0)
        CountDays(std::clamp(data->RespawnDaysLeft, 0, MAX_RESPAWN_DAYS));
}

CAMPER_DEFINE_FIELDS(Gatherable)
