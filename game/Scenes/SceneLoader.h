#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Content/EventChannel.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Content/SceneLoader.h"
#include "engine/Core/Ref.h"
#include "engine/Core/SceneObject.h"
#include "engine/Routines/Routine.h"
#include "engine/Widgets/Text.h"
#include "foundation/GameData/SceneSO.h"
#include "foundation/Singletons/PersistentSingleton.h"

// Every change of scene goes through here: a loading screen with three loading quotes over a muted
// listener, the scene this loader loaded last unloaded, memory cleaned, the catalogue entry's scene
// loaded by its key and activated, a wait by scene kind and device class, and the load time sent to
// analytics. The player state goes to its cloud copy on the way out when the player is signed in.
class SceneLoader final : public PersistentSingleton<SceneLoader> {
    CAMPER_FIELDS(SceneLoader, PersistentSingleton<SceneLoader>, loadingCanvasGO, loadingCanvasInfoText,
                  _onNotificationScriptableEvent)

public:
    enum class State { Idle, Loading };

    // The text resource of the quotes' localisation terms, one a line.
    static constexpr std::string_view QUOTES_RESOURCE = "LoadingQuotes";
    static constexpr int NO_SCENE = -1;
    // How many quotes one load shows.
    static constexpr int QUOTES_PER_LOAD = 3;
    static constexpr std::string_view CLOUD_SAVE_SUCCESS_TERM = "CloudSaveSuccessKey";
    static constexpr std::string_view CLOUD_SAVE_FAIL_TERM = "CloudSaveFailKey";
    static constexpr std::string_view DESIGN_EVENT_PREFIX = "LoadScene:";
    // Seconds of game time a map keeps its loading screen once active, and how many more on a
    // low-spec device, where the first frames of a map stutter.
    static constexpr float GAME_SCENE_WAIT = 1.0f;
    static constexpr int LOW_SPEC_EXTRA_WAITS = 3;

    // The catalogue entry with that id; -1 does nothing. Refused with a warning while a load runs.
    void LoadSceneAsync(int sceneId, engine::LoadSceneMode loadSceneMode = engine::LoadSceneMode::Single);

    State GetState() const;
    bool IsIdle() const { return GetState() == State::Idle; }
    // The text the loading screen shows now (empty before the first quote).
    const std::string& QuoteShown() const { return _quoteShown; }
    // The handle (engine::Scene::Handle) of the scene this loader loaded last; 0 before the first.
    int LoadedSceneHandle() const { return _loadedSceneHandle; }

    // The loading screen, shown from the unload to the end of the load.
    engine::Ref<engine::SceneObject> loadingCanvasGO;
    engine::Ref<engine::Text> loadingCanvasInfoText;
    // The catalogue entry being or last loaded.
    engine::Ref<SceneSO> loadedSceneSO;
    // Localisation terms of the quotes, in this load's shuffled order.
    std::vector<std::string> quotes;

protected:
    void OnCreate() override;

private:
    void LoadQuotes();
    void ShowQuote(size_t index);
    void SaveToCloud();
    void SetLoadingScreen(bool shown);
    engine::Routine LoadSceneRoutine(int sceneId, engine::LoadSceneMode loadSceneMode);

    engine::Ref<engine::EventChannel> _onNotificationScriptableEvent;
    int _loadedSceneHandle = 0;
    float _loadStartTime = 0;
    std::string _quoteShown;
    engine::RoutineHandle _routine;
};
