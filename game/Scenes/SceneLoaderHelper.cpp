/*
 * Ends a run in two separate steps. LoadSceneAsync stops the player's vehicle, waits and raises
 * the summary; despite its name it loads nothing. LoadSceneXD is the later step: it waits again
 * and hands the configured scene's id to the scene loader. Both run as routines, and the braking
 * flag set by the first is what OnUpdate acts on.
 */
#include "game/Scenes/SceneLoaderHelper.h"

#include <any>

#include <fmt/format.h>

#include "engine/Content/DesignerEvent.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "game/Economy/EconomyManager.h"
#include "game/Events/NamedEvents.h"
#include "game/Scenes/SceneLoader.h"
#include "vehicle/Controller/Veltrum_CarController.h"
#include "vehicle/Controller/Veltrum_Engine.h"
#include "vehicle/Controller/Veltrum_Input.h"
#include "vehicle/Controller/Veltrum_SceneManager.h"

CAMPER_REGISTER_TYPE(SceneLoaderHelper)
CAMPER_DEFINE_FIELDS(SceneLoaderHelper)
CAMPER_DESIGNER_ACTION(SceneLoaderHelper, "LoadSceneAsync", [](SceneLoaderHelper& h) { h.LoadSceneAsync(); })

namespace {

Veltrum_CarController* PlayerVehicle() {
    const Veltrum_SceneManager* cars = Veltrum_SceneManager::Instance();
    return cars ? cars->activePlayerVehicle.Get() : nullptr;
}

}  // namespace

void SceneLoaderHelper::OnStart() {
    loadDelay = 1.0f;
}

// The vehicle is looked up afresh on each update, so the brakes go to whichever one is active
// then; a missing vehicle or input component is skipped.
void SceneLoaderHelper::OnUpdate() {
    if (!braking) return;
    if (Veltrum_CarController* van = PlayerVehicle())
        if (Veltrum_Input* inputs = van->Inputs()) {
            inputs->handbrakeInput = 1.0f;
            inputs->brakeInput = 1.0f;
        }
}

void SceneLoaderHelper::LoadSceneAsync() {
    StartRoutine(EndOfRun());
}

engine::Routine SceneLoaderHelper::EndOfRun() {
    if (Veltrum_CarController* van = PlayerVehicle()) {
        if (Veltrum_Engine* engine = van->Engine()) engine->StopEngine();
        braking = true;
    }
    // With loadDelay at 1 this waits 2 seconds. The earnings are read after it, so whatever is
    // credited during the wait still counts.
    co_await engine::Seconds(2.0f * loadDelay);
    // A scene without an economy earned nothing.
    const EconomyManager* economy = EconomyManager::Instance();
    const int sc = economy ? economy->ScEarned() : 0;
    const int hc = economy ? economy->HcEarned() : 0;
    const int exp = economy ? economy->ExpEarned() : 0;
    // The arguments go in the order sc, hc, exp, sender. The cast makes the sender travel as an
    // engine::Object* and not as the derived type.
    if (engine::EventChannel* summary =
            engine::EventChannel::Get(_onGameSummaryScriptableEvent, NamedEvents::OnGameSummary))
        summary->Raise(engine::EventArgs{sc, hc, exp, static_cast<engine::Object*>(this)});
}

void SceneLoaderHelper::LoadSceneXD() {
    StartRoutine(LoadAfterPause());
}

engine::Routine SceneLoaderHelper::LoadAfterPause() {
    co_await engine::Seconds(loadDelay);
    const SceneSO* scene = toLoadSceneSO.Get();
    // The loader needs the entry's id, so without an entry the routine ends here and no load is
    // asked for.
    if (!scene) {
        engine::Log::Error(
            fmt::format("SceneLoaderHelper on '{}' has no scene to load.", GetSceneObject().Name()), this);
        co_return;
    }
    if (::SceneLoader* loader = ::SceneLoader::Instance())
        loader->LoadSceneAsync(scene->id, loadSceneMode);
    else
        engine::Log::Error("SceneLoaderHelper: there is no scene loader.", this);
}
