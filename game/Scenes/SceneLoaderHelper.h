#pragma once

#include "engine/Content/EventChannel.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Content/SceneLoader.h"
#include "engine/Core/Ref.h"
#include "engine/Routines/Routine.h"
#include "foundation/GameData/SceneSO.h"
#include "foundation/Singletons/Singleton.h"

// Ends a play period in a game scene: the van is stopped and held on its brakes, the game summary is
// raised with what the stay earned, and once the player has claimed it the configured scene loads.
class SceneLoaderHelper final : public Singleton<SceneLoaderHelper> {
    CAMPER_FIELDS(SceneLoaderHelper, Singleton<SceneLoaderHelper>, toLoadSceneSO, loadSceneMode,
                  _onGameSummaryScriptableEvent)

public:
    // Stops and brakes the player's van, then after two pauses raises the summary. Scenes bind it.
    void LoadSceneAsync();
    // After a pause, loads the configured scene through the scene loader.
    void LoadSceneXD();

    bool Braking() const { return braking; }
    float LoadDelay() const { return loadDelay; }

    engine::Ref<SceneSO> toLoadSceneSO;
    engine::LoadSceneMode loadSceneMode = engine::LoadSceneMode::Single;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Routine EndOfRun();
    engine::Routine LoadAfterPause();

    // Seconds of game time a pause lasts; the end of a run pauses twice.
    float loadDelay = 1.0f;
    engine::Ref<engine::EventChannel> _onGameSummaryScriptableEvent;
    // The van's brakes are held every frame from the end of the run until the scene goes.
    bool braking = false;
};
