/*
 * Runs scene loads, slot saves and autosaves as routines on the runtime load screen, so without
 * that screen no load or save can start. The loading and saving flags behind IsBusy keep these
 * operations from overlapping. A save copies the state of the current saveables on the main
 * thread, then waits frame by frame while a worker writes it. Applying a slot uses no routine: it
 * matches records to live objects by identity, destroys objects without a record and instantiates
 * templates for records without an object. Autosave writes to the slot last saved or applied.
 */
#include "foundation/SaveSystem/LevelManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Content/Instantiate.h"
#include "engine/Content/SceneLoader.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/StartupHooks.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Time.h"
#include "engine/Rendering/ScreenCapture.h"
#include "engine/Tasks/WorkerTasks.h"
#include "foundation/Input/InputManager.h"
#include "foundation/Options/GameplayOptions.h"
#include "foundation/SaveSystem/SaveLoadManager.h"
#include "foundation/SaveSystem/SaveableObject.h"

using engine::NextFrame;
using engine::Routine;

CAMPER_REGISTER_TYPE(LevelManager)
CAMPER_STARTUP_HOOK(LevelManagerInit) { LevelManager::LoadOrCreateInstance(); }

double LevelManager::Now() { return engine::Time::GameTimeAsDouble(); }

void LevelManager::OnInitialized() {
    SetCurrent(this);
    _saveFileIndex = DEFAULT_SAVE_FILE_INDEX;
    _autosaveTimer = Now() + _autosaveDelay;
    // Without a runtime no screen is made, and TryLoadScene and TrySaveCurrentGameToIndex then
    // return false. A screen that is already there is kept, so its callbacks are not added twice.
    if (_runtimeLoadScreen || !engine::Runtime::TryCurrent()) return;

    LoadScreen* screen = nullptr;
    // The template counts only if its root object carries a LoadScreen, since that component is
    // fetched from the copy; otherwise the instant screen is used.
    if (engine::Template* t = _loadScreen.Get(); t && t->Root() && t->Root()->GetComponent<LoadScreen>()) {
        engine::SceneObject* copy = engine::Instantiate(*t, &Manager<>::GetManagersRoot()->GetTransform());
        copy->SetName("LevelRuntimeComponent");
        screen = copy->GetComponent<LoadScreen>();
    } else {
        screen = Manager<>::CreateRuntimeObject<InstantLoadScreen>("LevelRuntimeComponent");
    }
    _runtimeLoadScreen = screen;
    screen->Started.Add([this] {
        // The option set is read when it is needed, whether or not its own start-up ran first.
        if (!GameplayOptions::Instance()) GameplayOptions::CreateInstance();
        if (GameplayOptions* options = GameplayOptions::Instance()) {
            _optionToken = options->AutosaveEnabled().Changed.Add([this](const bool& on) { ApplyAutosave(on); });
            ApplyAutosave(options->AutosaveEnabled().Value());
        }
    });
    screen->Destroyed.Add([this] {
        if (GameplayOptions* options = GameplayOptions::Instance())
            options->AutosaveEnabled().Changed.Remove(_optionToken);
        _runtimeLoadScreen = nullptr;
    });
}

LevelManager::~LevelManager() {
    ClearCurrent(*this);
    // The callbacks capture this manager and the screen's routines run its member functions, so
    // both have to go before the manager does.
    if (LoadScreen* screen = _runtimeLoadScreen.Get()) {
        screen->Started.Clear();
        screen->Destroyed.Clear();
        screen->StopAllRoutines();
    }
    if (GameplayOptions* options = GameplayOptions::Instance()) options->AutosaveEnabled().Changed.Remove(_optionToken);
}

void LevelManager::ApplyAutosave(bool enabled) {
    LoadScreen* screen = _runtimeLoadScreen.Get();
    if (!screen) return;
    // Checking the handle makes repeated calls with the same value harmless: a second "on" does
    // not start a second autosave loop.
    if (enabled && !_autoSaveRoutine.IsRunning()) {
        _autoSaveRoutine = screen->StartRoutine(AutosaveRoutine());
    } else if (!enabled && _autoSaveRoutine.IsRunning()) {
        screen->StopRoutine(_autoSaveRoutine);
        _autoSaveRoutine.Reset();
    }
}

void LevelManager::ResetAutoSaveTimer() { _autosaveTimer = Now() + _autosaveDelay; }

void LevelManager::RegisterSaveable(SaveableObject& saveable) {
    // A copy leaves the unstarted list as it registers, so CurrentSaveables does not return it
    // from both lists. The same pass drops references whose object is gone.
    std::erase_if(_unstartedCopies, [&](const engine::Ref<SaveableObject>& s) { return s.Get() == &saveable || !s; });
    _sceneSaveables.emplace_back(&saveable);
}

void LevelManager::UnregisterSaveable(SaveableObject& saveable) {
    std::erase_if(_sceneSaveables, [&](const engine::Ref<SaveableObject>& s) { return s.Get() == &saveable || !s; });
}

// ---------------------------------------------------------------- loading scenes

