#include "engine/Services/SavedGames.h"

#include <cstdlib>
#include <ctime>
#include <deque>
#include <limits>
#include <map>
#include <optional>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Files/AtomicFile.h"
#include "engine/Files/JsonText.h"
#include "engine/Services/LaterCalls.h"

namespace engine {
namespace {

constexpr size_t MAX_NAME_LENGTH = 100;

// The stand-in's account, its folder and its answers still to come belong to one runtime: a new
// runtime starts signed out with nothing pending.
struct State {
    std::filesystem::path folderSetting;
    bool signedIn = false;
    bool canSignIn = true;
    std::string userName = "Player";
    std::map<SavedGameOperation, std::deque<SavedGameRequestStatus>> failures;
    // The runtime owns this state, so it outlives it.
    Runtime& runtime = Runtime::Current();
    LaterCalls pending;
};

State& S() { return Service<State>(); }

const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// Queues work for a later frame of the current runtime. Without a runtime there is no later frame,
// so the caller's failure runs at once instead of never.
void Later(std::function<void()> answer, std::function<void()> withoutRuntime) {
    if (!Runtime::TryCurrent()) {
        Log::Error("The saved-games service needs a running game loop; the request failed.");
        withoutRuntime();
        return;
    }
    State& s = S();
    Runtime& runtime = s.runtime;
    const uint64_t asked = runtime.GetClock().frameCount;
    s.pending.Add([&runtime, asked] { return runtime.GetClock().frameCount > asked; }, std::move(answer));
}

std::optional<SavedGameRequestStatus> TakeFailure(SavedGameOperation operation) {
    auto& queue = S().failures[operation];
    if (queue.empty()) return std::nullopt;
    const SavedGameRequestStatus status = queue.front();
    queue.pop_front();
    return status;
}

bool ValidName(std::string_view name) {
    if (name.empty() || name.size() > MAX_NAME_LENGTH || name.front() == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

std::filesystem::path DataPath(const std::string& name) {
    return SavedGames::Folder() / (name + ".data");
}
std::filesystem::path MetaPath(const std::string& name) {
    return SavedGames::Folder() / (name + ".meta.json");
}

SavedGameMetadata LoadMetadata(const std::string& name) {
    SavedGameMetadata meta;
    meta.name = name;
    meta.isOpen = true;
    // A broken header is moved aside and logged by the reader; the game opens as never committed.
    const std::filesystem::path path = MetaPath(name);
    const std::optional<nlohmann::json> read = AtomicFile::ReadJsonObject(path);
    if (!read) return meta;
    // A commit writes every member. One missing or unusable keeps its default alone; the header stays as it
    // is until the next commit.
    std::vector<std::string> unusable;
    auto member = [&](const char* key) -> const nlohmann::json* {
        const auto it = read->find(key);
        if (it != read->end()) return &*it;
        unusable.push_back(fmt::format("{} (missing)", key));
        return nullptr;
    };
    auto refuse = [&](const char* key, const nlohmann::json& value) {
        unusable.push_back(fmt::format("{} ({})", key, JsonPreview(value, 40)));
    };
    if (const nlohmann::json* description = member("description")) {
        if (description->is_string())
            meta.description = description->get<std::string>();
        else
            refuse("description", *description);
    }
    for (auto [key, field] : {std::pair{"totalTimePlayed", &meta.totalTimePlayed},
                              std::pair{"lastModified", &meta.lastModified}}) {
        const nlohmann::json* value = member(key);
        if (!value) continue;
        if (const auto seconds = JsonWhole(*value, 0, std::numeric_limits<int64_t>::max()))
            *field = *seconds;
        else
            refuse(key, *value);
    }
    if (!unusable.empty())
        Log::Warning(fmt::format("'{}': members that could not be used keep their defaults: {}.", path.string(),
                                 fmt::join(unusable, ", ")));
    return meta;
}

// Rejections every request shares: signed out, or a name the folder cannot hold.
std::optional<SavedGameRequestStatus> Refusal(std::string_view name) {
    if (!S().signedIn) return SavedGameRequestStatus::AuthenticationError;
    if (!ValidName(name)) {
        Log::Error(fmt::format("'{}' cannot name a saved game.", name));
        return SavedGameRequestStatus::BadInputError;
    }
    return std::nullopt;
}

}  // namespace

std::filesystem::path SavedGames::Folder() {
    if (const char* dir = NonEmptyEnv("CLOUD_SAVE_DIR")) return dir;
    if (!S().folderSetting.empty()) return S().folderSetting;
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "camper-cloud";
    const char* home = NonEmptyEnv("HOME");
    return std::filesystem::path(home ? home : "/tmp") / ".local" / "share" / "camper-cloud";
}

void SavedGames::SetFolder(const std::filesystem::path& folder) {
    S().folderSetting = folder;
}

bool SavedGames::IsSignedIn() {
    return S().signedIn;
}

void SavedGames::SignIn(SignInCallback callback) {
    auto answer = [callback = std::move(callback)](bool ok) {
        if (callback) callback(ok);
    };
    Later(
        [answer] {
            State& s = S();
            s.signedIn = s.canSignIn;
            answer(s.signedIn);
        },
        [answer] { answer(false); });
}

void SavedGames::SignOut() {
    S().signedIn = false;
}

std::string SavedGames::UserName() {
    return S().signedIn ? S().userName : std::string();
}

void SavedGames::OpenWithAutomaticConflictResolution(std::string_view name, DataSource,
                                                     ConflictResolutionStrategy, OpenCallback callback) {
    auto answer = [callback = std::move(callback), name = std::string(name)](SavedGameRequestStatus status) {
        SavedGameMetadata meta;
        meta.name = name;
        if (status == SavedGameRequestStatus::Success) meta = LoadMetadata(name);
        if (callback) callback(status, meta);
    };
    Later(
        [answer, name = std::string(name)] {
            if (auto refused = Refusal(name)) return answer(*refused);
            answer(TakeFailure(SavedGameOperation::Open).value_or(SavedGameRequestStatus::Success));
        },
        [answer] { answer(SavedGameRequestStatus::InternalError); });
}

void SavedGames::ReadBinaryData(const SavedGameMetadata& game, ReadCallback callback) {
    auto answer = [callback = std::move(callback)](SavedGameRequestStatus status,
                                                   const std::vector<uint8_t>& data) {
        if (callback) callback(status, data);
    };
    Later(
        [answer, game] {
            if (auto refused = Refusal(game.name)) return answer(*refused, {});
            if (!game.isOpen) return answer(SavedGameRequestStatus::BadInputError, {});
            if (auto failure = TakeFailure(SavedGameOperation::Read)) return answer(*failure, {});
            const ReadResult read = AtomicFile::Read(DataPath(game.name));
            if (read.status == ReadStatus::Unreadable) {
                Log::Error(fmt::format("The saved game '{}' cannot be read: {}.", game.name, read.error));
                return answer(SavedGameRequestStatus::InternalError, {});
            }
            answer(SavedGameRequestStatus::Success,
                   std::vector<uint8_t>(read.contents.begin(), read.contents.end()));
        },
        [answer] { answer(SavedGameRequestStatus::InternalError, {}); });
}

void SavedGames::CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                              std::vector<uint8_t> data, CommitCallback callback) {
    auto answer = [callback = std::move(callback)](SavedGameRequestStatus status,
                                                   const SavedGameMetadata& meta) {
        if (callback) callback(status, meta);
    };
    Later(
        [answer, game, update, data = std::move(data)] {
            if (auto refused = Refusal(game.name)) return answer(*refused, game);
            if (!game.isOpen) return answer(SavedGameRequestStatus::BadInputError, game);
            if (auto failure = TakeFailure(SavedGameOperation::Commit)) return answer(*failure, game);
            SavedGameMetadata meta = game;
            meta.description = update.description;
            meta.totalTimePlayed = update.totalTimePlayed;
            meta.lastModified = static_cast<int64_t>(std::time(nullptr));
            const nlohmann::json header = {{"description", meta.description},
                                           {"totalTimePlayed", meta.totalTimePlayed},
                                           {"lastModified", meta.lastModified}};
            const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
            // The data goes first: a header without its data would claim a copy that is not there.
            if (!AtomicFile::Write(DataPath(game.name), bytes) ||
                !AtomicFile::Write(MetaPath(game.name),
                                   header.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)))
                return answer(SavedGameRequestStatus::InternalError, game);
            answer(SavedGameRequestStatus::Success, meta);
        },
        [answer, game] { answer(SavedGameRequestStatus::InternalError, game); });
}

const char* SavedGames::StatusName(SavedGameRequestStatus status) {
    switch (status) {
        case SavedGameRequestStatus::Success:
            return "Success";
        case SavedGameRequestStatus::TimeoutError:
            return "TimeoutError";
        case SavedGameRequestStatus::InternalError:
            return "InternalError";
        case SavedGameRequestStatus::AuthenticationError:
            return "AuthenticationError";
        case SavedGameRequestStatus::BadInputError:
            return "BadInputError";
    }
    return "Unknown";
}

void SavedGames::FailNext(SavedGameOperation operation, SavedGameRequestStatus status) {
    S().failures[operation].push_back(status);
}

void SavedGames::SetAccount(bool canSignIn, std::string userName) {
    S().canSignIn = canSignIn;
    S().userName = std::move(userName);
}

void SavedGames::ResetStandIn() {
    // Without a runtime there is nothing to reset: the next one starts from the defaults.
    State* found = FindService<State>();
    if (!found) return;
    State& s = *found;
    s.folderSetting.clear();
    s.signedIn = false;
    s.canSignIn = true;
    s.userName = "Player";
    s.failures.clear();
    s.pending.Clear();
}

size_t SavedGames::PendingCount() {
    const State* state = FindService<State>();
    return state ? state->pending.Count() : 0;
}

}  // namespace engine
