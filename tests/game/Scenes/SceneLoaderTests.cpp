/*
 * Plays scene loads frame by frame and checks their order: mute, loading screen, unload, quotes,
 * load and the restored sound. PlayLoad starts a load and records a Frame after each step until
 * the loader is idle; FirstFrame and QuotesShown then read timing and texts from that record.
 * Tests that need other content or another device replace the runtime, call OpenStart again and
 * fetch the loader anew. The cloud fixture adds the boot and a sign-in to check the save made on
 * the way out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "character/Tweens/Tweens.h"
#include "engine/Audio/AudioListener.h"
#include "engine/Content/Localization.h"
#include "engine/Core/SceneObject.h"
#include "engine/Math/Random.h"
#include "engine/Services/Analytics.h"
#include "engine/Services/CloudApp.h"
#include "engine/Services/DeviceInfo.h"
#include "foundation/GameData/DBSO.h"
#include "game/Boot/Initializer.h"
#include "game/Scenes/SceneLoader.h"
#include "tests/game/Scenes/BootContent.h"

using engine::LogLevel;

namespace {

class SceneLoaderTest : public BootContentTest {
protected:
    void SetUp() override {
        OpenStart({"loader"});
        loader = SceneLoader::Instance();
        ASSERT_NE(loader, nullptr);
    }

    // What the player sees and hears in one frame (the text of a hidden screen stays from the last load).
    struct Frame {
        float volume;
        bool shown;
        std::string quote;
        bool startOpen;
    };
    // Plays frames until the loader is idle again, recording each.
    std::vector<Frame> PlayLoad(int sceneId, int limit = 600) {
        // A load that is refused or ends at once leaves the loader idle, so the result is empty.
        // One that never ends stops at the limit, which callers can tell by the size.
        loader->LoadSceneAsync(sceneId);
        std::vector<Frame> frames;
        while (!loader->IsIdle() && static_cast<int>(frames.size()) < limit) {
            Step();
            frames.push_back({engine::AudioListener::Volume(), Canvas()->ActiveSelf(), loader->QuoteShown(),
                              IsOpen("Start")});
        }
        return frames;
    }
    engine::SceneObject* Canvas() const { return loader->loadingCanvasGO.Get(); }
    // The first frame (1-based) from which `holds` is true.
    template <class F>
    static int FirstFrame(const std::vector<Frame>& frames, F holds) {
        for (size_t i = 0; i < frames.size(); ++i)
            if (holds(frames[i])) return static_cast<int>(i) + 1;
        // Zero means that it never held, as real frames count from 1.
        return 0;
    }
    std::vector<std::string> QuotesShown(const std::vector<Frame>& frames) const {
        std::vector<std::string> shown;
        // Only muted frames count, because outside a load the text is a leftover. Equal neighbours
        // merge, so a single quote shown three times gives one entry here.
        for (const Frame& f : frames)
            if (f.volume == 0 && (shown.empty() || shown.back() != f.quote)) shown.push_back(f.quote);
        return shown;
    }
    std::vector<std::string> DesignEvents() const {
        std::vector<std::string> names;
        for (const engine::AnalyticsEvent& e : engine::Analytics::Events()) names.push_back(e.name);
        return names;
    }

    // Belongs to the current runtime's scene, so it has to be fetched again whenever a test
    // replaces the runtime.
    SceneLoader* loader = nullptr;
};

}  // namespace

TEST_F(SceneLoaderTest, AMenuLoadRunsItsStepsFrameByFrame) {
    EXPECT_FALSE(Canvas()->ActiveSelf()) << "hidden until a load shows it";
    int tweenSteps = 0;
    auto* tween = Tweens::Get<float>(0.0f, 1.0f, 10.0f, [&](float) { ++tweenSteps; });
    tween->Play();

    loader->LoadSceneAsync(0);
    Step(3);
    const int stepsBeforeTheMute = tweenSteps;
    EXPECT_GT(stepsBeforeTheMute, 0);
    EXPECT_FALSE(tween->IsPlaying()) << "running tweens are cleared with the mute";
    // A fresh runtime drops the load begun above, so the frame counts below start with an idle
    // loader.
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>();
    OpenStart({"loader"});
    loader = SceneLoader::Instance();
    // Neither silent nor full, so the check at the end tells a restored volume from one merely set
    // to a default.
    engine::AudioListener::SetVolume(0.7f);
    const std::vector<Frame> frames = PlayLoad(0);
    ASSERT_FALSE(frames.empty());
    ASSERT_TRUE(loader->IsIdle());
    // Three frames, mute and the first quote; three frames, the screen; the unload's frame, two frames,
    // memory, three frames, the second quote; three frames, the load...
    EXPECT_EQ(FirstFrame(frames, [](const Frame& f) { return f.volume == 0; }), 3);
    ASSERT_EQ(loader->quotes.size(), 5u);
    // Index 2 is the third frame, the one in which the mute happens.
    EXPECT_EQ(frames[2].quote, engine::Localization::Translate(loader->quotes[0])) << "quote 0 with the mute";
    EXPECT_EQ(FirstFrame(frames, [](const Frame& f) { return f.shown; }), 6);
    const std::vector<std::string> shown = QuotesShown(frames);
    EXPECT_EQ(shown.size(), 3u);
    // Frame 12 is the sum of the steps: mute at 3, screen at 6, one frame for the unload makes 7,
    // two more 9, and three more 12. The size test keeps the lambda from reading past the end when
    // fewer quotes were shown.
    EXPECT_EQ(FirstFrame(frames, [&](const Frame& f) { return shown.size() > 1 && f.quote == shown[1]; }),
              12);
    const int gone = FirstFrame(frames, [](const Frame& f) { return !f.startOpen; });
    EXPECT_GT(gone,
              FirstFrame(frames, [&](const Frame& f) { return shown.size() > 2 && f.quote == shown[2]; }))
        << "nothing is unloaded at first: the start scene goes only when the menu opens";
    // The record ends when the loader turns idle, so its size less the frame of the change is the
    // time the screen stayed on.
    EXPECT_TRUE(IsOpen("Menu"));
    // A Default scene keeps its screen three frames after the activation.
    EXPECT_EQ(static_cast<int>(frames.size()) - gone, 3);
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.7f);
    EXPECT_FALSE(Canvas()->ActiveSelf());
    EXPECT_NE(loader->LoadedSceneHandle(), 0);
    ASSERT_EQ(DesignEvents(), std::vector<std::string>{"LoadScene:Menu"});
    // The reported value is in seconds and spans the whole load, from the call to the last frame.
    EXPECT_NEAR(*engine::Analytics::Events()[0].value, frames.size() * FRAME, 1e-3);
    EXPECT_TRUE(log.Contains("'Menu' loaded in", LogLevel::Info));
}

TEST_F(SceneLoaderTest, ThePreviousSceneIsUnloadedWithTheScreenBeforeTheNextLoads) {
    PlayLoad(0);
    // The menu was opened by this loader, so it is the loader's to unload; the start scene in the
    // test above was not.
    loader->LoadSceneAsync(2);
    int frame = 0;
    while (IsOpen("Menu") && frame < 100) {
        Step();
        ++frame;
    }
    EXPECT_EQ(frame, 6) << "unloaded as the screen shows";
    EXPECT_TRUE(Canvas()->ActiveSelf());
    EXPECT_FALSE(IsOpen("Other"));
    // The count carries on from the first loop, so both share the limit of 600 frames.
    while (!loader->IsIdle() && frame < 600) {
        Step();
        ++frame;
    }
    EXPECT_TRUE(IsOpen("Other"));
}

TEST_F(SceneLoaderTest, AMapWaitsASecondAndFourOnALowSpecDeviceAndReportsItsNameAndTime) {
    struct Case {
        engine::DeviceValues device;
        float wait;
    };
    // The two devices differ only in their first value, 8 against 2, and that alone must lengthen
    // the wait from one second to four.
    for (const Case& c : {Case{{8, 8000, 2000}, 1.0f}, Case{{2, 8000, 2000}, 4.0f}}) {
        SCOPED_TRACE(c.wait);
        runtime = std::make_unique<engine::Runtime>();
        // Set on the new runtime before the start scene opens, so the loader never sees the real
        // device.
        engine::DeviceInfo::SetTestOverrides(c.device);
        OpenStart({"loader"});
        loader = SceneLoader::Instance();
        const std::vector<Frame> frames = PlayLoad(1);
        const int open = FirstFrame(frames, [](const Frame& f) { return !f.startOpen; });
        // A wait in seconds can only end on a frame, hence the tolerance of one and a half frames.
        EXPECT_NEAR((static_cast<int>(frames.size()) - open) * FRAME, c.wait, 1.5 * FRAME);
        // Each case has its own runtime, so the event of the first is not counted in the second.
        ASSERT_EQ(engine::Analytics::Events().size(), 1u);
        EXPECT_EQ(engine::Analytics::Events()[0].name, "LoadScene:Pine Forest");
        EXPECT_NEAR(*engine::Analytics::Events()[0].value, frames.size() * FRAME, 1e-3);
    }
}

TEST_F(SceneLoaderTest, OnlyAMapChangesTheSelectedMapAndAtOnce) {
    loader->LoadSceneAsync(0);
    EXPECT_EQ(PlayerLocalData::GetSelectedMap(), PlayerLocalData::NO_MAP);
    // Lets the menu load finish; a call made while it runs would be refused and would leave the
    // selected map alone.
    Simulate(2);
    loader->LoadSceneAsync(2);
    EXPECT_EQ(PlayerLocalData::GetSelectedMap(), 2) << "in memory before the first frame";
}

TEST_F(SceneLoaderTest, EachLoadShowsThreeTranslatedQuotesOfItsOwnShuffle) {
    // A fixed seed keeps the orders the same from run to run, so the check for more than one order
    // cannot fail by chance.
    engine::Random::Seed(7);
    std::set<std::vector<std::string>> orders;
    for (int load = 0; load < 6; ++load) {
        // Alternates between the menu and a map, so each load asks for a scene other than the one
        // that is open.
        const std::vector<std::string> shown = QuotesShown(PlayLoad(load % 2 == 0 ? 0 : 2));
        ASSERT_EQ(loader->quotes.size(), 5u) << "blank lines dropped, CR and LF both end a line";
        // Sorting a copy shows that the shuffle lost and doubled nothing, while quotes keeps the
        // order needed below.
        std::vector<std::string> sorted = loader->quotes;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<std::string>{"Q1", "Q2", "Q3", "Q4", "Q5"}));
        std::vector<std::string> expected;
        // A load shows the first three entries of its shuffled list, in that order.
        for (int i = 0; i < 3; ++i) expected.push_back(engine::Localization::Translate(loader->quotes[i]));
        EXPECT_EQ(shown, expected);
        orders.insert(loader->quotes);
    }
    EXPECT_GT(orders.size(), 1u) << "every load shuffles again";
}

TEST_F(SceneLoaderTest, FewerThanThreeQuotesComeRoundAgainAndNoneShowEmpty) {
    struct Case {
        const char* file;
        std::vector<std::string> shown;
    };
    // The second file holds nothing but line ends, so no quotes are left and the text must be
    // empty rather than an error.
    for (const Case& c : {Case{"Q1\n", {"One", "One", "One"}}, Case{"\r\n\n", {"", "", ""}}}) {
        SCOPED_TRACE(c.file);
        runtime = std::make_unique<engine::Runtime>();
        WriteQuotes(c.file);
        OpenStart({"loader"});
        loader = SceneLoader::Instance();
        loader->LoadSceneAsync(0);
        std::vector<std::string> shown;
        // These are the frames by which the first, second and third quotes are up. Sampling at
        // fixed frames is needed because QuotesShown would merge the three equal texts into one.
        for (int frame : {3, 12, 21}) {
            while (static_cast<int>(runtime->GetClock().frameCount) < frame) Step();
            shown.push_back(loader->QuoteShown());
        }
        EXPECT_EQ(shown, c.shown);
    }
    // Two quotes alternate.
    runtime = std::make_unique<engine::Runtime>();
    // The last line has no line end and must still count as a quote. Three places filled from two
    // quotes take the indexes 0, 1 and 0.
    WriteQuotes("Q1\nQ2");
    OpenStart({"loader"});
    loader = SceneLoader::Instance();
    const std::vector<std::string> shown = QuotesShown(PlayLoad(0));
    ASSERT_EQ(loader->quotes.size(), 2u);
    EXPECT_EQ(shown, (std::vector<std::string>{engine::Localization::Translate(loader->quotes[0]),
                                               engine::Localization::Translate(loader->quotes[1]),
                                               engine::Localization::Translate(loader->quotes[0])}));
}

TEST_F(SceneLoaderTest, MissingQuotesAreLoggedAndTheLoadGoesOn) {
    runtime = std::make_unique<engine::Runtime>();
    // The fixture's constructor wrote this file, so it has to be removed before the start scene
    // opens.
    std::filesystem::remove(Root() / "Resources" / "LoadingQuotes.txt");
    OpenStart({"loader"});
    loader = SceneLoader::Instance();
    PlayLoad(0);
    EXPECT_TRUE(log.Contains("LoadingQuotes.txt not found.", LogLevel::Error));
    EXPECT_TRUE(IsOpen("Menu"));
}

TEST_F(SceneLoaderTest, ASecondLoadWhileOneRunsIsRefused) {
    loader->LoadSceneAsync(0);
    // Five frames in, the load is past the mute but has not shown its screen yet.
    Step(5);
    loader->LoadSceneAsync(2);
    loader->LoadSceneAsync(2);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    while (!loader->IsIdle()) Step();
    // The refused calls are dropped, not queued: once the loader is idle, the menu is open and
    // only its event was sent.
    EXPECT_TRUE(IsOpen("Menu"));
    EXPECT_FALSE(IsOpen("Other"));
    EXPECT_EQ(DesignEvents(), std::vector<std::string>{"LoadScene:Menu"});
    EXPECT_EQ(PlayerLocalData::GetSelectedMap(), PlayerLocalData::NO_MAP) << "the refused map never counted";
}

TEST_F(SceneLoaderTest, AnIdOrKindTheCatalogueLacksEndsAtOnceWithNothingMutedOrShown) {
    // The entry exists but gets a kind that is neither Default nor Game, so the second case fails
    // on the kind and not on the id.
    DBSO::Instance()->GetSceneSO(2)->sceneType = static_cast<SceneSO::SceneType>(7);
    struct Case {
        int id;
        const char* error;
    };
    for (const Case& c : {Case{42, "no scene with the id 42"}, Case{2, "'Other' has the kind 7"}}) {
        SCOPED_TRACE(c.id);
        log.Clear();
        engine::AudioListener::SetVolume(0.5f);
        loader->LoadSceneAsync(c.id);
        // Checked before any frame runs, as the refusal must come within the call itself. The 30
        // frames after it show that nothing starts late either.
        EXPECT_TRUE(loader->IsIdle());
        Step(30);
        EXPECT_TRUE(log.Contains(c.error, LogLevel::Error));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.5f);
        EXPECT_FALSE(Canvas()->ActiveSelf());
        EXPECT_TRUE(IsOpen("Start"));
    }
    log.Clear();
    // NO_SCENE is a request for nothing, so unlike an unknown id it must not even log.
    loader->LoadSceneAsync(SceneLoader::NO_SCENE);
    EXPECT_TRUE(loader->IsIdle());
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(DesignEvents().empty());
}

TEST_F(SceneLoaderTest, AFailedLoadRestoresTheSoundHidesTheScreenAndLeavesTheLoaderIdle) {
    // Id 5 fails on the broken scene text and id 6 on a key that names no scene, so both ways of
    // failing must clean up alike.
    for (int id : {5, 6}) {
        SCOPED_TRACE(id);
        log.Clear();
        engine::AudioListener::SetVolume(0.8f);
        const std::vector<Frame> frames = PlayLoad(id);
        ASSERT_LT(frames.size(), 600u);
        // Without a muted frame the volume check below would also pass for a load that never
        // began.
        EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](const Frame& f) { return f.volume == 0; }));
        EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.8f);
        EXPECT_FALSE(Canvas()->ActiveSelf());
        EXPECT_TRUE(log.Contains(id == 5 ? "'Broken'" : "'Nowhere'", LogLevel::Error));
        EXPECT_TRUE(DesignEvents().empty());
    }
    PlayLoad(0);
    EXPECT_TRUE(IsOpen("Menu")) << "the loader takes the next load";
}

// The cloud save on the way out needs the boot's sign-in and a player past the first play period.
class SceneLoaderCloudTest : public SceneLoaderTest {
protected:
    // Replaces the base SetUp, so the start scene opens once, with the boot in it. The dependency
    // answer is set before that, in time for the boot's first frame.
    void SetUp() override {
        engine::CloudApp::OverrideDependencyAnswer(engine::DependencyStatus::UnavailableOther);
        OpenStart({"loader", "boot"});
        loader = SceneLoader::Instance();
        Simulate(1);
        // Drops whatever the boot announced during its second, so the tests see only notices from
        // their own loads.
        notices.clear();
        engine::SavedGames::SignIn(nullptr);
        Step(2);
    }
};

TEST_F(SceneLoaderCloudTest, ACloudSaveOnlyWhenSignedInAndPastTheFirstPlayPeriod) {
    struct Case {
        bool loggedIn;
        bool firstSession;
        bool failCommit;
        std::vector<std::string> notices;
    };
    // The first two cases each miss one condition and expect no notice. The last two meet both and
    // differ only in whether the commit succeeds.
    const std::vector<Case> cases = {
        {false, false, false, {}},
        {true, true, false, {}},
        {true, false, false, {"Saved"}},
        {true, false, true, {"Not saved"}},
    };
    int load = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.loggedIn << c.firstSession << c.failCommit);
        notices.clear();
        // Set anew in every pass, since all the cases share one runtime and one boot.
        Initializer::Instance()->loggedIn = c.loggedIn;
        PlayerLocalData::SetFirstSession(c.firstSession);
        if (c.failCommit) engine::SavedGames::FailNext(engine::SavedGameOperation::Commit);
        // Alternates between ids 0 and 2, so every pass really leaves one scene for another.
        PlayLoad(load++ % 2 == 0 ? 0 : 2);
        std::vector<std::string> texts;
        for (const Notice& n : notices) {
            texts.push_back(n.text);
            // Runs once for each notice, so it checks nothing in the cases that expect none.
            EXPECT_EQ(n.type,
                      static_cast<int>(c.failCommit ? NotificationType::Fail : NotificationType::Success));
        }
        EXPECT_EQ(texts, c.notices);
    }
}
