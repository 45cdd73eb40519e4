/*
 * Keeps the one player state of a runtime in memory, reads it from a JSON file on first use and
 * writes the whole file again when it changes. Accessors reach the state through Get, and most
 * setters go through Change, which edits the held state and then calls Set. A single field list,
 * VisitFields, drives both directions: Writer turns the state into JSON, while Reader fills a
 * state that starts with defaults and notes what it could not use. CheckLoaded must follow a read,
 * since it brings values into range and joins the vehicle copies into shared records again. The
 * cloud copy uses the same text and the same checks, and replaces the held state only once it has
 * been parsed.
 */
#include "foundation/PlayerData/PlayerLocalData.h"

#include "engine/Math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <type_traits>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "engine/Core/DateTime.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Files/AtomicFile.h"
#include "engine/Files/JsonText.h"
#include "engine/Files/PersistentData.h"
#include "engine/Math/Quat.h"
#include "engine/Services/Preferences.h"
#include "engine/Services/SavedGames.h"
#include "foundation/GameData/DBSO.h"
#include "foundation/GameData/GameSettingsSO.h"

namespace {

// The player state of the runtime: where it is saved and what was read or made.
struct PlayerState {
    // Empty until SetSavePath has found a path. While it is empty the state lives in memory only,
    // and nothing is read or written.
    std::string savePath;
    // Null means nothing has been loaded yet, which makes the next Get read the file or start a
    // new state.
    std::unique_ptr<PlayerLocalData> playerLocalData;
};

// References and pointers into the held state stay valid only until Set(PlayerLocalData), Reset or
// Unload replaces or drops it, so callers should fetch them again rather than store them.
PlayerState& State() { return engine::Service<PlayerState>(); }

using ScenePosition = PlayerLocalData::ScenePosition;
using VehicleRV = PlayerLocalData::VehicleRV;
using PlayerVehicle = PlayerLocalData::PlayerVehicle;

// Keys in insertion order and floats as floats, so the file lists the fields as declared and writes
// 0.9 rather than the double nearest to the float 0.9.
using FileJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                      std::uint64_t, float>;

// The one list of the fields of each record, in file order; reading and writing both walk it.
template <class Self, class V>
void VisitFields(Self& s, V& v) {
    using T = std::remove_const_t<Self>;
    // Writer passes a const record and Reader a mutable one, so the constness is stripped before
    // the type is compared. The visitor is called with the JSON key and the field itself.
    if constexpr (std::is_same_v<T, ScenePosition>) {
        v("sceneName", s.sceneName), v("x", s.x), v("y", s.y), v("z", s.z);
        v("rotX", s.rotX), v("rotY", s.rotY), v("rotZ", s.rotZ);
    } else if constexpr (std::is_same_v<T, VehicleRV>) {
        v("vehicleId", s.vehicleId), v("currentRV", s.currentRV), v("requiredRV", s.requiredRV);
    } else if constexpr (std::is_same_v<T, PlayerVehicle>) {
        v("id", s.id), v("currentLevel", s.currentLevel), v("currentKMs", s.currentKMs);
    } else {
        // The assertion turns a record type without a list here into a compile error instead of an
        // attempt to read the player's fields from it.
        static_assert(std::is_same_v<T, PlayerLocalData>);
        // A new field of the state needs an entry here, or it is neither saved nor loaded. The
        // strings are the file format: after a key is renamed, older files count that field as
        // missing and it loads with its default.
        v("playerName", s.playerName), v("currentLevel", s.currentLevel);
        v("currentExperience", s.currentExperience), v("levelUpTimes", s.levelUpTimes);
        v("selectedMap", s.selectedMap), v("playerPositions", s.playerPositions);
        v("vehiclePositions", s.vehiclePositions), v("thirst", s.thirst), v("hunger", s.hunger);
        v("energy", s.energy), v("selectedStage", s.selectedStage), v("isFirstSession", s.isFirstSession);
        v("sessionTimeSeconds", s.sessionTimeSeconds);
        v("lastForceDeletePrefsVersion", s.lastForceDeletePrefsVersion), v("vehicleRVs", s.vehicleRVs);
        v("playerVehicles", s.playerVehicles), v("currentPlayerVehicle", s.currentPlayerVehicle);
        v("givenPlayerVehicles", s.givenPlayerVehicles), v("playCount", s.playCount);
        v("givenSoftCurrency", s.givenSoftCurrency), v("initialCurrencyGiven", s.initialCurrencyGiven);
        v("scAmount", s.scAmount), v("hcAmount", s.hcAmount), v("trophyAmount", s.trophyAmount);
        v("backpackContainerCapacity", s.backpackContainerCapacity), v("backpackWeight", s.backpackWeight);
        v("isInventorySaved", s.isInventorySaved), v("savedInventoryJson", s.savedInventoryJson);
        v("masterSound", s.masterSound), v("soundEffects", s.soundEffects), v("music", s.music);
        v("vibration", s.vibration), v("selectedControl", s.selectedControl);
        v("selectedTransmission", s.selectedTransmission), v("graphicsQuality", s.graphicsQuality);
        v("selectedLanguage", s.selectedLanguage), v("firstLanguageSelected", s.firstLanguageSelected);
        v("currentTutorialChapter", s.currentTutorialChapter),
            v("isTutorialCompleted", s.isTutorialCompleted);
        v("isGameTutorialCompleted", s.isGameTutorialCompleted),
            v("isTutorialDotsSeen", s.isTutorialDotsSeen);
        v("availableForAds", s.availableForAds), v("availableForOutOfFuelAds", s.availableForOutOfFuelAds);
        v("skipRateCount", s.skipRateCount), v("rated", s.rated);
    }
}

// Marks the types VisitFields has a list for, so Writer::Value knows which fields to write as
// nested objects.
template <class T>
constexpr bool IsRecord = std::is_same_v<T, ScenePosition> || std::is_same_v<T, VehicleRV> ||
                          std::is_same_v<T, PlayerVehicle> || std::is_same_v<T, PlayerLocalData>;

// Tells vectors apart from other field types at compile time: the general case says no, and the
// specialization below says yes for a vector of any element type.
template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {};

// The visitor for saving. It holds only a reference to the JSON object it fills, so that object
// must outlive it.
struct Writer {
    FileJson& out;

