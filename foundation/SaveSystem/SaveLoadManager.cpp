/*
 * Keeps each save slot as a pair of files and maps guids to the templates a slot may make again.
 * Saving runs from the scene records through EncodeScenes to an atomic write of the data, then of
 * the header; loading goes through ReadSlotFile, which decodes a file whole or gives nothing. One
 * atomic flag marks a save or a full load in progress: BeginSave and LoadSaveDataFromFile refuse
 * while it is set, whereas listing, single-file loads and deletion do not look at it. Each
 * BeginSave that returns true needs its EndSave, or no later save or load can start.
 */
#include "foundation/SaveSystem/SaveLoadManager.h"

#include <fstream>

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
// Holds the flag up for one scope and drops it on every way out, exceptions included. It sets the
// flag without testing it, so the caller must have found it clear; otherwise this destructor would
// end somebody else's mark.
struct BusyMark {
    std::atomic<bool>& flag;
    explicit BusyMark(std::atomic<bool>& f) : flag(f) { flag = true; }
    ~BusyMark() { flag = false; }
};

// A file is refused whole: nothing may follow what was read.
std::vector<SceneSaveData> ReadScenes(engine::ArchiveReader& r) {
    // The 8 is the fewest bytes one scene can take, so a count too large for the remaining bytes
    // is refused before the loop starts.
    const size_t count = r.ReadSize(8);
    std::vector<SceneSaveData> scenes;
    for (size_t i = 0; i < count; ++i) scenes.push_back(SceneSaveData::Read(r));
    r.ExpectEnd();
    return scenes;
}

GameSaveInfo ReadInfo(engine::ArchiveReader& r) {
    GameSaveInfo info = GameSaveInfo::Read(r);
    r.ExpectEnd();
    return info;
}

// The result type follows `decode`: ReadInfo gives an optional header, ReadScenes an optional list
// of scenes. A failed read and a failed decode both end up in `problem` and share the MoveAside at
// the end.
template <class Decode>
auto ReadSlotFile(const std::filesystem::path& path, const engine::FileFormat& format, std::string_view what,
                  Decode decode) -> std::optional<decltype(decode(std::declval<engine::ArchiveReader&>()))> {
    engine::ReadResult read = engine::AtomicFile::Read(path);
    if (read.status == engine::ReadStatus::Missing) return std::nullopt;
    std::string problem = read.Problem();
    if (read.ok()) {
        try {
            engine::ArchiveReader r(std::move(read.contents), format, path.string());
            return decode(r);
        } catch (const engine::NewerFormatError& e) {
            // Handlers are tried in order, so a newer file returns here before the general handler
            // could send it on to MoveAside.
            engine::Log::Error(fmt::format("'{}' is left as it is, unread: {}.", path.string(), e.what()));
            return std::nullopt;
        } catch (const std::exception& e) {
            problem = e.what();
        }
    }
    engine::AtomicFile::MoveAside(path, fmt::format("the {} cannot be read: {}", what, problem));
    return std::nullopt;
}

}  // namespace

void SaveLoadManager::OnInitialized() {
    // Called for its side effect: the folder exists from here on.
    GetSaveDirectory();
    if (_moldpiecesDict.empty())
        for (auto& t : _saveableMoldpieces)
            if (t) AddMoldpiece(*t);
    // Lookups use the map alone, so the list has done its work once its templates are registered.
    _saveableMoldpieces.clear();
}

// The key is the guid held by the SaveableObject on the template's root. Adding a second template
// with the same guid replaces the first; one without that component is logged and leaves the map
// as it was.
void SaveLoadManager::AddMoldpiece(engine::Template& moldpiece) {
    engine::SceneObject* root = moldpiece.Root();
    SaveableObject* saveable = root ? root->GetComponent<SaveableObject>() : nullptr;
    if (!saveable) {
        engine::Log::Error(fmt::format("The template '{}' has no SaveableObject on its root.", moldpiece.Name()));
        return;
    }
    _moldpiecesDict[saveable->MoldpieceGuid()] = &moldpiece;
}

// Null for a guid that was never registered, so callers have to check.
engine::Template* SaveLoadManager::GetMoldpieceWithGuid(const engine::Guid& guid) const {
    auto it = _moldpiecesDict.find(guid);
    return it == _moldpiecesDict.end() ? nullptr : it->second.Get();
}

// Makes the folder on each call, and so on each path built from it. A failure to make it is not
// reported here; it shows when a file in the folder is read or written.
std::filesystem::path SaveLoadManager::GetSaveDirectory() {
    std::filesystem::path dir = engine::PersistentData::Folder() / "Saves";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

// Id 3 with ".sav" gives "Save3.sav" in the save folder.
std::filesystem::path SaveLoadManager::GetSavePathForId(int saveId, const char* extension) {
    return GetSaveDirectory() / fmt::format("{}{}{}", SAVE_FILE_NAME, saveId, extension);
}

// The count comes first, then the scenes one after another. ReadScenes expects exactly this
// layout, so the two must change together.
std::string SaveLoadManager::EncodeScenes(const std::vector<SceneSaveData>& scenes) {
    engine::ArchiveWriter w(SAVE_DATA_FORMAT);
    w.WriteSize(scenes.size());
    for (const auto& s : scenes) s.Write(w);
    return w.Bytes();
}

// The bytes come from the caller, so unlike ReadSlotFile this moves no file aside when decoding
// fails.
std::optional<std::vector<SceneSaveData>> SaveLoadManager::DecodeScenes(const std::string& bytes,
                                                                         const std::string& file) {
    try {
        engine::ArchiveReader r(bytes, SAVE_DATA_FORMAT, file);
        return ReadScenes(r);
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("'{}' cannot be used: the save data cannot be read: {}.", file, e.what()));
        return std::nullopt;
    }
}

