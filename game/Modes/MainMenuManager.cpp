/*
 * Loads the current vehicle asynchronously and puts it at spawnPoint. ShowVehicle keeps the load
 * in _spawnHandle, and its completion callback fills _spawnedVehicle; RemoveCurrentVehicle
 * releases the handle and clears both. RefreshVehicle empties the stand at once and shows the
 * current vehicle again after a delay. The shared _alive flag tells a late callback that the
 * manager has gone.
 */
#include "game/Modes/MainMenuManager.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "foundation/GameData/DBSO.h"
#include "foundation/GameData/VehicleSO.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "vehicle/Controller/Veltrum_CarController.h"
#include "vehicle/Lights/Veltrum_Lights.h"

CAMPER_REGISTER_TYPE(MainMenuManager)

CAMPER_DEFINE_FIELDS(MainMenuManager)

MainMenuManager::~MainMenuManager() {
    *_alive = false;
}

void MainMenuManager::OnStart() {
    if (const PlayerLocalData::PlayerVehicle* current = PlayerLocalData::GetCurrentPlayerVehicle())
        ShowVehicle(current->id);
}

void MainMenuManager::OnDestroy() {
    *_alive = false;
    RemoveCurrentVehicle();
}

void MainMenuManager::ShowVehicle(int32_t id) {
    const DBSO* db = DBSO::Instance();
    const VehicleSO* vehicle = db ? db->GetVehicleSO(id) : nullptr;
    // Checked before the removal, so an unknown id or an empty asset reference leaves the present
    // vehicle standing.
    if (!vehicle || vehicle->assetReference.empty()) return;
    RemoveCurrentVehicle();
    const engine::Transform* point = spawnPoint.Get();
    const engine::Vector3 position = point ? point->Position() : engine::Vector3(0.0f);
    const engine::Quaternion rotation =
        point ? point->Rotation() : engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    _spawnHandle = engine::AssetCatalog::InstantiateAsync(vehicle->assetReference, position, rotation);
    std::weak_ptr<bool> alive = _alive;
    engine::Ref<MainMenuManager> self(this);
    _spawnHandle.OnCompleted([alive, self](engine::AsyncHandle& handle) {
        const auto live = alive.lock();
        MainMenuManager* manager = self.Get();
        // When the manager has gone nobody else will use the result, so the callback releases the
        // handle itself.
        if (!live || !*live || !manager) {
            engine::AssetCatalog::Release(handle);
            return;
        }
        auto* van = handle.ResultAs<engine::SceneObject>();
        if (handle.Status() != engine::AsyncStatus::Succeeded || !van) return;
        manager->_spawnedVehicle = van;
        // The pose is read again because spawnPoint may have moved since the load began.
        if (const engine::Transform* p = manager->spawnPoint.Get())
            van->GetTransform().SetPositionAndRotation(p->Position(), p->Rotation());
        if (auto* lights = van->GetComponentInChildren<Veltrum_Lights>(true))
            lights->lowBeamHeadlights = true;
    });
}

void MainMenuManager::RemoveCurrentVehicle() {
    if (_spawnHandle) engine::AssetCatalog::Release(_spawnHandle);
    // Resetting the handle keeps a second call from releasing it twice.
    _spawnHandle = engine::AsyncHandle();
    _spawnedVehicle = nullptr;
}

void MainMenuManager::RefreshVehicle() {
    RemoveCurrentVehicle();
    StartRoutine(RefreshAfterDelay());
}

engine::Routine MainMenuManager::RefreshAfterDelay() {
    co_await engine::Seconds(REFRESH_DELAY);
    // The current vehicle is read after the delay, so a choice made during the wait is the one
    // shown.
    if (const PlayerLocalData::PlayerVehicle* current = PlayerLocalData::GetCurrentPlayerVehicle())
        ShowVehicle(current->id);
}