bool LevelManager::TryLoadScene(const std::string& sceneName) {
    LoadScreen* screen = _runtimeLoadScreen.Get();
    if (IsBusy() || !screen) return false;
    screen->StartRoutine(LoadSceneRoutine(sceneName));
    return true;
}

// The name is taken by value because the routine goes on after the caller has returned, when a
// reference could be dangling.
Routine LevelManager::LoadSceneRoutine(std::string sceneName) {
    _isLoading = true;
    LevelLoadStart.Raise();
    InputManager* input = InputManager::Instance();
    InputContext* context = _loadContext.Get();
    if (input && context) input->PushContext(context);
    if (LoadScreen* screen = _runtimeLoadScreen.Get()) co_await screen->FadeIn();
    auto op = engine::SceneLoader::LoadAsync(sceneName, engine::LoadSceneMode::Single);
    co_await op->Wait();
    // Whatever happened, the player gets the screen and the input back.
    if (input && context) input->PopContext(context);
    // The screen is fetched again because it may have gone during the load. The fade out is not
    // awaited, so the events below are raised without waiting for it.
    if (LoadScreen* screen = _runtimeLoadScreen.Get()) screen->FadeOut();
    // Cleared before the events, so a handler of LevelLoaded or LevelLoadFailed can start the next
    // load or save instead of being refused as busy.
    _isLoading = false;
    if (op->Failed())
        LevelLoadFailed.Raise();
    else
        LevelLoaded.Raise();
    ResetAutoSaveTimer();
}

// ---------------------------------------------------------------- saving

GameSaveInfo LevelManager::CreateGameSaveInfo(int saveId, const std::string& scene) {
    GameSaveInfo info;
    info._saveId = saveId;
    info._scene = scene;
    info._screenshot = SerializedImage(engine::ScreenCapture::CaptureFrame());
    info._dateTime = engine::DateTime::Now();
    info._difficulty = GameDifficulty::Standard;
    return info;
}

bool LevelManager::TrySaveCurrentGameToIndex(int saveFileIndex) {
    if (saveFileIndex < 0 || saveFileIndex >= SaveLoadManager::MAX_SAVE_SLOTS) return false;
    LoadScreen* screen = _runtimeLoadScreen.Get();
    if (IsBusy() || !screen || !SaveLoadManager::Instance()) return false;
    screen->StartRoutine(SaveRoutine(saveFileIndex));
    return true;
}

bool LevelManager::TrySaveCurrentGame() {
    // No slot is current until one has been saved or applied, so there is nothing to save over
    // yet.
    if (_saveFileIndex == DEFAULT_SAVE_FILE_INDEX) return false;
    return TrySaveCurrentGameToIndex(_saveFileIndex);
}

Routine LevelManager::SaveRoutine(int saveFileIndex) {
    _isSaving = true;
    GameSaveStart.Raise();
    if (LoadScreen* screen = _runtimeLoadScreen.Get()) screen->ShowLoadIcon();

    // Everything the worker writes is copied here, on the main thread.
    auto data = std::make_shared<GameSaveData>();
    SceneSaveData scene;
    engine::Scene* active = engine::Runtime::Current().ActiveScene();
    scene._scene = active ? active->Name() : std::string();
    for (SaveableObject* s : CurrentSaveables()) scene._objectData.push_back(s->GetSaveData());
    // Has to come before the scene record is moved away on the next statement, since it reads the
    // scene's name.
    data->Info = CreateGameSaveInfo(saveFileIndex, scene._scene);
    data->Data = std::vector<SceneSaveData>{std::move(scene)};
    co_await NextFrame();

    bool saved = false;
    // BeginSave comes last in the condition, so it is called only when the slot may be written,
    // and a successful call is followed by EndSave once the task is done.
    if (SaveLoadManager* slots = SaveLoadManager::Instance();
        slots && !slots->IsSlotKeptForNewerGame(saveFileIndex) && slots->BeginSave()) {
        // The job gets the paths and the copied records only; what went wrong is logged here.
        auto task = engine::WorkerTasks::Run(
            [data, dataPath = SaveLoadManager::GetSaveDataPath(saveFileIndex),
             infoPath = SaveLoadManager::GetSaveInfoPath(saveFileIndex)] {
                // The shared pointer in the capture keeps the records alive for the worker even if
                // this routine is stopped while the job runs.
                return SaveLoadManager::WriteSlotFiles(*data, dataPath, infoPath);
            });
        while (!task.IsDone()) co_await NextFrame();
        if (SaveLoadManager* after = SaveLoadManager::Instance()) after->EndSave();
        // The job's own result is an error text, empty on success, so it is read only after
        // failure and cancellation are ruled out.
        const std::string error = task.Failed()        ? "the save could not be written: " + task.Error()
                                  : task.IsCancelled() ? std::string("the save was cancelled")
                                                       : task.Result();
        if (!error.empty()) engine::Log::Error(error);
        saved = error.empty();
    }

    if (LoadScreen* screen = _runtimeLoadScreen.Get()) screen->HideSaveIcon();
    _isSaving = false;
    // Both the busy flag and this result are settled before the events, so handlers see the
    // finished state. The current slot changes only on success; a failed save to another slot
    // leaves autosave on the old one.
    _lastSaveSucceeded = saved;
    if (saved) {
        _saveFileIndex = saveFileIndex;
        GameSaved.Raise();
    } else {
        engine::Log::Error(fmt::format("The game could not be saved to slot {}.", saveFileIndex));
        GameSaveFailed.Raise();
    }
    ResetAutoSaveTimer();
}

