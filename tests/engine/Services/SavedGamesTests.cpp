#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/Services/SavedGames.h"
#include "tests/engine/Services/ScopedEnvironment.h"
#include "tests/support/BadFiles.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

std::vector<uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}
std::string Text(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

class SavedGamesTest : public testing_support::EngineTest {
protected:
    // The cloud folder is a sibling of the data folder, not a child: a data folder "run" gets
    // "run-cloud" beside it. That lets a test require the data folder to stay empty.
    SavedGamesTest() {
        cloud = DataDir().parent_path() / (DataDir().filename().string() + "-cloud");
        setenv("CLOUD_SAVE_DIR", cloud.c_str(), 1);
        SavedGames::ResetStandIn();
    }
    // Runs before the base class is torn down. The error_code form of remove_all reports failure
    // without throwing, which a destructor must not do, and a folder that was never created is no
    // error.
    ~SavedGamesTest() override {
        SavedGames::ResetStandIn();
        unsetenv("CLOUD_SAVE_DIR");
        std::error_code ec;
        std::filesystem::remove_all(cloud, ec);
    }

    // Signs in without a callback and reads the outcome from IsSignedIn. A failed ASSERT leaves
    // only this helper, so the calling test still goes on.
    void SignIn() {
        SavedGames::SignIn(nullptr);
        Step();
        ASSERT_TRUE(SavedGames::IsSignedIn());
    }

    // Opens the game and answers with what the open gave, one frame later.
    std::pair<SavedGameRequestStatus, SavedGameMetadata> Open(std::string_view name = "Slot") {
        std::optional<std::pair<SavedGameRequestStatus, SavedGameMetadata>> got;
        SavedGames::OpenWithAutomaticConflictResolution(
            name, DataSource::ReadCacheOrNetwork, ConflictResolutionStrategy::UseLongestPlaytime,
            [&](auto status, const auto& meta) { got.emplace(status, meta); });
        Step();
        EXPECT_TRUE(got.has_value());
        // Without an answer the line above has already failed the test; the fallback only avoids
        // reading an empty optional.
        return got.value_or(std::pair{SavedGameRequestStatus::InternalError, SavedGameMetadata{}});
    }
    // Needs metadata from a successful Open. TimeoutError is also what comes back when no answer
    // arrived within the one frame.
    SavedGameRequestStatus Commit(const SavedGameMetadata& game, std::string_view text,
                                  std::string description = "d", int64_t played = 0) {
        std::optional<SavedGameRequestStatus> got;
        SavedGames::CommitUpdate(game, {std::move(description), played}, Bytes(text),
                                 [&](auto status, const auto&) { got = status; });
        Step();
        return got.value_or(SavedGameRequestStatus::TimeoutError);
    }
    // Like Commit, it takes metadata from Open and gives TimeoutError, with no text, when nothing
    // was answered in one frame.
    std::pair<SavedGameRequestStatus, std::string> Read(const SavedGameMetadata& game) {
        std::optional<std::pair<SavedGameRequestStatus, std::string>> got;
        SavedGames::ReadBinaryData(game,
                                   [&](auto status, const auto& bytes) { got.emplace(status, Text(bytes)); });
        Step();
        return got.value_or(std::pair{SavedGameRequestStatus::TimeoutError, std::string()});
    }

    // Both sign-ins asked in one frame, their answers' names in the order they came.
    std::vector<std::string> SignInBoth() {
        std::vector<std::string> got;
        auto record = [&](SignInStatus s) { got.push_back(SavedGames::SignInStatusName(s)); };
        // The silent request goes first, so expected pairs in the tests read silent, then
        // interactive.
        SavedGames::Authenticate(record);
        SavedGames::ManuallyAuthenticate(record);
        Step();
        return got;
    }

    std::filesystem::path cloud;
};

using Statuses = std::vector<std::string>;

TEST_F(SavedGamesTest, AnswersComeOnTheMainThreadInALaterFrameNeverInsideTheCall) {
    std::vector<std::string> seen;
    SavedGames::SignIn([&](bool ok) { seen.push_back(ok ? "signed in" : "refused"); });
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(SavedGames::IsSignedIn());
    Step();
    EXPECT_EQ(seen, std::vector<std::string>{"signed in"});
    EXPECT_EQ(SavedGames::UserName(), "Player");

    // A request made from inside an answer waits for a frame of its own.
    bool second = false;
    SavedGames::OpenWithAutomaticConflictResolution(
        "Slot", DataSource::ReadCacheOrNetwork, ConflictResolutionStrategy::UseLongestPlaytime,
        [&](auto, const auto& game) {
            SavedGames::ReadBinaryData(game, [&](auto, const auto&) { second = true; });
        });
    Step();
    EXPECT_FALSE(second);
    // The read was queued while answers were being handed out. A loop that kept going until the
    // queue was empty would have answered it in the same frame.
    EXPECT_EQ(SavedGames::PendingCount(), 1u);
    Step();
    EXPECT_TRUE(second);
}

TEST_F(SavedGamesTest, CommittedBytesAndHeaderComeBackFromTheirOwnFolder) {
    SignIn();
    auto [opened, fresh] = Open();
    ASSERT_EQ(opened, SavedGameRequestStatus::Success);
    EXPECT_TRUE(fresh.isOpen);
    // Zero marks a game that has never been committed.
    EXPECT_EQ(fresh.lastModified, 0);
    // A game never committed reads as no bytes, successfully.
    EXPECT_EQ(Read(fresh), std::pair(SavedGameRequestStatus::Success, std::string()));

    ASSERT_EQ(Commit(fresh, "{\"a\":1}", "Saved at noon", 42), SavedGameRequestStatus::Success);
    // Opened again because the first metadata is passed as const and still holds the header from
    // before the commit.
    auto [reopened, game] = Open();
    EXPECT_EQ(game.description, "Saved at noon");
    EXPECT_EQ(game.totalTimePlayed, 42);
    EXPECT_GT(game.lastModified, 0);
    EXPECT_EQ(Read(game), std::pair(SavedGameRequestStatus::Success, std::string("{\"a\":1}")));

    // The name of the game becomes the file name, with ".data" added.
    EXPECT_TRUE(std::filesystem::exists(cloud / "Slot.data"));
    EXPECT_TRUE(std::filesystem::is_empty(DataDir())) << "nothing goes into the persistent data folder";
}

TEST_F(SavedGamesTest, SignedOutRequestsAreRefusedAsAuthenticationErrors) {
    SavedGames::SetAccount(false);
    // The result starts as true, so the false below can only have come from the callback. A
    // refused sign-in still answers.
    bool answered = false, result = true;
    SavedGames::SignIn([&](bool ok) { answered = true, result = ok; });
    Step();
    EXPECT_TRUE(answered);
    EXPECT_FALSE(result);
    EXPECT_EQ(SavedGames::UserName(), "");
    EXPECT_EQ(Open().first, SavedGameRequestStatus::AuthenticationError);

    SavedGames::SetAccount(true, "Ada");
    SignIn();
    auto [status, game] = Open();
    // Metadata from a successful open is not enough: the signed-in state is checked again for the
    // commit.
    SavedGames::SignOut();
    EXPECT_EQ(Commit(game, "x"), SavedGameRequestStatus::AuthenticationError);
}

TEST_F(SavedGamesTest, InjectedFailuresAnswerOnceWithTheirStatusAndKeepTheOldCopy) {
    SignIn();
    auto [_, game] = Open();
    ASSERT_EQ(Commit(game, "old"), SavedGameRequestStatus::Success);

    // An injected failure is used up by one request, so the second open succeeds.
    SavedGames::FailNext(SavedGameOperation::Open, SavedGameRequestStatus::TimeoutError);
    EXPECT_EQ(Open().first, SavedGameRequestStatus::TimeoutError);
    EXPECT_EQ(Open().first, SavedGameRequestStatus::Success);

    SavedGames::FailNext(SavedGameOperation::Read);
    EXPECT_EQ(Read(game), std::pair(SavedGameRequestStatus::InternalError, std::string()));
    // This also shows that the failed read left the stored bytes alone.
    EXPECT_EQ(Read(game).second, "old");

    // Failures for the same operation line up and are served in order: first InternalError, the
    // default, then TimeoutError. The second does not replace the first.
    SavedGames::FailNext(SavedGameOperation::Commit);
    SavedGames::FailNext(SavedGameOperation::Commit, SavedGameRequestStatus::TimeoutError);
    EXPECT_EQ(Commit(game, "new"), SavedGameRequestStatus::InternalError);
    EXPECT_EQ(Commit(game, "new"), SavedGameRequestStatus::TimeoutError);
    // Neither failed commit may have written "new".
    EXPECT_EQ(Read(game).second, "old");
}

TEST_F(SavedGamesTest, AWriteThatFailsAnswersInternalError) {
    SignIn();
    auto [_, game] = Open();
    // A folder where the data file should be: the rename over it fails.
    std::filesystem::create_directories(cloud / "Slot.data");
    EXPECT_EQ(Commit(game, "bytes"), SavedGameRequestStatus::InternalError);
    EXPECT_TRUE(log.Contains("Slot.data", LogLevel::Error));
}

TEST_F(SavedGamesTest, NamesThatCouldLeaveTheFolderAreBadInput) {
    SignIn();
    // In turn: no name, a step to the parent folder, a separator, a leading dot, a control
    // character and 101 characters. Names become file names, so they are refused at Open, before a
    // path is made from them.
    for (const std::string& name :
         std::vector<std::string>{"", "../Escape", "a/b", ".hidden", "tab\tname", std::string(101, 'x')}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Open(name).first, SavedGameRequestStatus::BadInputError);
    }
    // Where "../Escape" would have landed had it been joined to the cloud folder.
    EXPECT_FALSE(std::filesystem::exists(cloud.parent_path() / "Escape.data"));
    // Dashes, underscores and dots inside a name are allowed.
    EXPECT_EQ(Open("Player-Local_Data.1").first, SavedGameRequestStatus::Success);
}

