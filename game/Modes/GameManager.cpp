/*
 * Spawns the player's current van when the manager is enabled and saves its pose when the manager
 * is disabled. SpawnVehicle starts an asynchronous instantiation, and its callback fills in the
 * van later, provided the manager is still in the same enabled period. A shared flag carries that
 * condition between OnEnable, OnDisable and the callback. Beside this a routine keeps looking for
 * the player and the player UI.
 */
#include "game/Modes/GameManager.h"

#include "character/Character/Player.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "foundation/GameData/DBSO.h"
#include "foundation/GameData/VehicleSO.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "game/Vehicles/ExitVehicleInput.h"
#include "ui/Character/PlayerUI.h"
#include "vehicle/Settings/Veltrum_Settings.h"

CAMPER_REGISTER_TYPE(GameManager)

CAMPER_DEFINE_FIELDS(GameManager)

GameManager::~GameManager() {
    *_listening = false;
}

void GameManager::OnCreate() {
    Veltrum_Settings::Instance().mobileControllerEnabled = true;
}

void GameManager::OnEnable() {
    *_listening = true;
    // Without the stop, each new enable would add another endless search loop.
    if (_refresh) StopRoutine(_refresh);
    _refresh = StartRoutine(RefreshReferences());
    // The search above is already running, so a scene that brings no van still gets its player and
    // UI references.
    if (!spawnPlayerVehicle) return;
    const PlayerLocalData::PlayerVehicle* current = PlayerLocalData::GetCurrentPlayerVehicle();
    const DBSO* db = DBSO::Instance();
    if (!current || !db) return;
    if (const VehicleSO* vehicle = db->GetVehicleSO(current->id)) SpawnVehicle(*vehicle);
}

void GameManager::OnDisable() {
    // A van still on its way is let go when it arrives.
    *_listening = false;
    // The fresh flag keeps an old request from coming back to life. If the manager is disabled and
    // enabled again while a van loads, OnEnable sets only the new flag; the old callback finds its
    // own flag gone and releases its van, leaving just the one from the second enable.
    _listening = std::make_shared<bool>(false);
    SavePoses();
}

void GameManager::OnDestroy() {
    *_listening = false;
}

engine::Routine GameManager::RefreshReferences() {
    // Only an empty reference is searched for, so one that is lost later is filled again at the
    // next round, up to a second afterwards.
    for (;;) {
        // The compass and the boundary come with the map's path line; until then there is none to find.
        if (!fpsPlayerRuntime) fpsPlayerRuntime = engine::Runtime::Current().FindFirstObjectOfType<Player>();
        if (!playerUI) playerUI = engine::Runtime::Current().FindFirstObjectOfType<PlayerUI>();
        co_await engine::Seconds(REFRESH_INTERVAL);
    }
}

void GameManager::SpawnVehicle(const VehicleSO& vehicleSO) {
    if (vehicleSO.assetReference.empty()) return;
    const std::string scene = SceneName();
    engine::Vector3 position(0.0f);
    engine::Quaternion rotation(1.0f, 0.0f, 0.0f, 0.0f);
    const auto savedPosition = PlayerLocalData::GetSavedVehiclePosition(scene);
    const auto savedRotation = PlayerLocalData::GetSavedVehicleRotation(scene);
    // A saved pose counts only when both halves are there; otherwise the spawn point is used, and
    // without one the defaults above stay.
    if (savedPosition && savedRotation) {
        position = *savedPosition;
        rotation = *savedRotation;
    } else if (const engine::Transform* point = vehicleSpawnPoint.Get()) {
        position = point->Position();
        rotation = point->Rotation();
    }
    if (_spawnHandle) engine::AssetCatalog::Release(_spawnHandle);
    _spawnedVehicle = nullptr;
    _spawnHandle = engine::AssetCatalog::InstantiateAsync(vehicleSO.assetReference, position, rotation);
    // Held weakly on purpose: a strong pointer would keep the flag of an ended period alive after
    // OnDisable replaces it.
    std::weak_ptr<bool> listening = _listening;
    engine::Ref<GameManager> self(this);
    _spawnHandle.OnCompleted([listening, self](engine::AsyncHandle& handle) {
        const auto alive = listening.lock();
        GameManager* manager = self.Get();
        if (!alive || !*alive || !manager) {
            // The callback releases the handle it was given, as the manager that would do so may
            // be gone.
            engine::AssetCatalog::Release(handle);
            return;
        }
        // After a failed load the van stays null, and SavePoses then has nothing to save.
        if (handle.Status() == engine::AsyncStatus::Succeeded)
            manager->_spawnedVehicle = handle.ResultAs<engine::SceneObject>();
    });
}

void GameManager::DestroyCurrentVehicle() {
    if (_spawnHandle) engine::AssetCatalog::Release(_spawnHandle);
    // Emptied so that a second call, or the next SpawnVehicle, does not release the same handle
    // twice.
    _spawnHandle = engine::AsyncHandle();
    _spawnedVehicle = nullptr;
}

std::string GameManager::SceneName() const {
    // The manager's own scene: while that scene is being left it is no longer the active one.
    const engine::Scene* scene = GetSceneObject().GetScene();
    return scene ? scene->Name() : std::string();
}

void GameManager::SavePoses() const {
    if (!PlayerLocalData::IsTutorialCompleted()) return;
    const engine::SceneObject* van = _spawnedVehicle.Get();
    // With no van here, still loading or already destroyed, the poses saved earlier for this scene
    // stay as they are.
    if (!van) return;
    const std::string scene = SceneName();
    const engine::Transform& pose = van->GetTransform();
    PlayerLocalData::SaveVehiclePosition(scene, pose.Position(), pose.Rotation());
    const ExitVehicleInput* exit = van->GetComponentInChildren<ExitVehicleInput>(true);
    // A van without an exit point still has its own pose saved; only the player's is left
    // unchanged.
    if (const engine::Transform* point = exit ? exit->ExitPoint() : nullptr)
        PlayerLocalData::SavePlayerPosition(scene, point->Position(), point->Rotation());
}
