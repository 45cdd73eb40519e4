/*
 * Swaps scenes behind a loading screen, one load at a time. LoadSceneAsync reads and shuffles the
 * quotes, then starts LoadSceneRoutine, which checks the catalogue entry, mutes the sound, unloads
 * the previous scene, frees memory, loads and activates the new scene and finally restores sound
 * and screen. The running routine itself is the busy state, so every early exit makes the loader
 * idle again. _loadedSceneHandle carries the loaded scene over to the next load, which unloads it.
 */
#include "game/Scenes/SceneLoader.h"

#include <utility>

#include <fmt/format.h>

#include "character/Tweens/Tweens.h"
#include "engine/Audio/AudioListener.h"
#include "engine/Content/AssetCatalog.h"
#include "engine/Content/Localization.h"
#include "engine/Content/Resources.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/Math/Random.h"
#include "engine/Services/Analytics.h"
#include "foundation/Device/LowMemoryTracker.h"
#include "foundation/Device/LowSpecDetector.h"
#include "foundation/GameData/DBSO.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "game/Boot/Initializer.h"
#include "game/Events/NamedEvents.h"

CAMPER_REGISTER_TYPE(SceneLoader)

namespace {

// Each frame wait of the load lasts until the end of a frame, after every late update, so the heavy
// steps between them never share a frame.
engine::Routine Frames(int count) {
    for (int i = 0; i < count; ++i) co_await engine::EndOfFrame();
}

}  // namespace

void SceneLoader::OnCreate() {
    PersistentSingleton<SceneLoader>::OnCreate();
    // A loader that is not enabled stops here and touches neither the channel nor the loading
    // screen.
    if (!_enabled) return;
    // Held from now on, so the memory clean-up of a load never takes it from its listeners.
    engine::EventChannel::Get(_onNotificationScriptableEvent, NamedEvents::OnNotification);
    // Hidden until a load shows it; the scene may have saved it shown.
    SetLoadingScreen(false);
}

SceneLoader::State SceneLoader::GetState() const {
    return _routine.IsRunning() ? State::Loading : State::Idle;
}

void SceneLoader::LoadSceneAsync(int sceneId, engine::LoadSceneMode loadSceneMode) {
    if (sceneId == NO_SCENE) return;
    // A second request is refused, not queued; the caller has to ask again once the state is Idle.
    if (_routine.IsRunning()) {
        engine::Log::Warning(
            fmt::format("SceneLoader: a load is running; the load of scene {} is refused.", sceneId), this);
        return;
    }
    LoadQuotes();
    _routine = StartRoutine(LoadSceneRoutine(sceneId, loadSceneMode));
}