    // Picks the JSON form from the field's static type and calls itself for list elements and for
    // the fields of nested records.
    template <class T>
    static FileJson Value(const T& field) {
        // An absent text is written as null, not as "", so that the difference survives a save and
        // a load.
        if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            return field ? FileJson(*field) : FileJson(nullptr);
        } else if constexpr (std::is_enum_v<T>) {
            // The enum goes out as its number. Reordering or renumbering the enumerators would
            // therefore change the meaning of files already saved.
            return static_cast<std::underlying_type_t<T>>(field);
        } else if constexpr (IsList<T>::value) {
            // The array is made explicitly because a default JSON value is null: an empty vector
            // would be written as null, and Reader would refuse that as no list.
            FileJson list = FileJson::array();
            for (const auto& item : field) list.push_back(Value(item));
            return list;
        } else if constexpr (std::is_same_v<T, std::shared_ptr<PlayerVehicle>>) {
            // The contents are written, not the sharing. A vehicle that is owned, given and
            // current appears three times in the file, and CheckLoaded makes it one record again
            // after a read.
            return field ? Value(*field) : FileJson(nullptr);
        } else if constexpr (IsRecord<T>) {
            // As with lists, an explicit object is needed to start from. The inner Writer fills it
            // by walking the record's own field list.
            FileJson object = FileJson::object();
            Writer inner{object};
            VisitFields(field, inner);
            return object;
        } else {
            return FileJson(field);
        }
    }

    template <class T>
    void operator()(const char* key, const T& field) {
        // The ordered map appends a new key at its end, so the order of the calls in VisitFields
        // becomes the order in the file.
        out[key] = Value(field);
    }
};

// What a read could not use: fields absent (they keep their defaults) and fields of the wrong type
// or out of range (also defaults).
struct Problems {
    // Kept apart from `bad` because the consequences differ: Get only logs missing fields, as in a
    // file written before a field existed, but moves the file aside when something in it was
    // unusable.
    std::vector<std::string> missing;
    // Also receives the range problems found by CheckLoaded, so that a wrong type and a wrong
    // range are handled alike.
    std::vector<std::string> bad;

    bool Empty() const { return missing.empty() && bad.empty(); }
    // Unusable fields come first and the separator appears only when both kinds exist, for example
    // "fields that could not be used: thirst (expected a number); missing fields: rated (defaults
    // taken)".
    std::string Text() const {
        std::string text;
        if (!bad.empty()) text = fmt::format("fields that could not be used: {}", fmt::join(bad, ", "));
        if (!missing.empty())
            text += fmt::format("{}missing fields: {}", text.empty() ? "" : "; ", fmt::join(missing, ", "));
        return text + " (defaults taken)";
    }
};

// The visitor for loading. A field is assigned only when its JSON value fits, so whatever the
// record held before, normally its default, remains otherwise.
struct Reader {
    const nlohmann::json& object;
    // The path to the current object, empty at the top and ending in '.' below it, so that
    // messages name nested fields in full, such as "playerPositions[2].x".
    std::string prefix;
    // Shared by reference with the nested readers, so problems at any depth end up in one report.
    Problems& problems;

    template <class T>
    void operator()(const char* key, T& field) {
        const std::string name = prefix + key;
        // The lookup goes by key, so the order of the fields in a file does not matter, and keys
        // outside the field list are ignored without a message.
        const auto it = object.find(key);
        if (it == object.end()) {
            problems.missing.push_back(name);
            return;
        }
        Read(*it, field, name);
    }

    void Bad(const std::string& name, std::string_view expected) {
        problems.bad.push_back(fmt::format("{} ({})", name, expected));
    }

    // The overloads of Read are chosen by the type of the field, not by what the file holds; each
    // one decides which JSON it accepts. Range limits are left to CheckLoaded.
    void Read(const nlohmann::json& j, int32_t& field, const std::string& name) {
        if (const auto whole = engine::JsonWhole<int32_t>(j))
            field = *whole;
        else
            Bad(name, "expected a whole number");
    }
    void Read(const nlohmann::json& j, float& field, const std::string& name) {
        if (const auto number = engine::JsonFloat(j))
            field = *number;
        else
            Bad(name, "expected a number");
    }
    // Only a JSON true or false is taken; 0, 1 or "true" in the file counts as unusable.
    void Read(const nlohmann::json& j, bool& field, const std::string& name) {
        if (j.is_boolean())
            field = j.get<bool>();
        else
            Bad(name, "expected true or false");
    }
    // Null is a valid value here and clears the text, matching what Writer puts out for an absent
    // one.
    void Read(const nlohmann::json& j, std::optional<std::string>& field, const std::string& name) {
        if (j.is_null())
            field.reset();
        else if (j.is_string())
            field = j.get<std::string>();
        else
            Bad(name, "expected text or null");
    }
    // The enum is read through its number. The int32_t overload reports failure only by adding to
    // `bad`, so an unchanged count is the sign that `value` was really read.
    void Read(const nlohmann::json& j, PlayerLocalData::TutorialChapter& field, const std::string& name) {
        int32_t value = static_cast<int32_t>(field);
        const size_t before = problems.bad.size();
        Read(j, value, name);
        if (problems.bad.size() == before) field = static_cast<PlayerLocalData::TutorialChapter>(value);
    }
    // Null is a proper answer here, meaning no vehicle. The list overload has to catch null
    // entries itself before it calls this.
    void Read(const nlohmann::json& j, std::shared_ptr<PlayerVehicle>& field, const std::string& name) {
        if (j.is_null()) {
            field.reset();
            return;
        }
        // The record is filled in a new object and handed over only if the JSON was an object, so
        // a failed read leaves the field as it was.
        auto vehicle = std::make_shared<PlayerVehicle>();
        if (ReadRecord(j, *vehicle, name)) field = std::move(vehicle);
    }
    template <class T>
    void Read(const nlohmann::json& j, std::vector<T>& field, const std::string& name) {
        if (!j.is_array()) {
            Bad(name, "expected a list");
            return;
        }
        // Entries are collected on the side and replace the field at the end. Unusable entries are
        // dropped and reported by index: with three entries of which the second is a number, the
        // result has two, and the report names "[1]".
        std::vector<T> list;
        for (size_t i = 0; i < j.size(); ++i) {
            const std::string element = fmt::format("{}[{}]", name, i);
            T item{};
            if constexpr (std::is_same_v<T, std::shared_ptr<PlayerVehicle>>) {
                // An entry that is no van is left out rather than kept as an empty record.
                if (j[i].is_null()) {
                    Bad(element, "expected an object");
                    continue;
                }
                // When the entry is no object, this call has already reported it and `item` is
                // still null, so the test below only keeps the null out of the list.
                Read(j[i], item, element);
                if (item) list.push_back(std::move(item));
            } else {
                if (ReadRecord(j[i], item, element)) list.push_back(std::move(item));
            }
        }
        field = std::move(list);
    }
    // False means the value was no object at all. An object with missing or unusable fields still
    // counts as read: those fields keep their defaults and are noted under the record's name.
    template <class T>
    bool ReadRecord(const nlohmann::json& j, T& record, const std::string& name) {
        if (!j.is_object()) {
            Bad(name, "expected an object");
            return false;
        }
        // The nested reader gets the longer prefix and the same Problems, then walks the record's
        // own field list.
        Reader inner{j, name + ".", problems};
        VisitFields(record, inner);
        return true;
    }
};

