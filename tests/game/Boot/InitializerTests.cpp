#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Core/Time.h"
#include "engine/Services/AdsMediation.h"
#include "engine/Services/CloudApp.h"
#include "engine/Services/Haptics.h"
#include "engine/Services/SocialService.h"
#include "foundation/Ads/AdsSettings.h"
#include "foundation/Ads/MediationManager.h"
#include "game/Boot/Initializer.h"
#include "game/Scenes/SceneLoader.h"
#include "tests/game/Scenes/BootContent.h"

using engine::LogLevel;
using engine::SignInStatus;
using Phase = Initializer::Phase;

namespace {

class InitializerTest : public BootContentTest {
protected:
    // Opens the boot scene, listening to the boot's callbacks and the ads service's start.
    void Boot() {
        OpenStart({"loader", "boot", "ads"});
        // The boot object exists only once the scene is open, and the listeners must be on it
        // before the first frame is played, or early callbacks would go unrecorded.
        boot = Initializer::Instance();
        ASSERT_NE(boot, nullptr);
        boot->onServicesLogin.Add([this](bool signedIn) { events.Record("login", signedIn); });
        boot->onAuthenticated.Add([this] {
            events.Record("authenticated");
            authenticatedAt = engine::Time::GameTime();
        });
        engine::AdsMediation::Initialized().Add([this] { events.Record("ads"); });
    }
    // Plays frames until the boot reaches `phase` (or gives up after `seconds`), noting each phase
    // with the game time it was reached at.
    void PlayUntil(Phase phase, float seconds = 10) {
        // The limit counts from now, so this can be called again in the middle of a run. If the
        // boot is already in the wanted phase, no frame is played.
        const float end = engine::Time::GameTime() + seconds;
        while (boot->GetPhase() != phase && engine::Time::GameTime() < end) {
            const Phase before = boot->GetPhase();
            Step();
            // Phases are compared once per frame, so of two phases passed within one frame only
            // the later is noted.
            if (boot->GetPhase() != before) phases.push_back({boot->GetPhase(), engine::Time::GameTime()});
        }
    }
    // The whole boot, to the player name of the second step.
    void PlayBoot() {
        PlayUntil(Phase::Prepared);
        // The name arrives a second after the preparation; 1.1 seconds leaves a little room for
        // frame rounding.
        Simulate(1.1f);
    }
    std::vector<std::string> NoticeTexts() const {
        std::vector<std::string> texts;
        for (const Notice& n : notices) texts.push_back(n.text + "/" + std::to_string(n.type));
        return texts;
    }
    // A copy of another device: 777 soft currency, at the given delete-version.
    void PutCopyInCloud(int version) {
        PlayerLocalData copy;
        copy.scAmount = 777;
        // Marks the starting currency as paid, so a boot that takes this copy ends with exactly
        // 777 and not 877.
        copy.initialCurrencyGiven = true;
        copy.lastForceDeletePrefsVersion = version;
        PutInCloud(copy);
    }

    struct PhaseAt {
        Phase phase;
        float time;
    };
    Initializer* boot = nullptr;
    testing_support::EventRecorder events;
    std::vector<PhaseAt> phases;
    // Game time does not go below zero, so -1 means the callback has not run.
    float authenticatedAt = -1;
};

}  // namespace