TEST_F(SavedGamesTest, AReadOrCommitWithoutASuccessfulOpenIsBadInput) {
    SignIn();
    // Filled in by hand, not by Open: the right name alone does not make the game usable.
    SavedGameMetadata notOpened;
    notOpened.name = "Slot";
    EXPECT_EQ(Read(notOpened).first, SavedGameRequestStatus::BadInputError);
    EXPECT_EQ(Commit(notOpened, "x"), SavedGameRequestStatus::BadInputError);
}

TEST_F(SavedGamesTest, TheEnvironmentOverridesTheFolderSetting) {
    SavedGames::SetFolder("/somewhere/else");
    EXPECT_EQ(SavedGames::Folder(), cloud);
    unsetenv("CLOUD_SAVE_DIR");
    EXPECT_EQ(SavedGames::Folder(), "/somewhere/else");
    // An empty path withdraws the setting. The default that takes over must still be kept apart
    // from the data folder.
    SavedGames::SetFolder({});
    EXPECT_NE(SavedGames::Folder(), "/somewhere/else");
    EXPECT_NE(SavedGames::Folder(), DataDir());
}

TEST_F(SavedGamesTest, NoBadHeaderStopsAnOpenOrLosesItsBytes) {
    SignIn();
    const std::filesystem::path header = cloud / "Slot.meta.json";
    std::vector<testing_support::BadFile> files = testing_support::BadJsonFiles();
    for (auto& own : testing_support::FixtureFiles("saved-games-meta")) files.push_back(std::move(own));
    // The deep value comes after a good member, so a parser that gives up midway has already seen
    // usable data.
    files.push_back({"description nested 100,000 deep",
                     R"({"totalTimePlayed":3600,"description":)" + testing_support::NestedJson(100000) + "}"});
    for (const auto& bad : files) {
        SCOPED_TRACE(bad.name);
        testing_support::RemoveBrokenCopies(header);
        // No commit has been made, so the folder may not exist yet, and an output stream does not
        // create folders.
        std::filesystem::create_directories(cloud);
        std::ofstream(header, std::ios::binary) << bad.bytes;
        log.Clear();
        // The header is read on each open, so no reload is needed between the files. A bad one
        // still opens with Success, because only the header's details are at stake.
        auto [status, game] = Open();
        EXPECT_EQ(status, SavedGameRequestStatus::Success);
        if (bad.name == "valid.json") {
            EXPECT_EQ(game.totalTimePlayed, 3600);
            EXPECT_EQ(game.lastModified, 1766930580);
            EXPECT_TRUE(log.Entries().empty());
            continue;
        }
        EXPECT_EQ(log.Entries().size(), 1u);
        EXPECT_TRUE(log.Contains(header.string(), LogLevel::Warning));
        EXPECT_TRUE(testing_support::BytesKept(header, bad.bytes));
        // Whatever the header held, neither number may come out negative.
        EXPECT_GE(game.totalTimePlayed, 0);
        EXPECT_GE(game.lastModified, 0);
        // A member that could not be used costs only itself.
        if (std::filesystem::exists(header) && bad.bytes.find("1766930580") != std::string::npos) {
            EXPECT_EQ(game.lastModified, 1766930580);
        }
    }
}