// Gives nullopt only when the top value is no object; otherwise there is a state, however many
// fields fell back to defaults. The result is not range checked yet, so the callers run
// CheckLoaded on it.
std::optional<PlayerLocalData> FromValue(const nlohmann::json& value, Problems& problems) {
    if (!value.is_object()) return std::nullopt;
    PlayerLocalData data;
    Reader reader{value, "", problems};
    VisitFields(data, reader);
    return data;
}

// Values on the limits pass unreported. A level of 0 with a minimum of 1 becomes 1 and adds
// "currentLevel (out of range, set to 1)" to the problems.
template <class T>
void Clamp(T& value, T min, T max, std::vector<std::string>& problems, const char* name) {
    const T clamped = std::clamp(value, min, max);
    if (clamped != value) problems.push_back(fmt::format("{} (out of range, set to {})", name, clamped));
    value = clamped;
}

// Sums stop at the ends of the range instead of wrapping: a value from the file or a caller may sit next
// to them.
using engine::Mathf::SaturatingAdd;

// The level is widened before the multiplication, so the product is formed in 64 bits and cannot
// wrap as a 32-bit one could.
int64_t RequiredExperience(int32_t level) {
    return int64_t{level} * PlayerLocalData::EXPERIENCE_PER_LEVEL;
}

// A value that is no finite number cannot be written as one: the file would hold null there and be set
// aside at the next start. Such a change is refused with a log line and the stored value stays.
bool Finite(std::string_view field, std::initializer_list<float> values) {
    if (std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); })) return true;
    engine::Log::Warning(fmt::format("The player state keeps its {}: the new value is not a finite number.", field));
    return false;
}

// Stores `value` clamped into the vital's range and writes the file.
void SetVital(std::string_view field, float PlayerLocalData::*vital, float value) {
    // The test must come before the clamp: std::clamp compares, and since comparisons with NaN are
    // false it would hand NaN straight through. An infinite value is refused as well, not pulled
    // to the limit.
    if (!Finite(field, {value})) return;
    PlayerLocalData::Get().*vital = std::clamp(value, PlayerLocalData::VITAL_MIN, PlayerLocalData::VITAL_MAX);
    PlayerLocalData::Set();
}

// Entries without a scene name are skipped, and the first match wins. The result points into the
// vector, so adding an entry may invalidate it.
ScenePosition* FindPosition(std::vector<ScenePosition>& list, std::string_view sceneName) {
    for (auto& entry : list)
        if (entry.sceneName && *entry.sceneName == sceneName) return &entry;
    return nullptr;
}

void StorePosition(std::vector<ScenePosition>& list, std::string_view sceneName,
                   const engine::Vector3& position, const engine::Quaternion& rotation) {
    // All seven numbers are tested before the list is touched, so a refused placement neither
    // changes an entry nor leaves a half-filled new one. One bad component rejects position and
    // rotation together.
    if (!Finite(fmt::format("placement in '{}'", sceneName),
                {position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.w}))
        return;
    // One entry per scene: a known scene is overwritten, and only a new name makes the list grow.
    ScenePosition* entry = FindPosition(list, sceneName);
    if (!entry) {
        list.emplace_back();
        // The pointer is taken after the list has grown, since growing may move the entries.
        entry = &list.back();
        entry->sceneName = std::string(sceneName);
    }
    // The file keeps the rotation as three Euler angles; RotationIn builds the quaternion from
    // them again.
    const engine::Vector3 euler = engine::Quat::EulerAngles(rotation);
    entry->x = position.x, entry->y = position.y, entry->z = position.z;
    entry->rotX = euler.x, entry->rotY = euler.y, entry->rotZ = euler.z;
    PlayerLocalData::Set();
}

// An empty result means no placement was saved for the scene, which callers can tell apart from a
// saved position at the origin.
std::optional<engine::Vector3> PositionIn(std::vector<ScenePosition>& list, std::string_view sceneName) {
    if (const ScenePosition* entry = FindPosition(list, sceneName))
        return engine::Vector3(entry->x, entry->y, entry->z);
    return std::nullopt;
}

std::optional<engine::Quaternion> RotationIn(std::vector<ScenePosition>& list, std::string_view sceneName) {
    if (const ScenePosition* entry = FindPosition(list, sceneName))
        return engine::Quat::Euler(entry->rotX, entry->rotY, entry->rotZ);
    return std::nullopt;
}

// Returns the shared pointer itself rather than a copy of the record, so that whoever stores it
// refers to the same vehicle. Null entries are skipped, and an unknown id gives null.
std::shared_ptr<PlayerVehicle> OwnedWithId(const PlayerLocalData& data, int32_t id) {
    for (const auto& vehicle : data.playerVehicles)
        if (vehicle && vehicle->id == id) return vehicle;
    return nullptr;
}

// Changes one field of the held state and writes the file.
template <class F>
void Change(F&& change) {
    // Get comes first, so the change lands on the loaded state. The callable may set several
    // fields, and they then reach the file together in one write.
    change(PlayerLocalData::Get());
    PlayerLocalData::Set();
}

}  // namespace

// ---- core ----