TEST_F(InitializerTest, TheBootBringsTheServicesUpInOrderWithItsWaits) {
    Boot();
    PlayBoot();
    // Each phase with the game seconds it is reached after the boot scene starts (answers come a frame
    // or two after their call).
    const std::vector<std::pair<Phase, float>> expected = {
        {Phase::SocialStarted, 0.0f},     {Phase::DependenciesAnswered, 0.5f},
        {Phase::ServicesActivated, 1.0f}, {Phase::SignInAnswered, 1.5f},
        {Phase::CloudDone, 3.5f},         {Phase::Prepared, 4.5f},
    };
    // Stops the test on a missing or extra phase, which also keeps the indexing below, up to
    // phases[5], in range.
    ASSERT_EQ(phases.size(), expected.size());
    // Times are measured from the first phase. The six frames of slack cover the whole way and do
    // not add up per phase: CloudDone may come from 3.499 seconds to 3.5 seconds plus six frames.
    const float start = phases[0].time;
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(Initializer::PhaseName(expected[i].first));
        EXPECT_EQ(phases[i].phase, expected[i].first);
        EXPECT_GE(phases[i].time - start, expected[i].second - 0.001f);
        EXPECT_LE(phases[i].time - start, expected[i].second + 6 * FRAME);
    }
    // The callback took its time inside the frame and PlayUntil took its own after it, so the two
    // agree only if Prepared was reached in that same frame.
    EXPECT_FLOAT_EQ(authenticatedAt, phases[5].time) << "the preparation runs in the launch's frame";
    EXPECT_EQ(events.Lines(), (std::vector<std::string>{"login(true)", "authenticated", "ads"}));
    EXPECT_TRUE(boot->LoggedIn());
    EXPECT_TRUE(boot->Initialized());
    EXPECT_EQ(engine::CloudApp::LoggedEvents(), std::vector<std::string>{"login"});
    EXPECT_EQ(engine::SocialService::ActivationCount(), 1);
    EXPECT_TRUE(engine::SavedGames::IsActivated());
    EXPECT_TRUE(engine::SavedGames::IsDebugLogEnabled()) << "with the settings' logger";
    EXPECT_EQ(PlayerLocalData::GetPlayerName(), "Ada")
        << "the signed-in name, a second after the preparation";
    EXPECT_EQ(PlayerLocalData::GetSoftCurrency(), 100);
    EXPECT_EQ(PlayerLocalData::GetHardCurrency(), 3);
    EXPECT_TRUE(engine::Haptics::IsEnabled()) << "by the saved vibration setting";
    EXPECT_TRUE(notices.empty()) << "an empty cloud copy loads nothing and tells nothing";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(InitializerTest, TheOutcomesOfTheServicesDecideHowFarTheBootGoesAndWhatItTakes) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::vector<std::string> events;
        std::vector<std::string> notices;
        int softCurrency;
    };
    const std::vector<Case> cases = {
        {"dependencies unavailable",
         [] { engine::CloudApp::OverrideDependencyAnswer(engine::DependencyStatus::UnavailableOther); },
         {},
         {"Unavailable/2"},
         0},
        {"sign-in cancelled: a guest without the cloud copy",
         [this] {
             // The copy is there to be found, so a balance of 100 and no notice show that a
             // guest's boot left it alone.
             PutCopyInCloud(1);
             engine::SavedGames::OverrideSignInAnswers(SignInStatus::Canceled, std::nullopt);
         },
         {"login(false)", "authenticated", "ads"},
         {},
         100},
        {"signed in: the cloud copy is taken",
         [this] { PutCopyInCloud(1); },
         {"login(true)", "authenticated", "ads"},
         {"Loaded/1"},
         777},
        {"signed in, cloud bypassed",
         [this] {
             PutCopyInCloud(1);
             // Replaces the default settings the loop wrote just before this ran.
             WriteSettings({.bypassCloudData = true});
         },
         {"login(true)", "authenticated", "ads"},
         {},
         100},
        {"a cloud copy of an older delete-version is not taken: the local progress stays",
         [this] {
             // The local state goes through the delete check here, so the boot has no wipe left to
             // do. It then holds 100 starting currency plus 50 earned, and 150 at the end means
             // the boot neither took the 777 nor paid another 100.
             PutCopyInCloud(0);
             PlayerLocalData::TryToDeletePrefs();
             PlayerLocalData::GiveInitialCurrency();
             PlayerLocalData::AddSoftCurrency(50);
         },
         {"login(true)", "authenticated", "ads"},
         {},
         150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime = std::make_unique<engine::Runtime>();
        // Answers, cloud copy, saved file and settings go back to their defaults before the row
        // arranges its own; the other order would undo the arrangement, and without the reset a
        // row would inherit the previous one's answers.
        engine::SavedGames::ResetStandIn();
        std::filesystem::remove_all(DataDir() / "cloud");
        std::filesystem::remove(DataDir() / PlayerLocalData::FILE_NAME);
        WriteSettings({});
        events.Clear();
        notices.clear();
        c.arrange();
        Boot();
        // Cleared after the scene is open, so the error count below covers only what the boot logs
        // while it plays.
        log.Clear();
        PlayBoot();
        EXPECT_EQ(events.Lines(), c.events);
        EXPECT_EQ(NoticeTexts(), c.notices);
        // No events marks the row whose boot stops early. PlayBoot then waits out its full 10
        // seconds and 1.1 more, so the checks here also show that nothing starts late. The row's
        // currency is not compared.
        if (c.events.empty()) {
            EXPECT_EQ(boot->GetPhase(), Phase::Stopped);
            EXPECT_EQ(log.Count(LogLevel::Error), 1);
            EXPECT_TRUE(log.Contains("UnavailableOther", LogLevel::Error));
            EXPECT_FALSE(engine::SavedGames::IsActivated());
            EXPECT_FALSE(boot->Initialized());
            EXPECT_FALSE(engine::AdsMediation::IsInitialized());
            EXPECT_EQ(engine::SavedGames::PendingCount(), 0u);
        } else {
            EXPECT_EQ(PlayerLocalData::GetSoftCurrency(), c.softCurrency);
        }
    }
}

