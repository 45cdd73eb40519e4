#pragma once

#include "engine/Content/AssetCatalog.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Routines/Routine.h"
#include "foundation/Singletons/Singleton.h"

class Player;
class PlayerUI;
class VehicleSO;

// A game scene's play period: the player's current van comes up where it was parked in this scene (or
// at the van spawn point), and leaving the scene saves the van's pose and the pose the player will stand
// at next time, the van's exit point.
class GameManager final : public Singleton<GameManager> {
    CAMPER_FIELDS(GameManager, engine::Behaviour, spawnPlayerVehicle, vehicleSpawnPoint)

public:
    // Seconds of game time between two looks for the scene parts the game layer reads.
    static constexpr float REFRESH_INTERVAL = 1.0f;

    ~GameManager() override;

    // Starts the van's instantiation; nothing for an entry without an asset reference.
    void SpawnVehicle(const VehicleSO& vehicleSO);
    // Scenes bind it: releases the van and forgets it.
    void DestroyCurrentVehicle();

    engine::SceneObject* SpawnedVehicle() const { return _spawnedVehicle.Get(); }
    Player* FpsPlayerRuntime() const { return fpsPlayerRuntime.Get(); }
    PlayerUI* GetPlayerUI() const { return playerUI.Get(); }
    bool SpawnPlayerVehicle() const { return spawnPlayerVehicle; }
    void SetSpawnPlayerVehicle(bool spawn) { spawnPlayerVehicle = spawn; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine RefreshReferences();
    void SavePoses() const;
    // Poses are kept per scene name.
    std::string SceneName() const;

    // Whether this scene brings the player's van.
    bool spawnPlayerVehicle = true;
    // Where the van comes up when nothing is saved for the scene.
    engine::Ref<engine::Transform> vehicleSpawnPoint;

    engine::Ref<Player> fpsPlayerRuntime;
    engine::Ref<PlayerUI> playerUI;
    engine::Ref<engine::SceneObject> _spawnedVehicle;
    engine::AsyncHandle _spawnHandle;
    engine::RoutineHandle _refresh;
    // Shared with the pending instantiation, which must not touch a manager that went meanwhile.
    std::shared_ptr<bool> _listening = std::make_shared<bool>(false);
};