PlayerLocalData& PlayerLocalData::Get() {
    // Once something is held the file is not read again, so edits made to it from outside go
    // unnoticed until Unload or Reset drops the state.
    if (State().playerLocalData) return *State().playerLocalData;
    SetSavePath();
    // The new state is stored before Set is called. Set falls back to Get while nothing is held,
    // so in the other order the two would call each other without end.
    auto fresh = [] {
        State().playerLocalData = std::make_unique<PlayerLocalData>();
        Set();
        return std::ref(*State().playerLocalData);
    };
    // Without a path the player gets a state in memory. The Set inside `fresh` returns without
    // writing and asks for the path once more.
    if (State().savePath.empty()) return fresh();

    // A missing file is a new player; a broken one is moved aside and logged by the reader.
    const std::optional<nlohmann::json> read = engine::AtomicFile::ReadJson(State().savePath);
    if (!read) return fresh();
    Problems problems;
    std::optional<PlayerLocalData> loaded = FromValue(*read, problems);
    if (!loaded) {
        // The file is valid JSON but no object, for example a list. It is moved away first because
        // `fresh` writes a new file to the same path.
        engine::AtomicFile::MoveAside(State().savePath, "the file does not hold a JSON object");
        return fresh();
    }
    // Range problems join the type problems here, before the test of `bad` below, so an
    // out-of-range level also causes the original file to be set aside.
    loaded->CheckLoaded(problems.bad);
    State().playerLocalData = std::make_unique<PlayerLocalData>(std::move(*loaded));
    if (!problems.bad.empty()) {
        // The next write would replace what could not be used: the original goes aside first.
        engine::AtomicFile::MoveAside(State().savePath, problems.Text());
        // The repaired state is already held at this point, so this writes it at once instead of
        // leaving no file until the next change.
        Set();
    } else if (!problems.missing.empty()) {
        // Missing fields alone do not rewrite the file; the next ordinary write adds them.
        engine::Log::Warning(fmt::format("'{}': {}.", State().savePath, problems.Text()));
    }
    return *State().playerLocalData;
}

void PlayerLocalData::Set() {
    // Loading is enough here. There is no change in memory to save, and Get does its own writing
    // when it starts a new state or repairs one.
    if (!State().playerLocalData) {
        Get();
        return;
    }
    // Asks for the path on each save, so a state begun without a file starts to be written as soon
    // as a path can be had.
    SetSavePath();
    if (State().savePath.empty()) return;
    // A failed write is logged by the writer; the state in memory stays as it is. Every setter rewrites
    // the file, so the write does not wait for the disk: a crash of the game still finds the old or the
    // new file whole.
    engine::AtomicFile::Write(State().savePath, State().playerLocalData->ToJson(), engine::Durability::Flushed);
}

// Replaces the whole state and writes it. The new state is held before Set runs, so the file is
// not read first; references and vehicle pointers obtained earlier no longer point to anything.
void PlayerLocalData::Set(PlayerLocalData playerLocalData) {
    State().playerLocalData = std::make_unique<PlayerLocalData>(std::move(playerLocalData));
    Set();
}

std::string PlayerLocalData::GetJson() {
    return Get().ToJson();
}

// The path is looked up once and then kept. A failure is logged and leaves it empty rather than
// reaching the caller as an exception, and the next call tries again.
void PlayerLocalData::SetSavePath() {
    if (!State().savePath.empty()) return;
    try {
        State().savePath = engine::PersistentData::PathFor(FILE_NAME).string();
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("The player state has no file: {}", e.what()));
    }
}

const std::string& PlayerLocalData::SavePath() {
    SetSavePath();
    return State().savePath;
}

// Wipes the preferences as well as the state file and drops the held state, but makes no new one:
// that happens at the next Get. If the file could not be deleted, that Get reads the old progress
// again.
void PlayerLocalData::Reset() {
    engine::Preferences::DeleteAll();
    engine::Preferences::Save();
    SetSavePath();
    // A file that does not exist is no error for std::filesystem::remove, so a reset before the
    // first save logs nothing.
    std::error_code ec;
    if (!State().savePath.empty()) std::filesystem::remove(State().savePath, ec);
    if (ec) engine::Log::Error(fmt::format("'{}' could not be deleted: {}.", State().savePath, ec.message()));
    State().playerLocalData.reset();
}

void PlayerLocalData::TryToDeletePrefs() {
    // Without settings there is no wipe version to apply: wiping on a guessed one could erase a player's
    // progress because a resource went missing.
    if (const GameSettingsSO* settings = GameSettingsSO::Instance();
        settings && Get().lastForceDeletePrefsVersion != settings->forceDeletePrefsVersion) {
        // Reset has to come before the version is stored, since it drops the state that would hold
        // it. With 3 saved and 4 in the settings, progress is wiped and 4 is stored; at the next
        // start both are 4 and nothing happens. Any difference triggers the wipe, a lower number
        // too.
        Reset();
        Get().lastForceDeletePrefsVersion = settings->forceDeletePrefsVersion;
    }
    // The version was changed in memory only, so this write is what prevents another wipe at the
    // next start.
    Set();
}

void PlayerLocalData::Unload() {
    // Without a runtime there is nothing loaded: the state goes with its runtime.
    if (PlayerState* state = engine::FindService<PlayerState>()) *state = PlayerState{};
}

// Builds the text for the file and the cloud copy from this object alone, without touching the
// held state. An indent of -1 puts everything on one line.
std::string PlayerLocalData::ToJson() const {
    FileJson out = FileJson::object();
    Writer writer{out};
    VisitFields(*this, writer);
    // Text that is not UTF-8 (a name typed on a broken keyboard layout) is kept with replacement
    // characters rather than losing the whole write.
    return out.dump(-1, ' ', false, FileJson::error_handler_t::replace);
}

// On failure `problem` says why. On success it is empty or lists the fields that fell back to
// defaults, so a caller must test the returned value, not the text, to know whether it worked. The
// held state is not changed.
std::optional<PlayerLocalData> PlayerLocalData::FromJson(std::string_view text, std::string& problem) {
    problem.clear();
    engine::JsonParse parsed = engine::ParseJson(text, engine::kPlayerFileDepth);
    if (!parsed) {
        problem = parsed.error;
        return std::nullopt;
    }
    Problems problems;
    std::optional<PlayerLocalData> data = FromValue(*parsed.value, problems);
    if (!data) {
        problem = "the text does not hold a JSON object";
        return std::nullopt;
    }
    // An object without a single field of the state is no player's progress: taking it would put a fresh
    // state over the player's.
    size_t fields = 0;
    // Counts the top-level fields by walking the same list the reader used, so the number stays
    // right when a field is added. For "{}" each of them is missing and the two counts agree.
    auto count = [&fields](const char*, const auto&) { ++fields; };
    VisitFields(*data, count);
    if (problems.missing.size() == fields) {
        problem = "the object holds none of the player state's fields";
        return std::nullopt;
    }
    data->CheckLoaded(problems.bad);
    if (!problems.Empty()) problem = problems.Text();
    return data;
}