TEST_F(InitializerTest, SkippingTheTutorialGivesTheFreeVanAndEndsTheFirstPlayPeriod) {
    // Written before the scene opens, so the boot finds the setting from its first frame.
    WriteSettings({.skipTutorial = true});
    Boot();
    PlayBoot();
    EXPECT_TRUE(PlayerLocalData::HasVehicle(9));
    ASSERT_NE(PlayerLocalData::GetCurrentPlayerVehicle(), nullptr);
    EXPECT_EQ(PlayerLocalData::GetCurrentPlayerVehicle()->id, 9);
    EXPECT_TRUE(PlayerLocalData::IsTutorialCompleted());
    EXPECT_FALSE(PlayerLocalData::GetFirstSession());
}

TEST_F(InitializerTest, ANewDeleteVersionWipesTheStateOnceAtTheNextBoot) {
    // Each boot is a new run over the same data folder; the player earns 50 in each.
    auto run = [this](int version) {
        runtime = std::make_unique<engine::Runtime>();
        WriteSettings({.forceDeletePrefsVersion = version});
        Boot();
        PlayBoot();
        // Read before the 50 is added, so the result is what the boot itself left behind.
        const int before = PlayerLocalData::GetSoftCurrency();
        PlayerLocalData::AddSoftCurrency(50);
        return before;
    };
    // The first run leaves 150, which the second reports before raising it to 200. Version 2 wipes
    // that 200, so the third run reports 100 again, and the fourth, with the version unchanged,
    // keeps the 150.
    EXPECT_EQ(run(1), 100);
    EXPECT_EQ(run(1), 150);
    EXPECT_EQ(run(2), 100) << "wiped, and the starting currency paid again";
    EXPECT_EQ(run(2), 150);
}

