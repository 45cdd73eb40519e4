#pragma once

#include <atomic>
#include <filesystem>
#include <optional>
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

    // Writes the scene data first and the header second, each atomically, so a listed slot always has
    // its data. False (logged) when busy or a write fails.
    bool SaveDataToFile(const GameSaveData& data);
    std::optional<GameSaveData> LoadSaveDataFromFile(int saveId);
    std::optional<GameSaveInfo> LoadSaveInfo(int saveId);
    std::optional<std::vector<SceneSaveData>> LoadSceneSaveData(int saveId);
    std::optional<std::vector<GameSaveInfo>> LoadSavesInfo(int count);
    bool SaveFileExists(int saveFileIndex) const;
    void DeleteSaveFile(int saveId);
    engine::Template* GetMoldpieceWithGuid(const engine::Guid& guid) const;
    // Registers a template a slot may have to make again (the asset lists them too).
    void AddMoldpiece(engine::Template& moldpiece);

    static std::filesystem::path GetSaveDirectory();
    static std::filesystem::path GetSaveDataPath(int saveId) { return GetSavePathForId(saveId, SAVE_DATA_FILE_EXTENSION); }
    static std::filesystem::path GetSaveInfoPath(int saveId) { return GetSavePathForId(saveId, SAVE_INFO_FILE_EXTENSION); }
    static std::filesystem::path GetSavePathForId(int saveId, const char* extension);

    // The scene records as bytes, and back; a corrupt or foreign file gives nothing (logged).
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
