/*
 * Turns the entries of the list into asynchronous requests and keeps what comes back. SpawnObject
 * starts a request and Arrived finishes it, placing the instance and storing a reference together
 * with the handle it is released by. DestroyAllObjects releases through those handles, so it
 * reaches only instances that have already arrived.
 */
#include "foundation/Utility/AddressableSpawner.h"

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Core/Transform.h"

CAMPER_REGISTER_TYPE(AddressableSpawner)

void AddressableSpawner::OnEnable() { SpawnAllObjects(); }

void AddressableSpawner::OnDisable() { DestroyAllObjects(); }

void AddressableSpawner::SpawnAllObjects() {
    // A copy: the list may change while spawning (a designer event, a test).
    const std::vector<AddressableObjectData> entries = assetDataList;
    for (const AddressableObjectData& entry : entries) SpawnObject(entry);
}

void AddressableSpawner::SpawnObject(const AddressableObjectData& entry) {
    if (entry.assetReference.empty()) {
        engine::Log::Warning("AssetReference eksik!", this);
        return;
    }
    engine::AsyncHandle handle = engine::AssetCatalog::InstantiateAsync(entry.assetReference);
    // The request can outlive the component, so the callback holds a Ref, which tests empty once
    // the spawner is gone, and not a bare `this`.
    engine::Ref<AddressableSpawner> self(this);
    handle.OnCompleted([self, entry](engine::AsyncHandle& done) {
        if (AddressableSpawner* spawner = self.Get()) {
            spawner->Arrived(done, entry);
            return;
        }
        // Nobody is left to hold it.
        if (done.Status() == engine::AsyncStatus::Succeeded) engine::AssetCatalog::Release(done);
    });
}

void AddressableSpawner::Arrived(engine::AsyncHandle& handle, const AddressableObjectData& entry) {
    if (handle.Status() != engine::AsyncStatus::Succeeded) {
        engine::Log::Error(fmt::format("{} yüklenirken hata oluştu!", entry.assetReference), this);
        return;
    }
    auto* instance = handle.ResultAs<engine::SceneObject>();
    if (!instance) return;
    engine::Transform& transform = instance->GetTransform();
    transform.SetParent(&GetTransform(), false);
    // Written after parenting, as are rotation and scale, so the placement is relative to the
    // spawner whatever the template's own root held.
    transform.SetLocalPosition(entry.offset);
    transform.SetLocalRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    transform.SetLocalScale(engine::Vector3(1.0f));
    spawnedObjects.emplace_back(instance);
    // Kept only for an instance that was placed, so the two lists grow in step.
    _handles.push_back(handle);
}

void AddressableSpawner::DestroyAllObjects() {
    for (engine::AsyncHandle& handle : _handles) engine::AssetCatalog::Release(handle);
    // Both lists are emptied together; a handle left here would be released a second time by the
    // next call.
    _handles.clear();
    spawnedObjects.clear();
}

void AddressableSpawner::RespawnAllObjects() {
    DestroyAllObjects();
    SpawnAllObjects();
}

CAMPER_DEFINE_FIELDS(AddressableSpawner)