void SceneLoader::LoadQuotes() {
    const std::optional<std::string> text = engine::Resources::LoadText(QUOTES_RESOURCE);
    if (!text) {
        engine::Log::Error("LoadingQuotes.txt not found.", this);
        return;
    }
    // Cleared only after the text was read, so a failed read keeps the quotes of an earlier load.
    quotes.clear();
    size_t start = 0;
    while (start <= text->size()) {
        const size_t end = text->find_first_of("\r\n", start);
        const size_t stop = end == std::string::npos ? text->size() : end;
        // Empty pieces are dropped, which handles both line-ending styles: "A\r\n\nB" gives "A"
        // and "B", because the pieces between the breaks have no length.
        if (stop > start) quotes.push_back(text->substr(start, stop - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // A Fisher-Yates shuffle from the back: with three quotes, slot 2 swaps with one of 0 to 2,
    // then slot 1 with 0 or 1. The upper bound of the draw must stay excluded, or the index could
    // pass the end.
    for (size_t i = quotes.size(); i > 1; --i)
        std::swap(quotes[i - 1], quotes[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(i)))]);
}

void SceneLoader::ShowQuote(size_t index) {
    // With fewer quotes than a load shows, those there are come round again; with none the text is empty.
    _quoteShown =
        quotes.empty() ? std::string() : engine::Localization::Translate(quotes[index % quotes.size()]);
    if (engine::Text* text = loadingCanvasInfoText.Get()) text->SetText(_quoteShown);
}

void SceneLoader::SetLoadingScreen(bool shown) {
    if (engine::SceneObject* canvas = loadingCanvasGO.Get()) canvas->SetActive(shown);
}

void SceneLoader::SaveToCloud() {
    // The answer may come after this loader went (the runtime closing); it then tells nobody.
    engine::Ref<SceneLoader> self(this);
    // Both callbacks hold a copy of this function, and with it a reference that can report the
    // loader gone, where a captured this could not.
    auto notify = [self](std::string_view term, NotificationType type) {
        if (SceneLoader* loader = self.Get())
            RaiseNotification(engine::EventChannel::Get(loader->_onNotificationScriptableEvent,
                                                        NamedEvents::OnNotification),
                              engine::Localization::Translate(term), type);
    };
    PlayerLocalData::SaveToCloud([notify] { notify(CLOUD_SAVE_SUCCESS_TERM, NotificationType::Success); },
                                 [notify] { notify(CLOUD_SAVE_FAIL_TERM, NotificationType::Fail); });
}

engine::Routine SceneLoader::LoadSceneRoutine(int sceneId, engine::LoadSceneMode loadSceneMode) {
    _loadStartTime = engine::Time::GameTime();

    const Initializer* initializer = Initializer::Instance();
    // The save runs alongside the load, which does not wait for its answer. A first session or a
    // player who is not logged in skips it.
    if (initializer && initializer->LoggedIn() && !PlayerLocalData::GetFirstSession()) SaveToCloud();

    const DBSO* db = DBSO::Instance();
    SceneSO* entry = db ? db->GetSceneSO(sceneId) : nullptr;
    // This exit and the one for an unknown kind come before sound and screen are touched, so they
    // have nothing to restore.
    if (!entry) {
        engine::Log::Error(
            fmt::format("SceneLoader: the scene catalogue has no scene with the id {}.", sceneId), this);
        co_return;
    }
    loadedSceneSO = entry;
    const SceneSO::SceneType kind = entry->sceneType;
    if (kind == SceneSO::SceneType::Game) {
        // The selection is stored before loading, so it stands even if the load then fails.
        PlayerLocalData::SetSelectedMap(sceneId);
    } else if (kind != SceneSO::SceneType::Default) {
        engine::Log::Error(fmt::format("SceneLoader: the scene '{}' has the kind {}, which is out of range.",
                                       entry->Name(), static_cast<int>(kind)),
                           this);
        co_return;
    }
    // The entry may go with the content while the load runs; its key and name are all the rest needs.
    const std::string key = entry->assetReference;
    const std::string name = entry->Name();

    co_await Frames(3);
    // Remembered because both the failure exit and the normal end must put it back; an exit added
    // between them has to do the same.
    const float volume = engine::AudioListener::Volume();
    engine::AudioListener::SetVolume(0);
    ShowQuote(0);
    Tweens::ClearAll();

    co_await Frames(3);
    SetLoadingScreen(true);
    // Zero means this loader has no scene to unload, as on its first load.
    if (_loadedSceneHandle != 0) {
        std::shared_ptr<engine::SceneUnloadOperation> unload =
            engine::SceneLoader::UnloadAsync(_loadedSceneHandle);
        // Forgotten at once, so if the new load fails the next one does not try to unload the same
        // scene again.
        _loadedSceneHandle = 0;
        engine::Until unloaded = unload->Wait();
        co_await unloaded;
    }
    co_await Frames(1);

    co_await Frames(2);
    // Memory is cleaned between unload and load, so what the old scene alone used can go before
    // the new one needs room.
    if (LowMemoryTracker* tracker = LowMemoryTracker::Instance())
        tracker->CleanupMemory();
    else
        engine::Resources::UnloadUnusedAssets();
    co_await Frames(3);

    ShowQuote(1);
    co_await Frames(3);

    std::shared_ptr<engine::SceneLoadOperation> load =
        engine::AssetCatalog::LoadSceneAsync(key, loadSceneMode);
    if (load) {
        // Activation is held back so that the third quote can be shown before the new scene comes
        // alive.
        load->SetAllowActivation(false);
        // Loaded once it waits for activation, or once it has failed.
        engine::Until loaded([load] { return load->IsDone() || load->Progress() >= 0.9f; });
        co_await loaded;
    }
    // A load already done here has failed, since activation was not allowed yet; it goes straight
    // to the error exit.
    if (load && !load->IsDone()) {
        co_await Frames(3);
        ShowQuote(2);
        co_await Frames(3);

        load->SetAllowActivation(true);
        engine::Until activated = load->Wait();
        co_await activated;
    }
    // Covers a load that never started, one that failed and one that finished without a scene.
    if (!load || load->Failed() || !load->Result()) {
        engine::AudioListener::SetVolume(volume);
        SetLoadingScreen(false);
        engine::Log::Error(
            fmt::format("SceneLoader: the scene '{}' (key '{}') could not be loaded.", name, key), this);
        co_return;
    }
    _loadedSceneHandle = load->Result()->Handle();

    if (kind == SceneSO::SceneType::Game) {
        co_await engine::Seconds(GAME_SCENE_WAIT);
        // The extra one-second waits come on top of GAME_SCENE_WAIT, with the screen still up and
        // the sound still off.
        if (LowSpecDetector::IsLowSpec())
            for (int i = 0; i < LOW_SPEC_EXTRA_WAITS; ++i) co_await engine::Seconds(1.0f);
    } else {
        co_await Frames(3);
    }

    engine::AudioListener::SetVolume(volume);
    SetLoadingScreen(false);
    // Includes the deliberate waits above, not just loading work: a start at 10 and an end at 25.5
    // are logged as 15.50 s.
    const float elapsed = engine::Time::GameTime() - _loadStartTime;
    engine::Analytics::DesignEvent(std::string(DESIGN_EVENT_PREFIX) + name, elapsed);
    engine::Log::Info(fmt::format("SceneLoader: '{}' loaded in {:.2f} s.", name, elapsed), this);
}

// Qualified: inside the engine's namespace the bare name is the engine's scene-file loader.
CAMPER_DEFINE_FIELDS(PersistentSingleton< ::SceneLoader>)
CAMPER_DEFINE_FIELDS(::SceneLoader)
