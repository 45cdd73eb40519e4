#pragma once

#include <vector>

#include "engine/Content/AssetCatalog.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Core/SceneObject.h"
#include "foundation/Utility/AddressableObjectData.h"

// Makes its list of templates under itself when enabled and lets them go when disabled. Instances come
// a frame or more later; one that arrives after the spawner was disabled is still listed (and let go at
// the next DestroyAllObjects), one that arrives after the spawner is gone is let go at once.
class AddressableSpawner final : public engine::Behaviour {
    CAMPER_FIELDS(AddressableSpawner, engine::Behaviour, assetDataList)

public:
    void SpawnAllObjects();
    void DestroyAllObjects();
    void RespawnAllObjects();
    void SpawnObject(const AddressableObjectData& entry);

    const std::vector<engine::Ref<engine::SceneObject>>& SpawnedObjects() const { return spawnedObjects; }

    std::vector<AddressableObjectData> assetDataList;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Arrived(engine::AsyncHandle& handle, const AddressableObjectData& entry);

    std::vector<engine::Ref<engine::SceneObject>> spawnedObjects;
    std::vector<engine::AsyncHandle> _handles;
};