TEST_F(SavedGamesTest, AnswersStillWaitingWhenTheRuntimeGoesAreDropped) {
    bool answered = false;
    SavedGames::SignIn([&](bool) { answered = true; });
    // Waiting answers are dropped as the runtime is destroyed, not when the next one starts, so
    // the count is already zero between the two.
    runtime.reset();
    EXPECT_EQ(SavedGames::PendingCount(), 0u);
    runtime = std::make_unique<Runtime>();
    // More frames than an answer needs, so a late one would show.
    Step(3);
    EXPECT_FALSE(answered);
    // The new runtime answers what is asked under it.
    SavedGames::SignIn([&](bool) { answered = true; });
    Step();
    EXPECT_TRUE(answered);
}

}  // namespace

TEST_F(SavedGamesTest, SignInsAnswerInALaterFrameAndOnlySuccessSignsIn) {
    SavedGames::Activate();
    SavedGames::SetAccount(true, "Rosa");
    struct Case {
        SignInStatus answer;
        bool signedIn;
    };
    // Success comes first on purpose: the Canceled case then begins with a player signed in, and
    // must end with nobody signed in and no user name.
    for (const Case& c : {Case{SignInStatus::Success, true}, Case{SignInStatus::Canceled, false},
                          Case{SignInStatus::InternalError, false}}) {
        // Both kinds get the same answer, so the inner loop can run the silent and the interactive
        // request against one expectation.
        SavedGames::OverrideSignInAnswers(c.answer, c.answer);
        for (bool interactive : {false, true}) {
            std::vector<SignInStatus> got;
            auto record = [&](SignInStatus s) { got.push_back(s); };
            interactive ? SavedGames::ManuallyAuthenticate(record) : SavedGames::Authenticate(record);
            // Asked twice in one frame: each request has its own answer.
            interactive ? SavedGames::ManuallyAuthenticate(record) : SavedGames::Authenticate(record);
            EXPECT_TRUE(got.empty());
            Step();
            EXPECT_EQ(got, (std::vector<SignInStatus>{c.answer, c.answer}));
            EXPECT_EQ(SavedGames::IsSignedIn(), c.signedIn) << SavedGames::SignInStatusName(c.answer);
            EXPECT_EQ(SavedGames::UserName(), c.signedIn ? "Rosa" : "");
        }
    }
}