TEST_F(InitializerTest, AManualSignInRunsTheBootOnAgainButPaysAndStartsTheAdsOnce) {
    // The first answer is for the sign-in the boot makes by itself, the second for the one asked
    // for by hand.
    engine::SavedGames::OverrideSignInAnswers(SignInStatus::Canceled, SignInStatus::Success);
    Boot();
    PlayBoot();
    ASSERT_EQ(events.Lines(), (std::vector<std::string>{"login(false)", "authenticated", "ads"}));
    EXPECT_EQ(PlayerLocalData::GetPlayerName(), "Player") << "a guest keeps the name";
    MediationManager* ads = MediationManager::Instance();
    ASSERT_NE(ads, nullptr);
    EXPECT_FLOAT_EQ(ads->AdCooldown(), 180.0f);
    // A second start of the service would hand it the settings as they are then.
    AdsSettings::Instance()->adCooldown = 5.0f;

    boot->ManuallyAuthenticate();
    // The boot was already Prepared, and PlayBoot waits for that very phase, so without this step
    // it could return before the second pass had begun.
    PlayUntil(Phase::SignInAnswered);
    PlayBoot();
    EXPECT_EQ(events.Lines(), (std::vector<std::string>{"login(false)", "authenticated", "ads", "login(true)",
                                                        "authenticated"}));
    EXPECT_TRUE(boot->LoggedIn());
    // Still the amounts of one payment; a second would make them 200 and 6.
    EXPECT_EQ(PlayerLocalData::GetSoftCurrency(), 100);
    EXPECT_EQ(PlayerLocalData::GetHardCurrency(), 3);
    EXPECT_EQ(PlayerLocalData::GetPlayerName(), "Ada");
    EXPECT_FLOAT_EQ(ads->AdCooldown(), 180.0f) << "the ads service started once";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(InitializerTest, TwoSignInAnswersInOneFrameLaunchOnce) {
    Boot();
    PlayUntil(Phase::Prepared);
    // Drops the first boot's events, so the list below holds only what the two extra answers
    // cause, and the absence of "ads" shows that service was not started again.
    events.Clear();
    boot->ProcessAuthentication(SignInStatus::Success);
    boot->ProcessAuthentication(SignInStatus::Success);
    // From the sign-in answer to Prepared takes about 3 seconds, so 5 leaves time for a second
    // launch to show up if there were one.
    Simulate(5);
    EXPECT_EQ(events.Lines(), (std::vector<std::string>{"login(true)", "login(true)", "authenticated"}));
}

TEST_F(InitializerTest, ASignInAskedForBeforeTheServicesAreReadyAnswersFalseAndChangesNothing) {
    Boot();
    Step();
    log.Clear();
    boot->ManuallyAuthenticate();
    // No frame is played between the request and this check, so the refusal has to come within the
    // call itself.
    EXPECT_EQ(events.Lines(), std::vector<std::string>{"login(false)"});
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(engine::SavedGames::PendingCount(), 0u);
    EXPECT_EQ(boot->GetPhase(), Phase::SocialStarted);
    PlayBoot();
    EXPECT_EQ(events.Lines(),
              (std::vector<std::string>{"login(false)", "login(true)", "authenticated", "ads"}))
        << "the boot goes on by itself";
}

TEST_F(InitializerTest, ABootSceneLoadedAgainKeepsTheFirstBoot) {
    Boot();
    Step();
    engine::SceneLoader::Load("Start");
    // Gives the second scene's copies of the boot and the loader frames in which to remove
    // themselves before the objects are counted.
    Step(2);
    EXPECT_EQ(Initializer::Instance(), boot);
    EXPECT_EQ(runtime->FindObjectsOfType<Initializer>().size(), 1u);
    EXPECT_EQ(runtime->FindObjectsOfType<SceneLoader>().size(), 1u);
    PlayBoot();
    EXPECT_EQ(events.Count("authenticated"), 1u);
}

TEST_F(InitializerTest, TheStandInsTakeTheirAnswersFromTheContentSetting) {
    // "Sideways" is not an answer the setting knows: it is logged as an error with the file and
    // field, and the boot still runs on to the end. The setting has to exist before the scene
    // opens.
    content.Resource("SOs/Settings/OutsideServices",
                     R"({"$type": "OutsideServicesSettings", "signInSilent": "Canceled",
        "cloudDependencies": "Sideways", "socialInit": false})");
    Boot();
    PlayBoot();
    EXPECT_EQ(events.Lines(), (std::vector<std::string>{"login(false)", "authenticated", "ads"}));
    EXPECT_TRUE(log.Contains("OutsideServices.json: cloudDependencies \"Sideways\"", LogLevel::Error));
    // With socialInit false the social service is never activated, yet the events above show that
    // this does not hold the boot up.
    EXPECT_EQ(engine::SocialService::ActivationCount(), 0);
    EXPECT_TRUE(log.Contains("social service", LogLevel::Error));
}