// The test and the set are two separate steps, which holds only while saves and loads are begun
// from one thread.
bool SaveLoadManager::BeginSave() {
    if (_isSavingOrLoading) {
        engine::Log::Error("Cannot save to file while saving or loading.");
        return false;
    }
    _isSavingOrLoading = true;
    return true;
}

std::string SaveLoadManager::WriteSlotFiles(const GameSaveData& data, const std::filesystem::path& dataPath,
                                            const std::filesystem::path& infoPath) {
    if (!data.Info) return "there is no save header to write";
    std::string error;
    try {
        // The data before the header: a slot that lists is a slot that loads.
        if (data.Data && !engine::AtomicFile::Write(dataPath, EncodeScenes(*data.Data), engine::Durability::Synced, &error))
            return error;
        // Reached only when the data was written or there was none to write, so a failed data
        // write leaves the slot's earlier header alone.
        engine::ArchiveWriter w(SAVE_INFO_FORMAT);
        data.Info->Write(w);
        // The returned bool is not needed: `error` stays empty on success and is what the caller
        // gets.
        engine::AtomicFile::Write(infoPath, w.Bytes(), engine::Durability::Synced, &error);
    } catch (const std::exception& e) {
        error = fmt::format("'{}' cannot be written: {}", dataPath.string(), e.what());
    }
    return error;
}

bool SaveLoadManager::SaveDataToFile(const GameSaveData& data) {
    if (!BeginSave()) return false;
    // BeginSave set the mark; only clearing it, on every way out, is left to do.
    struct EndOnExit {
        SaveLoadManager& slots;
        ~EndOnExit() { slots.EndSave(); }
    } end{*this};
    // Tested before the call below, because both paths are built from the header's id.
    if (!data.Info) return false;
    const std::string error =
        WriteSlotFiles(data, GetSaveDataPath(data.Info->_saveId), GetSaveInfoPath(data.Info->_saveId));
    if (!error.empty()) engine::Log::Error(error);
    return error.empty();
}

// Does not test the busy flag, since LoadSaveDataFromFile calls it while holding that flag itself.
std::optional<GameSaveInfo> SaveLoadManager::LoadSaveInfo(int saveId) {
    return ReadSlotFile(GetSaveInfoPath(saveId), SAVE_INFO_FORMAT, "save header", ReadInfo);
}

std::optional<std::vector<SceneSaveData>> SaveLoadManager::LoadSceneSaveData(int saveId) {
    return ReadSlotFile(GetSaveDataPath(saveId), SAVE_DATA_FORMAT, "save data", ReadScenes);
}

// Nothing comes back only when busy. A slot with one or both files missing or unreadable still
// gives a GameSaveData with that part empty, so callers must check Info and Data separately.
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

// Slots without data or a readable header are left out, so a position in the result is not a slot
// number; `_saveId` is. With data and headers in slots 0 and 2, a count of 3 gives two entries,
// the second for slot 2. A count of 0 gives an empty list, while 11 is refused.
std::optional<std::vector<GameSaveInfo>> SaveLoadManager::LoadSavesInfo(int count) {
    if (count > MAX_SAVE_SLOTS || count < 0) {
        engine::Log::Error(fmt::format("The max save files count is {}. You're trying to load {} of them.",
                                       MAX_SAVE_SLOTS, count));
        return std::nullopt;
    }
    std::vector<GameSaveInfo> out;
    // A header whose data was moved aside describes nothing that could be loaded.
    for (int i = 0; i < count; ++i)
        if (SaveFileExists(i))
            if (auto info = LoadSaveInfo(i)) out.push_back(std::move(*info));
    return out;
}

// Only the data file counts: a header by itself does not make a slot exist. An error while asking
// reads as no.
bool SaveLoadManager::SaveFileExists(int saveFileIndex) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(GetSaveDataPath(saveFileIndex), ec);
}

bool SaveLoadManager::IsSlotKeptForNewerGame(int saveId) const {
    const std::pair<std::filesystem::path, engine::FileFormat> files[] = {
        {GetSaveDataPath(saveId), SAVE_DATA_FORMAT}, {GetSaveInfoPath(saveId), SAVE_INFO_FORMAT}};
    for (const auto& [path, format] : files) {
        // The header alone: a slot's data may be large, and this runs on the main thread. Only a
        // regular file is opened, so nothing at the path can make the open wait.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        std::ifstream in(path, std::ios::binary);
        // A file shorter than 8 bytes is no special case: gcount limits the view to what was read,
        // and the peek judges that.
        char header[8] = {};
        in.read(header, sizeof header);
        uint32_t version = 0;
        try {
            version = engine::PeekFormatVersion(std::string_view(header, static_cast<size_t>(in.gcount())), format);
        } catch (const engine::ArchiveError&) {
            continue;  // a broken file is no newer game's
        }
        // With the format at version 2, a file of version 1 or 2 may be saved over, and one of
        // version 3 keeps the slot.
        if (version <= format.version) continue;
        engine::Log::Error(fmt::format("'{}' is of format version {}, newer than this game writes ({}); it is kept "
                                       "and the slot is not saved over.",
                                       path.string(), version, format.version));
        return true;
    }
    return false;
}

// The data goes first: if only the header is left behind, LoadSavesInfo already passes over the
// slot. A file that is not there is no error.
void SaveLoadManager::DeleteSaveFile(int saveId) {
    std::error_code ec;
    std::filesystem::remove(GetSaveDataPath(saveId), ec);
    std::filesystem::remove(GetSaveInfoPath(saveId), ec);
}

CAMPER_DEFINE_FIELDS(SaveLoadManager)
