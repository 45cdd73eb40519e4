#pragma once

#include <string>
#include <vector>

#include "engine/Content/Template.h"
#include "engine/Core/Event.h"
#include "engine/Routines/Routine.h"
#include "foundation/Input/InputContext.h"
#include "foundation/Managers/Manager.h"
#include "foundation/SaveSystem/ISaveableRegistry.h"
#include "foundation/SaveSystem/LoadScreen.h"
#include "foundation/SaveSystem/SaveRecords.h"

class SaveableObject;

// Loads scenes behind the load screen, keeps the scene's saveable objects, saves them into numbered
// slots on a worker task, applies a slot back onto the open scene, and autosaves. Saveables find it
// as the current saveable registry, from its initialisation until it goes.
class LevelManager final : public Manager<LevelManager>, public ISaveableRegistry {
    CAMPER_FIELDS(LevelManager, Manager<LevelManager>, _autosaveDelay, _loadScreen, _loadContext)

public:
    static constexpr int DEFAULT_SAVE_FILE_INDEX = -1;
    static constexpr const char* MAIN_MENU_SCENE = "MainMenu";

    engine::Event<> LevelLoadStart;
    engine::Event<> LevelLoaded;
    // Raised instead of LevelLoaded when the scene could not be loaded.
    engine::Event<> LevelLoadFailed;
    engine::Event<> GameSaveStart;
    // Raised only once the slot is on disk.
    engine::Event<> GameSaved;
    // Raised instead of GameSaved when the write failed.
    engine::Event<> GameSaveFailed;

    const char* MainMenuScene() const { return MAIN_MENU_SCENE; }
    bool IsLoading() const { return _isLoading; }
    bool IsSaving() const { return _isSaving; }
    bool IsBusy() const { return _isLoading || _isSaving; }
    int CurrentSaveFileIndex() const { return _saveFileIndex; }
    bool LastSaveSucceeded() const { return _lastSaveSucceeded; }

    bool TryLoadScene(const std::string& sceneName);
    // Applies the slot onto the open scene at once; the slot becomes the current one.
    bool TryLoadGame(int saveFileIndex);
    // False outside 0 to 9 or while busy; the slot becomes the current one once saved.
    bool TrySaveCurrentGameToIndex(int saveFileIndex);
    bool TrySaveCurrentGame();

    void RegisterSaveable(SaveableObject& saveable) override;
    void UnregisterSaveable(SaveableObject& saveable) override;
    size_t SaveableCount() const { return _sceneSaveables.size(); }
    void ResetAutoSaveTimer();

    static GameSaveInfo CreateGameSaveInfo(int saveId, const std::string& scene);
    // The load screen and the option outlive a manager dropped with the run's content: let go of them.
    ~LevelManager() override;
    LoadScreen* RuntimeLoadScreen() const { return _runtimeLoadScreen.Get(); }

protected:
    void OnInitialized() override;

private:
    engine::Routine LoadSceneRoutine(std::string sceneName);
    engine::Routine SaveRoutine(int saveFileIndex);
    engine::Routine AutosaveRoutine();
    void ApplyAutosave(bool enabled);
    void ApplySlot(const std::vector<SceneSaveData>& scenes);
    // The saveables the scene holds now: those registered, then the copies a slot made that have not
    // started yet; none that is being destroyed.
    std::vector<SaveableObject*> CurrentSaveables() const;
    static double Now();

    // Seconds of game time between autosaves; two minutes keeps little at risk without saving often.
    float _autosaveDelay = 120.0f;
    // What covers the screen while a scene loads; an instant stand-in when none is set.
    engine::Ref<engine::Template> _loadScreen;
    // Pushed on the input manager while a scene loads, so nothing but the loading screen takes input.
    engine::Ref<InputContext> _loadContext;

    std::vector<engine::Ref<SaveableObject>> _sceneSaveables;
    // Copies made from templates by applying a slot, until they start and register: another slot
    // applied before then finds them here instead of making them a second time.
    std::vector<engine::Ref<SaveableObject>> _unstartedCopies;
    engine::Ref<LoadScreen> _runtimeLoadScreen;
    engine::RoutineHandle _autoSaveRoutine;
    // The one clock of every autosave deadline: game time, so a paused game does not save itself.
    double _autosaveTimer = 0;
    int _saveFileIndex = DEFAULT_SAVE_FILE_INDEX;
    bool _isLoading = false;
    bool _isSaving = false;
    bool _lastSaveSucceeded = false;
    engine::EventToken _optionToken = 0;
};
