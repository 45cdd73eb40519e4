/*
 * Keeps instances of templates for reuse in one shared PoolState. Get hands out an instance that
 * was set aside for the key or falls back to Spawn, which requests a new one and records it on
 * arrival under its instance id. Take uses that record to find the list an instance belongs to. A
 * reused instance reaches the callback before Get returns, while a new one depends on the
 * request's completion, so callers should work in the callback and not after the call.
 */
#include "foundation/Utility/StaticPool.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/Content/AssetCatalog.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Widgets/RectTransform.h"

namespace {

// What the pool remembers of an instance it made: the key to set it aside under, and the handle to
// release it by.
struct Made {
    std::string reference;
    engine::AsyncHandle handle;
};

// `refObject` lists the instances made, handed out or not; `poolDict` lists only those set aside,
// so an instance waiting for reuse stands in both.
struct PoolState {
    std::unordered_map<std::string, std::vector<engine::Ref<engine::SceneObject>>> poolDict;
    // By the instance's id, never reused.
    std::unordered_map<uint64_t, Made> refObject;
};

// For the paths that write. The queries and ReleaseAll use FindService instead and take null for
// an empty pool.
PoolState& S() { return engine::Service<PoolState>(); }

bool IsZero(const engine::Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// Compares handles and not pointers, since the scene asked about may be gone by the time an
// instance arrives.
bool SceneIsOpen(int handle) {
    for (const engine::Scene* scene : engine::Runtime::Current().OpenScenes())
        if (scene->Handle() == handle) return true;
    return false;
}

}  // namespace

void StaticPool::Take(engine::SceneObject& instance) {
    instance.SetActive(false);
    PoolState& s = S();
    auto it = s.refObject.find(instance.InstanceId());
    if (it == s.refObject.end()) return;
    auto& pooled = s.poolDict[it->second.reference];
    // Taken twice, it is still one instance to hand out.
    if (std::find(pooled.begin(), pooled.end(), engine::Ref<engine::SceneObject>(&instance)) == pooled.end())
        pooled.emplace_back(&instance);
}

std::string StaticPool::GetReference(const engine::SceneObject& instance) {
    const PoolState* s = engine::FindService<PoolState>();
    if (!s) return {};
    auto it = s->refObject.find(instance.InstanceId());
    return it != s->refObject.end() ? it->second.reference : std::string();
}

// An instance the pool did not make has an empty key, so nothing is handed out and the callback
// does not run.
void StaticPool::Get(const engine::SceneObject& instance, const SpawnData& data, Callback callback) {
    const std::string reference = GetReference(instance);
    Get(reference, data, std::move(callback));
}

void StaticPool::Get(std::string_view reference, const SpawnData& data, Callback callback) {
    if (reference.empty()) return;
    PoolState& s = S();
    auto list = s.poolDict.find(std::string(reference));
    if (list != s.poolDict.end()) {
        auto& pooled = list->second;
        // Instances destroyed with their scene are dropped, never handed out.
        while (!pooled.empty() && !pooled.front()) pooled.erase(pooled.begin());
        if (!pooled.empty()) {
            // Alive, because the loop above stopped at the first live entry. Dead ones further
            // back stay, and count in PooledCount, until they reach the front.
            engine::SceneObject* instance = pooled.front().Get();
            // Unlisted before the callback runs, so a callback that calls Take can set the
            // instance aside again.
            pooled.erase(pooled.begin());
            engine::Transform& transform = instance->GetTransform();
            transform.SetPositionAndRotation(data.Position, data.Rotation);
            // Parented after the world placement is set, with the flag that keeps it, so Position
            // and Rotation stay world values under a root.
            if (engine::Transform* root = data.Root.Get()) transform.SetParent(root, true);
            if (!IsZero(data.scale) || instance->GetComponent<engine::RectTransform>())
                transform.SetLocalScale(data.scale);
            // Activated last, so whatever runs on enabling sees the final placement.
            instance->SetActive(true);
            if (callback) callback(*instance);
            return;
        }
    }
    Spawn(reference, data, std::move(callback));
}

void StaticPool::Spawn(std::string_view reference, const SpawnData& data, Callback callback) {
    // Noted now because later an empty Root could mean either that none was given or that it was
    // destroyed; only the second cancels the arrival.
    const bool hasRoot = static_cast<bool>(data.Root);
    const engine::Scene* scene = engine::Runtime::Current().ActiveScene();
    // With no active scene, -1 turns off the check for a closed scene on arrival.
    const int sceneHandle = scene ? scene->Handle() : -1;
    engine::AsyncHandle handle =
        engine::AssetCatalog::InstantiateAsync(reference, data.Position, data.Rotation, data.Root.Get());
    // The view may point at text that is gone when the request completes, so the callback carries
    // its own string.
    const std::string key(reference);
    handle.OnCompleted([key, data, hasRoot, sceneHandle, callback = std::move(callback)](engine::AsyncHandle& done) {
        if (done.Status() != engine::AsyncStatus::Succeeded) {
            engine::Log::Error("Instantiate failed");
            return;
        }
        auto* instance = done.ResultAs<engine::SceneObject>();
        // Its parent or its scene went while it was on its way: nobody is there to take it.
        if (!instance || (hasRoot && !data.Root) || (sceneHandle >= 0 && !SceneIsOpen(sceneHandle))) {
            engine::AssetCatalog::Release(done);
            return;
        }
        if (!IsZero(data.scale)) instance->GetTransform().SetLocalScale(data.scale);
        // Recorded before the callback, so GetReference and Take already know the instance there.
        // The stored handle is what ReleaseAll later lets go.
        S().refObject[instance->InstanceId()] = Made{key, done};
        if (callback) callback(*instance);
    });
}

void StaticPool::ReleaseAll() {
    PoolState* s = engine::FindService<PoolState>();
    if (!s) return;
    // Taken out first: releasing destroys instances, and nothing may find them listed meanwhile.
    auto made = std::move(s->refObject);
    s->refObject.clear();
    s->poolDict.clear();
    for (auto& [id, entry] : made) engine::AssetCatalog::Release(entry.handle);
}

size_t StaticPool::PooledCount(std::string_view reference) {
    const PoolState* s = engine::FindService<PoolState>();
    if (!s) return 0;
    auto it = s->poolDict.find(std::string(reference));
    return it != s->poolDict.end() ? it->second.size() : 0;
}

size_t StaticPool::MadeCount() {
    const PoolState* s = engine::FindService<PoolState>();
    return s ? s->refObject.size() : 0;
}