// Puts a state that was just read into the ranges the rest of the code expects and reports each
// correction through `problems`.
void PlayerLocalData::CheckLoaded(std::vector<std::string>& problems) {
    Clamp(currentLevel, 1, MAX_LEVEL, problems, "currentLevel");
    Clamp(currentExperience, 0, MAX_EXPERIENCE, problems, "currentExperience");
    Clamp(levelUpTimes, 0, MAX_LEVEL, problems, "levelUpTimes");
    Clamp(thirst, VITAL_MIN, VITAL_MAX, problems, "thirst");
    Clamp(hunger, VITAL_MIN, VITAL_MAX, problems, "hunger");
    Clamp(energy, VITAL_MIN, VITAL_MAX, problems, "energy");
    // A fresh object supplies the defaults. An unusable capacity goes back to its default, not to
    // the nearest limit as the clamped fields above do.
    const PlayerLocalData defaults;
    if (backpackContainerCapacity < BACKPACK_CAPACITY_MIN ||
        backpackContainerCapacity > BACKPACK_CAPACITY_MAX) {
        problems.push_back(fmt::format("backpackContainerCapacity (out of range, set to {})",
                                       defaults.backpackContainerCapacity));
        backpackContainerCapacity = defaults.backpackContainerCapacity;
    }
    if (backpackWeight < 0) {
        problems.push_back(fmt::format("backpackWeight (negative, set to {})", defaults.backpackWeight));
        backpackWeight = defaults.backpackWeight;
    }
    // The file holds copies; in memory the owned record is the one record of that van.
    for (auto& given : givenPlayerVehicles)
        if (auto owned = given ? OwnedWithId(*this, given->id) : nullptr) given = owned;
    if (currentPlayerVehicle) {
        // A current vehicle must be an owned one. If vehicle 7 is current and owned, the pointer
        // moves from the copy to the owned record, so a later change to its level shows in both
        // places; if it is not owned, the selection becomes null.
        auto owned = OwnedWithId(*this, currentPlayerVehicle->id);
        if (!owned) problems.push_back("currentPlayerVehicle (not an owned vehicle, cleared)");
        currentPlayerVehicle = owned;
    }
}

// ---- cloud copy ----

void PlayerLocalData::SaveToCloud(std::function<void()> onSuccess, std::function<void()> onFail) {
    // The state as it is now: changes made while the service answers belong to the next save.
    const std::string json = GetJson();
    const int64_t playedSeconds = Get().sessionTimeSeconds;
    // The callback is copied into the lambda because the service may answer after this function
    // has returned. It may be empty, hence the test.
    auto fail = [onFail] {
        if (onFail) onFail();
    };
    engine::SavedGames::OpenWithAutomaticConflictResolution(
        CLOUD_SAVE_NAME, engine::DataSource::ReadCacheOrNetwork,
        engine::ConflictResolutionStrategy::UseLongestPlaytime,
        [=](engine::SavedGameRequestStatus status, const engine::SavedGameMetadata& game) {
            if (status != engine::SavedGameRequestStatus::Success) {
                engine::Log::Error("Failed to open saved game.");
                return fail();
            }
            engine::SavedGameMetadataUpdate update;
            update.description = "Saved at " + engine::DateTime::Now().ToString();
            // This is the figure UseLongestPlaytime goes by: when two copies conflict, the one
            // with the longer play time is kept. It was taken together with the JSON, so both
            // describe the same moment.
            update.totalTimePlayed = playedSeconds;
            // Opening alone saves nothing; the bytes are stored by this second request. Success is
            // therefore reported only from its answer, and a failure in either step ends in
            // `fail`.
            engine::SavedGames::CommitUpdate(
                game, update, std::vector<uint8_t>(json.begin(), json.end()),
                [=](engine::SavedGameRequestStatus committed, const engine::SavedGameMetadata&) {
                    engine::Log::Info(std::string("Save status: ") +
                                      engine::SavedGames::StatusName(committed));
                    if (committed != engine::SavedGameRequestStatus::Success) return fail();
                    if (onSuccess) onSuccess();
                });
        });
}

void PlayerLocalData::LoadFromCloud(std::function<void()> onSuccess, std::function<void()> onFail) {
    // Without an `accept` test, any copy that can be parsed replaces the held state.
    LoadFromCloud(std::move(onSuccess), std::move(onFail), nullptr);
}

// Opens the saved game, reads its bytes, parses and checks them, and only then asks `accept`.
// Every exit before Set leaves the local state and its file as they were and calls onFail when
// there is one.
void PlayerLocalData::LoadFromCloud(std::function<void()> onSuccess, std::function<void()> onFail,
                                    std::function<bool(const PlayerLocalData&)> accept) {
    auto fail = [onFail] {
        if (onFail) onFail();
    };
    engine::SavedGames::OpenWithAutomaticConflictResolution(
        CLOUD_SAVE_NAME, engine::DataSource::ReadCacheOrNetwork,
        engine::ConflictResolutionStrategy::UseLongestPlaytime,
        [=](engine::SavedGameRequestStatus status, const engine::SavedGameMetadata& game) {
            if (status != engine::SavedGameRequestStatus::Success) {
                engine::Log::Warning("Cloud save açılamadı. Local veriye geçiliyor...");
                return fail();
            }
            engine::SavedGames::ReadBinaryData(game, [=](engine::SavedGameRequestStatus read,
                                                         const std::vector<uint8_t>& bytes) {
                // A successful read can still bring no bytes, as for a game that was opened but
                // never saved to. That counts as having no copy, not as a broken one.
                if (read != engine::SavedGameRequestStatus::Success || bytes.empty()) {
                    engine::Log::Warning("Cloud'da veri bulunamadı veya veri boş. Local veriye geçiliyor...");
                    return fail();
                }
                std::string problem;
                std::optional<PlayerLocalData> loaded = FromJson(
                    std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), problem);
                // The copy is left as it is in the service: only the player's next save replaces it.
                if (!loaded) {
                    engine::Log::Warning(
                        fmt::format("Cloud data deserialize edilemedi. Local veriye geçiliyor... (the saved "
                                    "game '{}': {})",
                                    CLOUD_SAVE_NAME, problem));
                    return fail();
                }
                // A copy with some unusable fields is still taken, with defaults in their place;
                // the log names them.
                if (!problem.empty())
                    engine::Log::Warning(fmt::format("The cloud copy of the player state ('{}'): {}.",
                                                     CLOUD_SAVE_NAME, problem));
                // The callback sees the state after the range checks, exactly as it would be
                // stored, so it can compare it with the local one and turn it down.
                if (accept && !accept(*loaded)) return fail();
                // Replaces the whole local state and writes the local file. Pointers that callers
                // got from GetPlayerVehicle or GetVehicleRV before this are no longer valid.
                Set(std::move(*loaded));
                engine::Log::Info("Data loaded from cloud.");
                if (onSuccess) onSuccess();
            });
        });
}

