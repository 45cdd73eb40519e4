#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class SavedGameRequestStatus {
    Success,
    TimeoutError,
    InternalError,
    AuthenticationError,
    BadInputError
};

// Where an open may take its data from; the local stand-in has only one copy, so both read the same.
enum class DataSource { ReadCacheOrNetwork, ReadNetworkOnly };
// Which copy an open keeps when the service holds two that disagree.
enum class ConflictResolutionStrategy { UseLongestPlaytime };

enum class SavedGameOperation { Open, Read, Commit };

// The platform's sign-in answer; Success is 0, every other status is a failure.
enum class SignInStatus { Success = 0, Canceled = 1, InternalError = 2 };

// What the service knows of one saved game. Reads and commits need the metadata of a successful open.
struct SavedGameMetadata {
    std::string name;
    std::string description;
    // Seconds of play the copy stands for; conflicts keep the longest.
    int64_t totalTimePlayed = 0;
    // Seconds since the epoch of the last commit; 0 for a game never committed.
    int64_t lastModified = 0;
    bool isOpen = false;
};

struct SavedGameMetadataUpdate {
    std::string description;
    int64_t totalTimePlayed = 0;
};

// The platform's sign-in and saved-games service. Every answer comes on the main thread, from a frame
// system of the current runtime, one frame or more after the call, as the real service answers from
// the network; requests still waiting when the runtime goes are dropped unanswered.
//
// This machine's stand-in keeps each saved game as two files in a folder of its own, never the
// persistent data folder: "<name>.data" (the bytes) and "<name>.meta.json" (description, play time). A
// broken header is moved aside and the game opens as never committed; a member of it that cannot be used
// keeps its default alone (logged, naming the file).
// CLOUD_SAVE_DIR overrides the folder (tests), then the folder set with SetFolder, otherwise
// $XDG_DATA_HOME/camper-cloud or ~/.local/share/camper-cloud. A name is 1 to 100 letters, digits, '-',
// '_' or '.', not starting with '.', so it can never leave the folder. Main thread only.
class SavedGames {
public:
    using SignInCallback = std::function<void(bool signedIn)>;
    using AuthenticateCallback = std::function<void(SignInStatus)>;
    using OpenCallback = std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)>;
    using ReadCallback = std::function<void(SavedGameRequestStatus, const std::vector<uint8_t>&)>;
    using CommitCallback = std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)>;

    static std::filesystem::path Folder();
    // An empty path goes back to the default.
    static void SetFolder(const std::filesystem::path& folder);

    // The platform services come up; recorded. Sign-ins asked before it answer InternalError.
    static void Activate();
    static bool IsActivated();
    // Recorded only.
    static void SetDebugLogEnabled(bool enabled);
    static bool IsDebugLogEnabled();

    // Silent sign-in (no dialog) and interactive sign-in (the player's dialog). Success signs the account
    // in; a failure leaves the player signed out. Each answers its own stand-in answer (see
    // SetSignInAnswers), or InternalError when asked before Activate or when the account cannot sign in.
    static void Authenticate(AuthenticateCallback callback);
    static void ManuallyAuthenticate(AuthenticateCallback callback);

    static bool IsSignedIn();
    static void SignIn(SignInCallback callback);
    static void SignOut();
    // The signed-in player's name; empty while signed out.
    static std::string UserName();

    // Opens the saved game, making it when it does not exist yet. Not signed in: AuthenticationError;
    // a bad name: BadInputError.
    static void OpenWithAutomaticConflictResolution(std::string_view name, DataSource source,
                                                    ConflictResolutionStrategy strategy,
                                                    OpenCallback callback);
    // The bytes last committed (none for a game never committed).
    static void ReadBinaryData(const SavedGameMetadata& game, ReadCallback callback);
    // Stores the bytes as they are at the call. A write that fails answers InternalError and keeps the
    // old copy whole.
    static void CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                             std::vector<uint8_t> data, CommitCallback callback);

    static const char* StatusName(SavedGameRequestStatus status);

    // ---- the stand-in's controls, for tests ----
    // The next request of that kind answers `status` (each call queues one failure).
    static void FailNext(SavedGameOperation operation,
                         SavedGameRequestStatus status = SavedGameRequestStatus::InternalError);
    // Whether SignIn succeeds, and the name it signs in with. An account that cannot sign in answers
    // every Authenticate and ManuallyAuthenticate with InternalError.
    static void SetAccount(bool canSignIn, std::string userName = "Player");
    // The answers of Authenticate and ManuallyAuthenticate: the game's setting, both Success until set.
    // The environment variable CAMPER_SIGN_IN wins over it: "Success", "Canceled" or "InternalError" for
    // both, or "silent=Canceled,interactive=Success" (either part alone leaves the other to the setting).
    static void SetSignInAnswers(SignInStatus silent, SignInStatus interactive);
    // For tests: wins over the environment and the setting, each kind on its own; nullopt clears it.
    static void OverrideSignInAnswers(std::optional<SignInStatus> silent,
                                      std::optional<SignInStatus> interactive);
    // "Success", "Canceled", "InternalError"; false (the status left alone) for anything else.
    static bool ParseSignInStatus(std::string_view text, SignInStatus& status);
    static const char* SignInStatusName(SignInStatus status);
    // Signed out, not activated, debug log off, default account and sign-in answers, no overrides, no
    // queued failures, no folder setting; waiting answers are dropped.
    static void ResetStandIn();
    // Answers still waiting for their frame.
    static size_t PendingCount();
};

}  // namespace engine