TEST_F(SavedGamesTest, SignInAnswersComeFromTheOverrideThenTheEnvironmentThenTheSetting) {
    using S = SignInStatus;
    struct Case {
        const char* environment;
        S silentSetting, interactiveSetting;
        std::optional<S> silentOverride, interactiveOverride;
        Statuses expected;
    };
    // A bare status in the environment answers both kinds, while "silent=" and "interactive="
    // answer one each, in either order and with spaces around the parts. One bad part spoils the
    // whole text: with "silent=Success,loud=Canceled" the silent answer stays the setting's
    // Canceled. Overrides work per kind too: where only the silent one is set, the environment
    // still gives the interactive InternalError.
    const std::vector<Case> cases = {
        {nullptr, S::Success, S::Success, {}, {}, {"Success", "Success"}},
        {nullptr, S::Canceled, S::InternalError, {}, {}, {"Canceled", "InternalError"}},
        {"Canceled", S::InternalError, S::Success, {}, {}, {"Canceled", "Canceled"}},
        {"silent=InternalError", S::Canceled, S::Canceled, {}, {}, {"InternalError", "Canceled"}},
        {" interactive=Canceled , silent=Success", S::InternalError, S::InternalError, {}, {},
         {"Success", "Canceled"}},
        {"Maybe", S::Canceled, S::Success, {}, {}, {"Canceled", "Success"}},
        {"silent=Success,loud=Canceled", S::Canceled, S::Canceled, {}, {}, {"Canceled", "Canceled"}},
        {"InternalError", S::Success, S::Success, S::Canceled, {}, {"Canceled", "InternalError"}},
        {"Canceled", S::Canceled, S::Canceled, S::Success, S::Success, {"Success", "Success"}},
    };
    for (const Case& c : cases) {
        ScopedEnvironment environment("CAMPER_SIGN_IN", c.environment);
        // The reset clears the previous row's overrides but also the activation, so Activate has
        // to follow it.
        SavedGames::ResetStandIn();
        SavedGames::Activate();
        SavedGames::SetSignInAnswers(c.silentSetting, c.interactiveSetting);
        SavedGames::OverrideSignInAnswers(c.silentOverride, c.interactiveOverride);
        EXPECT_EQ(SignInBoth(), c.expected)
            << (c.environment ? c.environment : "(unset)");
    }
    // Two unusable texts, each read on every answer, warn once per runtime.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("CAMPER_SIGN_IN", LogLevel::Warning));
}

