/*
 * Answers sign-in and saved-game requests out of a local folder and an in-memory State. A request
 * wraps the caller's callback so that an empty one is harmless, then hands Later the work for a
 * coming frame and the failure to give when there is no runtime. Queued open, read and commit work
 * checks the sign-in and the name, then any failure queued for that operation, and only then
 * touches the files. Settings, account, queued failures and waiting work all live in the State,
 * which the work looks up again when it runs. Callers sign in first, then open a game, and pass
 * the metadata from that open to reads and commits.
 */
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
#include "engine/Services/StandInAnswer.h"

namespace engine {
namespace {

// Counts bytes, which equal characters here because ValidName lets only ASCII through. The longest
// suffix, ".meta.json", adds 10, so a file name reaches at most 110.
constexpr size_t MAX_NAME_LENGTH = 100;

// The stand-in's account, its folder and its answers still to come belong to one runtime: a new
// runtime starts signed out with nothing pending.
struct State {
    std::filesystem::path folderSetting;
    bool signedIn = false;
    bool canSignIn = true;
    std::string userName = "Player";
    // AnswerSignIn reads this when the sign-in is asked; the account and the chosen status are
    // read when it is answered.
    bool activated = false;
    bool debugLog = false;
    SignInStatus silentSetting = SignInStatus::Success;
    SignInStatus interactiveSetting = SignInStatus::Success;
    std::optional<SignInStatus> silentOverride;
    std::optional<SignInStatus> interactiveOverride;
    // One first-in, first-out queue per operation, filled by FailNext and emptied by TakeFailure.
    std::map<SavedGameOperation, std::deque<SavedGameRequestStatus>> failures;
    // Its constructor registers a frame system with the current runtime, so making the State is
    // what lets answers be delivered.
    LaterCalls pending;
};

// Code that may run with no runtime checks before it calls this: Later through HasGameLoop,
// AnswerSignIn through TryCurrent. ResetStandIn and PendingCount use FindService instead.
State& S() { return Service<State>(); }

// A variable that is set but empty counts as unset, so Folder moves on to its next choice. The
// pointer belongs to the environment and must not be kept across a change to it.
const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// Queues work for a later frame of the current runtime. Without a runtime there is no later frame,
// so the caller's failure runs at once instead of never.
void Later(std::function<void()> answer, std::function<void()> withoutRuntime) {
    // On this path the callback runs inside the caller's own request, before that request returns.
    if (!HasGameLoop("saved-games")) return withoutRuntime();
    // Work asked for in frame 10 is due once the frame count passes 10, so in frame 11. A request
    // made by a callback in frame 11 waits for frame 12.
    S().pending.AddNextFrame(std::move(answer));
}

// What CAMPER_SIGN_IN names: one status for both kinds, or each kind by name.
struct SignInAnswers {
    std::optional<SignInStatus> silent;
    std::optional<SignInStatus> interactive;
};

// Strips spaces only, not tabs. The result points into the same characters, so it must not outlive
// them.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// Text without '=' is one status for both kinds; otherwise it is a comma-separated list of
// kind=status parts. "silent=Canceled, interactive=Success" is cut at the comma, and trimming
// removes the space before "interactive". A kind given twice keeps its last status.
bool ParseSignInAnswers(std::string_view text, SignInAnswers& answers) {
    SignInStatus both{};
    if (text.find('=') == std::string_view::npos) {
        if (!SavedGames::ParseSignInStatus(Trimmed(text), both)) return false;
        answers = {both, both};
        return true;
    }
    // Filled apart from `answers`, so text that turns out bad in its second part leaves the
    // caller's value untouched.
    SignInAnswers parsed;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        // With no comma left, the count is npos and substr takes all the rest, so the last part
        // needs no case of its own.
        const std::string_view part = text.substr(0, comma);
        // A trailing comma leaves empty text, which ends the loop and is accepted; an empty part
        // before a comma has no '=' and is refused below.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        const size_t equals = part.find('=');
        if (equals == std::string_view::npos) return false;
        const std::string_view kind = Trimmed(part.substr(0, equals));
        SignInStatus status{};
        if (!SavedGames::ParseSignInStatus(Trimmed(part.substr(equals + 1)), status)) return false;
        if (kind == "silent")
            parsed.silent = status;
        else if (kind == "interactive")
            parsed.interactive = status;
        else
            return false;
    }
    answers = parsed;
    return true;
}

// Runs when the answer is due, so an override or setting changed while the request waits still
// counts.
SignInStatus SignInAnswer(const State& s, bool interactive) {
    const std::optional<SignInAnswers> environment = AnswerFromEnvironment<SignInAnswers>(
        "CAMPER_SIGN_IN", ParseSignInAnswers,
        "Success, Canceled, InternalError or silent=<status>,interactive=<status>");
    if (interactive)
        return StandInAnswer(s.interactiveOverride, environment ? environment->interactive : std::nullopt,
                             s.interactiveSetting);
    return StandInAnswer(s.silentOverride, environment ? environment->silent : std::nullopt, s.silentSetting);
}

// Authenticate followed by Activate in the same frame still answers InternalError, because
// `activated` is captured at the call.
void AnswerSignIn(bool interactive, SavedGames::AuthenticateCallback callback) {
    auto answer = [callback = std::move(callback)](SignInStatus status) {
        if (callback) callback(status);
    };
    // The platform must be up when it is asked, not only by the time it answers.
    const bool activated = Runtime::TryCurrent() && S().activated;
    Later(
        [answer, activated, interactive] {
            State& s = S();
            const SignInStatus status =
                activated && s.canSignIn ? SignInAnswer(s, interactive) : SignInStatus::InternalError;
            // A failed attempt also signs out an account that was signed in. The flag is set
            // before the callback runs, so the callback already sees the new state.
            s.signedIn = status == SignInStatus::Success;
            answer(status);
        },
        [answer] { answer(SignInStatus::InternalError); });
}

// Takes the oldest queued status and uses it up: after two FailNext calls for Open, the next two
// opens that pass Refusal get those statuses and the third goes through.
std::optional<SavedGameRequestStatus> TakeFailure(SavedGameOperation operation) {
    auto& queue = S().failures[operation];
    if (queue.empty()) return std::nullopt;
    const SavedGameRequestStatus status = queue.front();
    queue.pop_front();
    return status;
}

// Letting no separator through and no leading '.' rules out "../x" and "..", while "slot.1"
// passes. The explicit ranges do not depend on the locale and are well defined for negative chars,
// which isalnum is not.
bool ValidName(std::string_view name) {
    if (name.empty() || name.size() > MAX_NAME_LENGTH || name.front() == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// The suffix is appended, not swapped in as an extension, so "slot.1" becomes "slot.1.data". The
// name must have passed ValidName. The folder is worked out at each call, so a folder change
// between an open and a read sends the read to the new place.
std::filesystem::path DataPath(const std::string& name) {
    return SavedGames::Folder() / (name + ".data");
}
std::filesystem::path MetaPath(const std::string& name) {
    return SavedGames::Folder() / (name + ".meta.json");
}

// Gives metadata marked open even when there is no header, which is how a new game opens. No
// saved-game file is created here; the first commit writes them.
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
    // The pointer reaches into `read`, so it is good only while this function runs. A missing key
    // is noted for the warning at the end.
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
    // Each key is paired with the field it fills, so both numbers pass the same check. A negative
    // value is refused and its field stays 0.
    for (auto [key, field] : {std::pair{"totalTimePlayed", &meta.totalTimePlayed},
                              std::pair{"lastModified", &meta.lastModified}}) {
        const nlohmann::json* value = member(key);
        if (!value) continue;
        if (const auto seconds = JsonWhole(*value, 0, std::numeric_limits<int64_t>::max()))
            *field = *seconds;
        else
            refuse(key, *value);
    }
    // One warning covers the whole header, with entries such as "description (missing),
    // lastModified (-5)".
    if (!unusable.empty())
        Log::Warning(fmt::format("'{}': members that could not be used keep their defaults: {}.", path.string(),
                                 fmt::join(unusable, ", ")));
    return meta;
}

// Rejections every request shares: signed out, or a name the folder cannot hold.
std::optional<SavedGameRequestStatus> Refusal(std::string_view name) {
    // Sign-in is checked first, so a bad name while signed out answers AuthenticationError and is
    // not logged. Requests call this before TakeFailure, so a refused request leaves the queued
    // failure for the next one.
    if (!S().signedIn) return SavedGameRequestStatus::AuthenticationError;
    if (!ValidName(name)) {
        Log::Error(fmt::format("'{}' cannot name a saved game.", name));
        return SavedGameRequestStatus::BadInputError;
    }
    return std::nullopt;
}

}  // namespace

std::filesystem::path SavedGames::Folder() {
    // Returns before the State is needed. The environment is read at every call.
    if (const char* dir = NonEmptyEnv("CLOUD_SAVE_DIR")) return dir;
    if (!S().folderSetting.empty()) return S().folderSetting;
    // A relative XDG_DATA_HOME is ignored, since it would make the folder depend on the working
    // directory.
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "camper-cloud";
    const char* home = NonEmptyEnv("HOME");
    return std::filesystem::path(home ? home : "/tmp") / ".local" / "share" / "camper-cloud";
}

// Requests already waiting use the new folder too, because they build their paths when they run.
void SavedGames::SetFolder(const std::filesystem::path& folder) {
    S().folderSetting = folder;
}

void SavedGames::Activate() { S().activated = true; }
bool SavedGames::IsActivated() { return S().activated; }
void SavedGames::SetDebugLogEnabled(bool enabled) { S().debugLog = enabled; }
bool SavedGames::IsDebugLogEnabled() { return S().debugLog; }

void SavedGames::Authenticate(AuthenticateCallback callback) { AnswerSignIn(false, std::move(callback)); }
void SavedGames::ManuallyAuthenticate(AuthenticateCallback callback) {
    AnswerSignIn(true, std::move(callback));
}

bool SavedGames::IsSignedIn() {
    return S().signedIn;
}

// Looks only at whether the account can sign in, read when the answer is due; activation and the
// answers set for Authenticate play no part.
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

// Takes effect at once. Opens, reads and commits still waiting will answer AuthenticationError,
// unless a sign-in that is also waiting succeeds before them.
void SavedGames::SignOut() {
    S().signedIn = false;
}

std::string SavedGames::UserName() {
    return S().signedIn ? S().userName : std::string();
}

void SavedGames::OpenWithAutomaticConflictResolution(std::string_view name, DataSource,
                                                     ConflictResolutionStrategy, OpenCallback callback) {
    // The name is copied because the caller's view may be gone by the frame that answers. Any
    // status but Success hands back metadata with only the name set and isOpen false, which reads
    // and commits refuse.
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

// Works on a copy of the metadata taken at the call. Metadata that did not come from a successful
// open answers BadInputError and leaves a queued Read failure in place.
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
            // Only an unreadable file is an error; a game with no commit yet answers Success with
            // no bytes.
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
            // Keeps the name and isOpen, so the metadata handed to the callback can serve the next
            // commit without another open. The caller's own copy is not updated.
            SavedGameMetadata meta = game;
            meta.description = update.description;
            meta.totalTimePlayed = update.totalTimePlayed;
            meta.lastModified = static_cast<int64_t>(std::time(nullptr));
            // The description may hold text that is not UTF-8, on which a plain dump would throw.
            // The replace handler below writes replacement characters to the file, while the
            // metadata handed back keeps the text as given.
            const nlohmann::json header = {{"description", meta.description},
                                           {"totalTimePlayed", meta.totalTimePlayed},
                                           {"lastModified", meta.lastModified}};
            // A view over the bytes without a copy; `data` is held by this lambda and so outlives
            // both writes.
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
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "Unknown";
}

void SavedGames::FailNext(SavedGameOperation operation, SavedGameRequestStatus status) {
    S().failures[operation].push_back(status);
}

// Does not sign out an account already signed in, whose UserName changes at once. Sign-ins still
// waiting follow the new `canSignIn`.
void SavedGames::SetAccount(bool canSignIn, std::string userName) {
    S().canSignIn = canSignIn;
    S().userName = std::move(userName);
}

void SavedGames::SetSignInAnswers(SignInStatus silent, SignInStatus interactive) {
    S().silentSetting = silent;
    S().interactiveSetting = interactive;
}

// Replaces both overrides at each call, so setting one kind and passing nullopt for the other
// clears the other's earlier override.
void SavedGames::OverrideSignInAnswers(std::optional<SignInStatus> silent,
                                       std::optional<SignInStatus> interactive) {
    S().silentOverride = silent;
    S().interactiveOverride = interactive;
}

// The names come from SignInStatusName, so the two stay in step; a new status must also be added
// to the list here.
bool SavedGames::ParseSignInStatus(std::string_view text, SignInStatus& status) {
    return ParseByName(text, {SignInStatus::Success, SignInStatus::Canceled, SignInStatus::InternalError},
                       SignInStatusName, status);
}

const char* SavedGames::SignInStatusName(SignInStatus status) {
    switch (status) {
        case SignInStatus::Success: return "Success";
        case SignInStatus::Canceled: return "Canceled";
        case SignInStatus::InternalError: return "InternalError";
    }
    return "Unknown";
}

void SavedGames::ResetStandIn() {
    // Without a runtime there is nothing to reset: the next one starts from the defaults.
    State* found = FindService<State>();
    if (!found) return;
    State& s = *found;
    // The members are reset one by one because LaterCalls cannot be assigned, which rules out
    // assigning a fresh State. A field added to State needs its own line here.
    s.folderSetting.clear();
    s.signedIn = false;
    s.canSignIn = true;
    s.userName = "Player";
    s.activated = false;
    s.debugLog = false;
    s.silentSetting = s.interactiveSetting = SignInStatus::Success;
    s.silentOverride.reset();
    s.interactiveOverride.reset();
    s.failures.clear();
    // Drops the waiting work but leaves the frame system registered. Called from within an answer,
    // it does not stop others due in the same frame, which Deliver has already taken out.
    s.pending.Clear();
}

// An answer being delivered is no longer counted, so a callback does not see its own request here.
size_t SavedGames::PendingCount() {
    const State* state = FindService<State>();
    return state ? state->pending.Count() : 0;
}

}  // namespace engine