// ---- accessors ----

std::string PlayerLocalData::GetPlayerName() {
    // An absent name and an empty one look the same to callers.
    return Get().playerName.value_or("");
}
void PlayerLocalData::SetPlayerName(std::string_view value) {
    Change([&](PlayerLocalData& d) { d.playerName = std::string(value); });
}
int32_t PlayerLocalData::GetCurrentLevel() {
    return Get().currentLevel;
}
void PlayerLocalData::SetCurrentLevel(int32_t value) {
    Change([&](PlayerLocalData& d) { d.currentLevel = value; });
}
int32_t PlayerLocalData::GetCurrentExperience() {
    return Get().currentExperience;
}
void PlayerLocalData::AddExperience(int32_t value) {
    Change([&](PlayerLocalData& d) {
        // The sum is formed in 64 bits, so a large gain on top of a large balance cannot wrap
        // before the levels are paid.
        int64_t experience = int64_t{d.currentExperience} + value;
        // Each level-up pays the requirement of the level being left; the last level keeps what it gains,
        // up to its own requirement.
        while (d.currentLevel > 0 && d.currentLevel < MAX_LEVEL &&
               experience >= RequiredExperience(d.currentLevel)) {
            // One gain can pay for several levels. With E for EXPERIENCE_PER_LEVEL, a player at
            // level 1 with no experience who gains 3E pays E, then 2E, and stands at level 3 with
            // 0 left, provided MAX_LEVEL allows it. The test for a level above 0 matters because
            // level 0 would cost nothing and a negative level would add experience.
            experience -= RequiredExperience(d.currentLevel);
            ++d.currentLevel;
            d.levelUpTimes = SaturatingAdd(d.levelUpTimes, 1);
        }
        // A negative gain stops at 0 and never takes a level back. The upper limit also makes the
        // cast to 32 bits lossless.
        d.currentExperience = static_cast<int32_t>(std::clamp<int64_t>(experience, 0, MAX_EXPERIENCE));
    });
}
int32_t PlayerLocalData::GetRequiredExperienceForNextLevel() {
    // Adding to 0 narrows the 64-bit requirement to int32_t and stops at the end of the range if
    // it does not fit.
    return SaturatingAdd(0, RequiredExperience(Get().currentLevel));
}
int32_t PlayerLocalData::GetLevelUpTimes() {
    return Get().levelUpTimes;
}
void PlayerLocalData::SetLevelUpTimes(int32_t value) {
    Change([&](PlayerLocalData& d) { d.levelUpTimes = value; });
}
int32_t PlayerLocalData::GetSelectedMap() {
    return Get().selectedMap;
}
void PlayerLocalData::SetSelectedMap(int32_t mapId) {
    // Changes memory only. The choice reaches the file with the next write that something else
    // causes; SetSelectedStage works the same way.
    Get().selectedMap = mapId;
}
int32_t PlayerLocalData::GetSelectedStage() {
    return Get().selectedStage;
}
void PlayerLocalData::SetSelectedStage(int32_t stageId) {
    Get().selectedStage = stageId;
}

void PlayerLocalData::SavePlayerPosition(std::string_view sceneName, const engine::Vector3& position,
                                         const engine::Quaternion& rotation) {
    // Player and vehicle placements are separate lists, so one scene can have an entry in each
    // without either replacing the other.
    StorePosition(Get().playerPositions, sceneName, position, rotation);
}
std::optional<engine::Vector3> PlayerLocalData::GetSavedPlayerPosition(std::string_view sceneName) {
    return PositionIn(Get().playerPositions, sceneName);
}
std::optional<engine::Quaternion> PlayerLocalData::GetSavedPlayerRotation(std::string_view sceneName) {
    return RotationIn(Get().playerPositions, sceneName);
}
void PlayerLocalData::SaveVehiclePosition(std::string_view sceneName, const engine::Vector3& position,
                                          const engine::Quaternion& rotation) {
    StorePosition(Get().vehiclePositions, sceneName, position, rotation);
}
std::optional<engine::Vector3> PlayerLocalData::GetSavedVehiclePosition(std::string_view sceneName) {
    return PositionIn(Get().vehiclePositions, sceneName);
}
std::optional<engine::Quaternion> PlayerLocalData::GetSavedVehicleRotation(std::string_view sceneName) {
    return RotationIn(Get().vehiclePositions, sceneName);
}

float PlayerLocalData::GetThirst() {
    return Get().thirst;
}
void PlayerLocalData::SetThirst(float value) {
    SetVital("thirst", &PlayerLocalData::thirst, value);
}
float PlayerLocalData::GetHunger() {
    return Get().hunger;
}
void PlayerLocalData::SetHunger(float value) {
    SetVital("hunger", &PlayerLocalData::hunger, value);
}
float PlayerLocalData::GetEnergy() {
    return Get().energy;
}
void PlayerLocalData::SetEnergy(float value) {
    SetVital("energy", &PlayerLocalData::energy, value);
}

int32_t PlayerLocalData::GetCurrentSessionTime() {
    return Get().sessionTimeSeconds;
}
void PlayerLocalData::SetCurrentSessionTime(int32_t value) {
    Change([&](PlayerLocalData& d) { d.sessionTimeSeconds = value; });
}
bool PlayerLocalData::GetFirstSession() {
    return Get().isFirstSession;
}
void PlayerLocalData::SetFirstSession(bool value) {
    Change([&](PlayerLocalData& d) { d.isFirstSession = value; });
}

