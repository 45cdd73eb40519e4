#pragma once

#include "engine/Content/AssetCatalog.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Routines/Routine.h"
#include "foundation/Singletons/Singleton.h"

// The menu scene's showroom: the player's current van on its stand, low beams on.
class MainMenuManager final : public Singleton<MainMenuManager> {
    CAMPER_FIELDS(MainMenuManager, engine::Behaviour, spawnPoint)

public:
    // Seconds the stand stays empty while the van is changed.
    static constexpr float REFRESH_DELAY = 1.0f;

    ~MainMenuManager() override;

    // An earlier van still on its way is let go, so the stand never shows two.
    void ShowVehicle(int32_t id);
    void RemoveCurrentVehicle();
    void RefreshVehicle();

    engine::SceneObject* SpawnedVehicle() const { return _spawnedVehicle.Get(); }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::Routine RefreshAfterDelay();

    engine::Ref<engine::Transform> spawnPoint;
    engine::Ref<engine::SceneObject> _spawnedVehicle;
    engine::AsyncHandle _spawnHandle;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