TEST_F(SavedGamesTest, SignInFailsBeforeActivationOrForAnAccountThatCannotSignIn) {
    EXPECT_EQ(SignInBoth(), (Statuses{"InternalError", "InternalError"}));
    // Activated only after the request: the platform was not up when it was asked.
    SavedGames::Authenticate(nullptr);
    SavedGames::Activate();
    Step();
    EXPECT_FALSE(SavedGames::IsSignedIn());

    // Active by now, so it is the account alone that makes both requests fail.
    SavedGames::SetAccount(false);
    EXPECT_EQ(SignInBoth(), (Statuses{"InternalError", "InternalError"}));

    // Debug log, overrides and the refused account are all set here so that the reset has
    // something to clear. Success at the end shows that the last two are gone.
    SavedGames::SetDebugLogEnabled(true);
    SavedGames::OverrideSignInAnswers(SignInStatus::Canceled, SignInStatus::Canceled);
    SavedGames::ResetStandIn();
    EXPECT_FALSE(SavedGames::IsActivated());
    EXPECT_FALSE(SavedGames::IsDebugLogEnabled());
    SavedGames::Activate();
    EXPECT_EQ(SignInBoth(), (Statuses{"Success", "Success"}));
}

TEST_F(SavedGamesTest, ASignInStillWaitingWhenTheRuntimeGoesIsDropped) {
    SavedGames::Activate();
    bool answered = false;
    SavedGames::Authenticate([&](SignInStatus) { answered = true; });
    SavedGames::ManuallyAuthenticate([&](SignInStatus) { answered = true; });
    // The silent and the interactive request wait in the same queue.
    EXPECT_EQ(SavedGames::PendingCount(), 2u);
    runtime.reset();
    runtime = std::make_unique<Runtime>();
    Step(2);
    EXPECT_FALSE(answered);
    // Activation ends with the runtime, so it has to be asked for again under the new one.
    EXPECT_FALSE(SavedGames::IsActivated());
    EXPECT_FALSE(SavedGames::IsSignedIn());
}

TEST(SignInStatusNames, ParseBackEveryNameAndNothingElse) {
    // Written out by hand: a new status is covered only once it is added here.
    for (SignInStatus s : {SignInStatus::Success, SignInStatus::Canceled, SignInStatus::InternalError}) {
        SignInStatus parsed = SignInStatus::Success;
        EXPECT_TRUE(SavedGames::ParseSignInStatus(SavedGames::SignInStatusName(s), parsed));
        EXPECT_EQ(parsed, s);
    }
    SignInStatus untouched = SignInStatus::Canceled;
    // Names must match exactly, case and length included. "Success " is refused here, although
    // spaces around a status in the environment text are accepted.
    for (const char* bad : {"", "success", "Success ", "Cancelled", "0"})
        EXPECT_FALSE(SavedGames::ParseSignInStatus(bad, untouched)) << bad;
    EXPECT_EQ(untouched, SignInStatus::Canceled);
}
