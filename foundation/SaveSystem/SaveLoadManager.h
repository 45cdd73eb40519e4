#pragma once

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Content/Template.h"
#include "foundation/Managers/Manager.h"
#include "foundation/SaveSystem/SaveRecords.h"

// The save slots on disk: "Saves/Save<n>.meta" (the header) and "Saves/Save<n>.sav" (the scene data).
class SaveLoadManager final : public Manager<SaveLoadManager> {
    CAMPER_FIELDS(SaveLoadManager, Manager<SaveLoadManager>, _saveableMoldpieces)

public:
    static constexpr int MAX_SAVE_SLOTS = 10;
    static constexpr const char* ASSET_NAME = "SaveLoadManager";
    static constexpr const char* SAVE_FILE_NAME = "Save";
    static constexpr const char* SAVE_DATA_FILE_EXTENSION = ".sav";
    static constexpr const char* SAVE_INFO_FILE_EXTENSION = ".meta";
    // Each slot file starts with its kind and the version of its format. Files from before that
    // header read as version 1, whose contents are those of version 2.
    static constexpr engine::FileFormat SAVE_DATA_FORMAT{"CSAV", 2};
    static constexpr engine::FileFormat SAVE_INFO_FORMAT{"CMET", 2};

    // Writes the scene data first and the header second, each atomically, so a listed slot always has
    // its data. False (logged) when busy or a write fails.
    bool SaveDataToFile(const GameSaveData& data);
    // The same in three steps, for a save written on a worker task: BeginSave on the main thread (false,
    // logged, when busy), WriteSlotFiles in the job, which logs nothing, touches no manager and gives back
    // what went wrong (empty when both files were written), then EndSave on the main thread.
    bool BeginSave();
    void EndSave() { _isSavingOrLoading = false; }
    bool IsBusy() const { return _isSavingOrLoading; }
    static std::string WriteSlotFiles(const GameSaveData& data, const std::filesystem::path& dataPath,
                                      const std::filesystem::path& infoPath);
    // Reading a slot file: a missing one gives nothing quietly. One of a newer format is left where it
    // is, for the game that wrote it; any other that cannot be read is moved aside ("<name>.broken-
    // <time>"), so the slot lists as empty and no later save overwrites the only copy. Either is
    // logged with the file's path.
    std::optional<GameSaveData> LoadSaveDataFromFile(int saveId);
    std::optional<GameSaveInfo> LoadSaveInfo(int saveId);
    std::optional<std::vector<SceneSaveData>> LoadSceneSaveData(int saveId);
    // The headers of the slots below `count` that have their data.
    std::optional<std::vector<GameSaveInfo>> LoadSavesInfo(int count);
    bool SaveFileExists(int saveFileIndex) const;
    // True (logged) when a file of the slot is of a newer format: saving there would destroy it.
    bool IsSlotKeptForNewerGame(int saveId) const;
    void DeleteSaveFile(int saveId);
    engine::Template* GetMoldpieceWithGuid(const engine::Guid& guid) const;
    // Registers a template a slot may have to make again (the asset lists them too).
    void AddMoldpiece(engine::Template& moldpiece);

    static std::filesystem::path GetSaveDirectory();
    static std::filesystem::path GetSaveDataPath(int saveId) { return GetSavePathForId(saveId, SAVE_DATA_FILE_EXTENSION); }
    static std::filesystem::path GetSaveInfoPath(int saveId) { return GetSavePathForId(saveId, SAVE_INFO_FILE_EXTENSION); }
    static std::filesystem::path GetSavePathForId(int saveId, const char* extension);

    // The scene records as the bytes of a ".sav" file, and back; a corrupt or foreign file gives nothing
    // (logged, naming `file`).
    static std::string EncodeScenes(const std::vector<SceneSaveData>& scenes);
    static std::optional<std::vector<SceneSaveData>> DecodeScenes(const std::string& bytes, const std::string& file);

protected:
    void OnInitialized() override;

private:
    // Templates of saveable objects that a slot may need to make again.
    std::vector<engine::Ref<engine::Template>> _saveableMoldpieces;
    std::unordered_map<engine::Guid, engine::Ref<engine::Template>> _moldpiecesDict;
    std::atomic<bool> _isSavingOrLoading{false};
};