// The pointer leads into the vector of the held state: AddAllVehicleRVs may move the entries, and
// changes made through it reach the file only with the next write.
PlayerLocalData::VehicleRV* PlayerLocalData::GetVehicleRV(int32_t vehicleId) {
    for (auto& entry : Get().vehicleRVs)
        if (entry.vehicleId == vehicleId) return &entry;
    return nullptr;
}
void PlayerLocalData::IncreaseVehicleRV(int32_t vehicleId) {
    VehicleRV* entry = GetVehicleRV(vehicleId);
    // An id without an entry is ignored and causes no write; AddAllVehicleRVs is what creates the
    // entries.
    if (!entry) return;
    entry->currentRV = SaturatingAdd(entry->currentRV, 1);
    Set();
}
void PlayerLocalData::AddAllVehicleRVs() {
    // Without a catalogue there is nothing to add; the loader has said so once.
    if (const DBSO* db = DBSO::Instance()) {
        // Only vehicles priced in RV get an entry, starting at 0 with the price as the
        // requirement: a price of 5 gives {id, 0, 5}. Those that already have one are skipped, so
        // calling this again keeps the progress and adds just the newcomers of the catalogue.
        for (const VehicleSO* vehicle : db->GetVehicleSOs())
            if (vehicle->priceType == VehicleSO::PriceType::RV && !GetVehicleRV(vehicle->id))
                Get().vehicleRVs.push_back({vehicle->id, 0, vehicle->price});
    }
    // One write after the loop covers all the entries added.
    Set();
}

const std::vector<std::shared_ptr<PlayerLocalData::PlayerVehicle>>& PlayerLocalData::GetPlayerVehicles() {
    return Get().playerVehicles;
}
const std::vector<std::shared_ptr<PlayerLocalData::PlayerVehicle>>&
PlayerLocalData::GetGivenPlayerVehicles() {
    return Get().givenPlayerVehicles;
}
int32_t PlayerLocalData::GetPlayerVehiclesCount() {
    return static_cast<int32_t>(Get().playerVehicles.size());
}
// Null for a vehicle the player does not own. The state keeps ownership, and a change made through
// the pointer needs a later Set to reach the file.
PlayerLocalData::PlayerVehicle* PlayerLocalData::GetPlayerVehicle(int32_t id) {
    return OwnedWithId(Get(), id).get();
}
bool PlayerLocalData::HasVehicle(int32_t id) {
    return GetPlayerVehicle(id) != nullptr;
}
void PlayerLocalData::AddPlayerVehicle(int32_t playerCarId) {
    // Keeps ids unique among the owned vehicles; a second purchase or gift of the same id changes
    // nothing and writes nothing.
    if (HasVehicle(playerCarId)) return;
    Change([&](PlayerLocalData& d) {
        auto vehicle = std::make_shared<PlayerVehicle>();
        vehicle->id = playerCarId;
        d.playerVehicles.push_back(vehicle);
        // Both lists get the same shared record, the arrangement CheckLoaded restores after a
        // load.
        d.givenPlayerVehicles.push_back(vehicle);
    });
}
PlayerLocalData::PlayerVehicle* PlayerLocalData::GetCurrentPlayerVehicle() {
    return Get().currentPlayerVehicle.get();
}
void PlayerLocalData::SetCurrentPlayerVehicle(int32_t playerCarId) {
    // An id that is not owned yields null, so it clears the selection instead of leaving the
    // previous vehicle current.
    Change([&](PlayerLocalData& d) { d.currentPlayerVehicle = OwnedWithId(d, playerCarId); });
}

int32_t PlayerLocalData::GetPlayCount() {
    return Get().playCount;
}
void PlayerLocalData::IncreasePlayCount() {
    Change([](PlayerLocalData& d) { d.playCount = SaturatingAdd(d.playCount, 1); });
}
int32_t PlayerLocalData::GetGivenSoftCurrency() {
    return Get().givenSoftCurrency;
}
void PlayerLocalData::GiveInitialCurrency() {
    // The flag is saved with the state, so the starting amounts are paid once per state and not
    // once per start.
    if (Get().initialCurrencyGiven) return;
    const GameSettingsSO& settings = GameSettingsSO::InstanceOrDefaults();
    // Amounts and flag change in one step and are written together, so no file can hold the
    // payment without the mark.
    Change([&](PlayerLocalData& d) {
        d.scAmount = SaturatingAdd(d.scAmount, settings.initialSC);
        d.hcAmount = SaturatingAdd(d.hcAmount, settings.initialHC);
        d.initialCurrencyGiven = true;
    });
}

int32_t PlayerLocalData::GetSoftCurrency() {
    return Get().scAmount;
}
void PlayerLocalData::AddSoftCurrency(int32_t value) {
    Change([&](PlayerLocalData& d) { d.scAmount = SaturatingAdd(d.scAmount, value); });
}
void PlayerLocalData::SubtractSoftCurrency(int32_t value) {
    // The amount is widened before the sign is turned, because the lowest int32_t has no positive
    // counterpart in 32 bits. The balance may fall below zero here; IsSoftCurrencyEnough is the
    // check for callers that must not overspend.
    Change([&](PlayerLocalData& d) { d.scAmount = SaturatingAdd(d.scAmount, -int64_t{value}); });
}
bool PlayerLocalData::IsSoftCurrencyEnough(int32_t value) {
    return Get().scAmount >= value;
}
int32_t PlayerLocalData::GetHardCurrency() {
    return Get().hcAmount;
}
void PlayerLocalData::AddHardCurrency(int32_t value) {
    Change([&](PlayerLocalData& d) { d.hcAmount = SaturatingAdd(d.hcAmount, value); });
}
void PlayerLocalData::SubtractHardCurrency(int32_t value) {
    Change([&](PlayerLocalData& d) { d.hcAmount = SaturatingAdd(d.hcAmount, -int64_t{value}); });
}
bool PlayerLocalData::IsHardCurrencyEnough(int32_t value) {
    return Get().hcAmount >= value;
}
int32_t PlayerLocalData::GetTrophy() {
    return Get().trophyAmount;
}
void PlayerLocalData::AddTrophy(int32_t value) {
    Change([&](PlayerLocalData& d) { d.trophyAmount = SaturatingAdd(d.trophyAmount, value); });
}
void PlayerLocalData::SubtractTrophy(int32_t value) {
    Change([&](PlayerLocalData& d) { d.trophyAmount = SaturatingAdd(d.trophyAmount, -int64_t{value}); });
}

