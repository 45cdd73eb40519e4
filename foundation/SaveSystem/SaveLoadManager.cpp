#include "foundation/SaveSystem/SaveLoadManager.h"

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Content/StartupHooks.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Files/AtomicFile.h"
#include "engine/Files/PersistentData.h"
#include "foundation/SaveSystem/SaveableObject.h"

CAMPER_REGISTER_TYPE(SaveLoadManager)
CAMPER_STARTUP_HOOK(SaveLoadManagerInit) { SaveLoadManager::LoadOrCreateInstance(); }

namespace {
struct BusyMark {
    std::atomic<bool>& flag;
    explicit BusyMark(std::atomic<bool>& f) : flag(f) { flag = true; }
    ~BusyMark() { flag = false; }
};
}  // namespace

void SaveLoadManager::OnInitialized() {
    GetSaveDirectory();
    if (_moldpiecesDict.empty())
        for (auto& t : _saveableMoldpieces)
            if (t) AddMoldpiece(*t);
    _saveableMoldpieces.clear();
}

void SaveLoadManager::AddMoldpiece(engine::Template& moldpiece) {
    engine::SceneObject* root = moldpiece.Root();
    SaveableObject* saveable = root ? root->GetComponent<SaveableObject>() : nullptr;
    if (!saveable) {
        engine::Log::Error(fmt::format("The template '{}' has no SaveableObject on its root.", moldpiece.Name()));
        return;
    }
    _moldpiecesDict[saveable->MoldpieceGuid()] = &moldpiece;
}

engine::Template* SaveLoadManager::GetMoldpieceWithGuid(const engine::Guid& guid) const {
    auto it = _moldpiecesDict.find(guid);
    return it == _moldpiecesDict.end() ? nullptr : it->second.Get();
}

std::filesystem::path SaveLoadManager::GetSaveDirectory() {
    std::filesystem::path dir = engine::PersistentData::Folder() / "Saves";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

std::filesystem::path SaveLoadManager::GetSavePathForId(int saveId, const char* extension) {
    return GetSaveDirectory() / fmt::format("{}{}{}", SAVE_FILE_NAME, saveId, extension);
}

std::string SaveLoadManager::EncodeScenes(const std::vector<SceneSaveData>& scenes) {
    engine::ArchiveWriter w;
    w.WriteSize(scenes.size());
    for (const auto& s : scenes) s.Write(w);
    return w.Bytes();
}

std::optional<std::vector<SceneSaveData>> SaveLoadManager::DecodeScenes(const std::string& bytes,
                                                                         const std::string& file) {
    try {
        engine::ArchiveReader r(bytes);
        const size_t count = r.ReadSize(8);
        std::vector<SceneSaveData> scenes;
        for (size_t i = 0; i < count; ++i) scenes.push_back(SceneSaveData::Read(r));
        return scenes;
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("{}: the save data cannot be read: {}", file, e.what()));
        return std::nullopt;
    }
}

bool SaveLoadManager::SaveDataToFile(const GameSaveData& data) {
    if (_isSavingOrLoading) {
        engine::Log::Error("Cannot save to file while saving or loading.");
        return false;
    }
    BusyMark busy(_isSavingOrLoading);
    if (!data.Info) return false;
    const int id = data.Info->_saveId;
    bool ok = true;
    // The data before the header: a slot that lists is a slot that loads.
    if (data.Data) ok = engine::AtomicFile::Write(GetSaveDataPath(id), EncodeScenes(*data.Data));
    if (ok) {
        engine::ArchiveWriter w;
        data.Info->Write(w);
        ok = engine::AtomicFile::Write(GetSaveInfoPath(id), w.Bytes());
    }
    return ok;
}

std::optional<GameSaveInfo> SaveLoadManager::LoadSaveInfo(int saveId) {
    const std::filesystem::path path = GetSaveInfoPath(saveId);
    engine::ReadResult read = engine::AtomicFile::Read(path);
    if (!read.ok()) return std::nullopt;
    try {
        engine::ArchiveReader r(read.contents);
        return GameSaveInfo::Read(r);
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("{}: the save header cannot be read: {}", path.string(), e.what()));
        return std::nullopt;
    }
}

std::optional<std::vector<SceneSaveData>> SaveLoadManager::LoadSceneSaveData(int saveId) {
    const std::filesystem::path path = GetSaveDataPath(saveId);
    engine::ReadResult read = engine::AtomicFile::Read(path);
    if (!read.ok()) return std::nullopt;
    return DecodeScenes(read.contents, path.string());
}

std::optional<GameSaveData> SaveLoadManager::LoadSaveDataFromFile(int saveId) {
    if (_isSavingOrLoading) {
        engine::Log::Error("Cannot load from file while saving or loading.");
        return std::nullopt;
    }
    BusyMark busy(_isSavingOrLoading);
    GameSaveData data;
    data.Info = LoadSaveInfo(saveId);
    if (!data.Info) engine::Log::Error(fmt::format("No save info with id {} found.", saveId));
    data.Data = LoadSceneSaveData(saveId);
    if (!data.Data) engine::Log::Error(fmt::format("No scene save data with id {} found.", saveId));
    return data;
}

std::optional<std::vector<GameSaveInfo>> SaveLoadManager::LoadSavesInfo(int count) {
    if (count > MAX_SAVE_SLOTS || count < 0) {
        engine::Log::Error(fmt::format("The max save files count is {}. You're trying to load {} of them.",
                                       MAX_SAVE_SLOTS, count));
        return std::nullopt;
    }
    std::vector<GameSaveInfo> out;
    for (int i = 0; i < count; ++i)
        if (auto info = LoadSaveInfo(i)) out.push_back(std::move(*info));
    return out;
}

bool SaveLoadManager::SaveFileExists(int saveFileIndex) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(GetSaveDataPath(saveFileIndex), ec);
}

void SaveLoadManager::DeleteSaveFile(int saveId) {
    std::error_code ec;
    std::filesystem::remove(GetSaveDataPath(saveId), ec);
    std::filesystem::remove(GetSaveInfoPath(saveId), ec);
}

CAMPER_DEFINE_FIELDS(SaveLoadManager)