Routine LevelManager::AutosaveRoutine() {
    while (true) {
        if (Now() >= _autosaveTimer && _saveFileIndex != DEFAULT_SAVE_FILE_INDEX) {
            // The deadline moves on even if the manager is busy, so that autosave is skipped
            // rather than tried again every frame. With the default delay of 120, one due at 300
            // moves to 420; if the save runs and ends at 302, SaveRoutine moves it again, to 422.
            _autosaveTimer = Now() + _autosaveDelay;
            if (!IsBusy()) {
                co_await SaveRoutine(_saveFileIndex);
                continue;
            }
        }
        co_await NextFrame();
    }
}

// ---------------------------------------------------------------- applying a slot

bool LevelManager::TryLoadGame(int saveFileIndex) {
    SaveLoadManager* slots = SaveLoadManager::Instance();
    if (IsBusy() || !slots || !slots->SaveFileExists(saveFileIndex)) return false;
    std::optional<GameSaveData> data = slots->LoadSaveDataFromFile(saveFileIndex);
    if (!data || !data->Data) {
        engine::Log::Error(fmt::format("Game with save id ''{}'' is invalid.", saveFileIndex));
        return true;
    }
    _saveFileIndex = saveFileIndex;
    // ApplySlot takes the front of the list, so an empty one must not reach it. The slot still
    // becomes the current one.
    if (!data->Data->empty()) ApplySlot(*data->Data);
    return true;
}

namespace {
// Walks up to the root because a destroy request on a parent takes the child with it, although the
// child itself carries no request.
bool Leaving(const SaveableObject& saveable) {
    if (saveable.IsDestroyRequested()) return true;
    for (const engine::SceneObject* o = &saveable.GetSceneObject(); o; o = o->Parent())
        if (o->IsDestroyRequested()) return true;
    return false;
}
}  // namespace

std::vector<SaveableObject*> LevelManager::CurrentSaveables() const {
    std::vector<SaveableObject*> out;
    for (const auto* list : {&_sceneSaveables, &_unstartedCopies})
        for (const auto& ref : *list)
            if (SaveableObject* s = ref.Get(); s && !Leaving(*s)) out.push_back(s);
    return out;
}

// Works in three passes: release the identities of leaving objects, match live objects to records,
// then create what is missing. With records 1 and 2 and live objects 2 and 3, object 2 loads its
// record, object 3 is destroyed, and object 1 is made from its template. Only the first scene in
// the list is applied.
void LevelManager::ApplySlot(const std::vector<SceneSaveData>& scenes) {
    const SceneSaveData& scene = scenes.front();
    // An object already on its way out keeps its identity until the end of the frame; let go of it
    // now, so the copy that takes its place can have it.
    for (const auto* list : {&_sceneSaveables, &_unstartedCopies})
        for (const auto& ref : *list)
            if (SaveableObject* s = ref.Get(); s && Leaving(*s)) s->SetInstanceGuid(engine::Guid::Empty());

    std::vector<bool> used(scene._objectData.size(), false);
    for (SaveableObject* saveable : CurrentSaveables()) {
        auto match = std::find_if(scene._objectData.begin(), scene._objectData.end(),
                                  [&](const ObjectSaveData& d) { return d.InstanceGuid == saveable->InstanceGuid(); });
        if (match == scene._objectData.end()) {
            engine::Object::Destroy(&saveable->GetSceneObject());
            continue;
        }
        // Marks the record as taken, so the loop below does not create a second object for it.
        used[static_cast<size_t>(match - scene._objectData.begin())] = true;
        saveable->LoadData(*match);
    }
    SaveLoadManager* slots = SaveLoadManager::Instance();
    for (size_t i = 0; i < scene._objectData.size(); ++i) {
        if (used[i]) continue;
        const ObjectSaveData& record = scene._objectData[i];
        engine::Template* moldpiece = slots ? slots->GetMoldpieceWithGuid(record.MoldpieceGuid) : nullptr;
        // A record whose MoldpieceGuid leads to no template cannot be rebuilt, so it is passed
        // over and the rest of the slot is still applied.
        if (!moldpiece) continue;
        engine::SceneObject* made = engine::Instantiate(*moldpiece);
        if (auto* saveable = made ? made->GetComponent<SaveableObject>() : nullptr) {
            saveable->LoadData(record);
            // One that will never start would never have registered either.
            if (saveable->IsSaveable() && saveable->IsActiveAndEnabled()) _unstartedCopies.emplace_back(saveable);
        }
    }
}

CAMPER_DEFINE_FIELDS(LevelManager)