int32_t PlayerLocalData::GetBackpackContainerCapacity() {
    return Get().backpackContainerCapacity;
}
void PlayerLocalData::SetBackpackContainerCapacity(int32_t value) {
    Change([&](PlayerLocalData& d) { d.backpackContainerCapacity = value; });
}
float PlayerLocalData::GetBackpackWeight() {
    return Get().backpackWeight;
}
void PlayerLocalData::SetBackpackWeight(float value) {
    if (!Finite("backpackWeight", {value})) return;
    Change([&](PlayerLocalData& d) { d.backpackWeight = value; });
}
bool PlayerLocalData::IsInventorySaved() {
    return Get().isInventorySaved;
}
// Returns "" both when nothing was saved and when empty text was saved; IsInventorySaved tells the
// two apart.
std::string PlayerLocalData::GetSavedInventoryJson() {
    return Get().savedInventoryJson.value_or("");
}
void PlayerLocalData::SaveInventoryJson(std::string_view json) {
    // The flag and the text are set in the same change, so a file that says an inventory was saved
    // also holds its text. The text is stored as one string and is not parsed here.
    Change([&](PlayerLocalData& d) {
        d.isInventorySaved = true;
        d.savedInventoryJson = std::string(json);
    });
}

float PlayerLocalData::GetMasterSound() {
    return Get().masterSound;
}
void PlayerLocalData::SetMasterSound(float value) {
    if (!Finite("masterSound", {value})) return;
    Change([&](PlayerLocalData& d) { d.masterSound = value; });
}
bool PlayerLocalData::GetSoundEffects() {
    return Get().soundEffects;
}
void PlayerLocalData::SetSoundEffects(bool value) {
    Change([&](PlayerLocalData& d) { d.soundEffects = value; });
}
bool PlayerLocalData::GetMusic() {
    return Get().music;
}
void PlayerLocalData::SetMusic(bool value) {
    Change([&](PlayerLocalData& d) { d.music = value; });
}
bool PlayerLocalData::GetVibration() {
    return Get().vibration;
}
void PlayerLocalData::SetVibration(bool value) {
    Change([&](PlayerLocalData& d) { d.vibration = value; });
}
int32_t PlayerLocalData::GetSelectedControl() {
    return Get().selectedControl;
}
void PlayerLocalData::SetSelectedControl(int32_t mode) {
    Change([&](PlayerLocalData& d) { d.selectedControl = mode; });
}
int32_t PlayerLocalData::GetSelectedTransmission() {
    return Get().selectedTransmission;
}
void PlayerLocalData::SetSelectedTransmission(int32_t mode) {
    Change([&](PlayerLocalData& d) { d.selectedTransmission = mode; });
}
int32_t PlayerLocalData::GetGraphicsQuality() {
    return Get().graphicsQuality;
}
void PlayerLocalData::SetGraphicsQuality(int32_t quality) {
    Change([&](PlayerLocalData& d) { d.graphicsQuality = quality; });
}
// Goes through the ordinary setters, so each line writes the file once. The transmission, the
// language and everything else not named here keep their values.
void PlayerLocalData::SetDefaultSettings() {
    SetMasterSound(0.7f);
    SetSoundEffects(true);
    SetMusic(true);
    SetVibration(true);
    SetSelectedControl(0);
    SetGraphicsQuality(1);
}

std::string PlayerLocalData::GetSelectedLanguage() {
    return Get().selectedLanguage.value_or("");
}
void PlayerLocalData::SetSelectedLanguage(std::string_view language) {
    Change([&](PlayerLocalData& d) { d.selectedLanguage = std::string(language); });
}
bool PlayerLocalData::GetFirstLanguageSelected() {
    return Get().firstLanguageSelected;
}
void PlayerLocalData::SetFirstLanguageSelected(bool firstLanguageSelected) {
    Change([&](PlayerLocalData& d) { d.firstLanguageSelected = firstLanguageSelected; });
}

PlayerLocalData::TutorialChapter PlayerLocalData::GetCurrentTutorialChapter() {
    return Get().currentTutorialChapter;
}
void PlayerLocalData::SetTutorialChapter(TutorialChapter tutorialChapter) {
    Change([&](PlayerLocalData& d) { d.currentTutorialChapter = tutorialChapter; });
}
// Only the chapter goes back; the completion flags and the seen dots stay as they are.
void PlayerLocalData::ResetTutorial() {
    SetTutorialChapter(TutorialChapter::None);
}
bool PlayerLocalData::IsTutorialDotsSeen() {
    return Get().isTutorialDotsSeen;
}
void PlayerLocalData::SeeTutorialDots(bool value) {
    Change([&](PlayerLocalData& d) { d.isTutorialDotsSeen = value; });
}
bool PlayerLocalData::IsTutorialCompleted() {
    return Get().isTutorialCompleted;
}
void PlayerLocalData::CompleteTutorial() {
    Change([](PlayerLocalData& d) { d.isTutorialCompleted = true; });
}
bool PlayerLocalData::IsGameTutorialCompleted() {
    return Get().isGameTutorialCompleted;
}
void PlayerLocalData::CompleteGameTutorial() {
    Change([](PlayerLocalData& d) { d.isGameTutorialCompleted = true; });
}

bool PlayerLocalData::GetAvailableForAds() {
    return Get().availableForAds;
}
void PlayerLocalData::SetAvailableForAds(bool value) {
    Change([&](PlayerLocalData& d) { d.availableForAds = value; });
}
bool PlayerLocalData::GetAvailableForOutOfFuelAds() {
    return Get().availableForOutOfFuelAds;
}
void PlayerLocalData::SetAvailableForOutOfFuelAds(bool value) {
    Change([&](PlayerLocalData& d) { d.availableForOutOfFuelAds = value; });
}

void PlayerLocalData::SkipRate() {
    // The count stops at the largest int32_t instead of turning negative.
    Change([](PlayerLocalData& d) { d.skipRateCount = SaturatingAdd(d.skipRateCount, 1); });
}
int32_t PlayerLocalData::GetSkipRateCount() {
    return Get().skipRateCount;
}
bool PlayerLocalData::GetRated() {
    return Get().rated;
}
void PlayerLocalData::SetRated(bool value) {
    Change([&](PlayerLocalData& d) { d.rated = value; });
}

// Unlike Reset, this keeps the file, the preferences and the fields not named below, such as the
// sound settings and the language. The assignments share one Change, so they reach the file in a
// single write.
void PlayerLocalData::ResetPlayer() {
    const GameSettingsSO& settings = GameSettingsSO::InstanceOrDefaults();
    Change([&](PlayerLocalData& d) {
        d.currentLevel = 1;
        d.currentExperience = 0;
        d.playCount = 0;
        d.trophyAmount = 0;
        d.givenSoftCurrency = 0;
        // The starting amounts are paid here and marked paid, so a GiveInitialCurrency after the reset
        // cannot pay them a second time.
        d.scAmount = settings.initialSC;
        d.hcAmount = settings.initialHC;
        d.initialCurrencyGiven = true;
        d.playerVehicles.clear();
    });
}
