/*
 * Checks that AdsMediation refuses malformed keys, answers after a delay in real time and works
 * through a scripted list of outcomes. The fixture turns four of its events into recorded lines;
 * the tests move time on with Simulate and compare the lines. Outcomes are used up in turn by the
 * videos shown, so the order of calls decides what a test sees. Tests that show a video set their
 * outcomes first and then call Ready().
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Core/Time.h"
#include "engine/Services/AdsMediation.h"
#include "tests/support/EngineTest.h"

using engine::AdOutcome;
using engine::AdsMediation;

namespace {

constexpr const char* KEY = "0123456789abcdef0123456789abcdef0123456789abcdef";

class AdsStandIn : public testing_support::EngineTest {
protected:
    // Subscribes before any Initialize call, so that the initialized event is recorded as well.
    AdsStandIn() {
        AdsMediation::RewardedVideoFinished().Add(
            [this](int amount, const std::string& currency) { events.Record("finished", amount, currency); });
        AdsMediation::RewardedVideoFailedToLoad().Add([this] { events.Record("failedToLoad"); });
        AdsMediation::RewardedVideoFailedToShow().Add([this] { events.Record("failedToShow"); });
        AdsMediation::Initialized().Add([this] { events.Record("initialized"); });
    }
    // Waits a little past the delay of about one second, then clears the recorder so that a test's
    // lines begin with its own events.
    void Ready() {
        AdsMediation::Initialize(KEY);
        Simulate(1.1f);
        events.Clear();
    }
    testing_support::EventRecorder events;
};

}  // namespace

TEST_F(AdsStandIn, AKeyThatIsNotWellFormedIsRefusedWithoutBeingShown) {
    // An empty key, one of 47 digits, and one of the right length with an upper-case letter.
    for (const std::string& bad : {std::string(""), std::string(KEY).substr(1), std::string(KEY).replace(0, 1, "A")}) {
        AdsMediation::Initialize(bad);
        Simulate(1.5f);
        EXPECT_FALSE(AdsMediation::IsInitialized()) << "key " << bad.size() << " long";
        // Searching for an empty text finds it in any message, so the check below would fail for
        // it whatever was logged.
        if (bad.empty()) continue;
        for (const auto& entry : log.Entries())
            EXPECT_EQ(entry.message.find(bad), std::string::npos) << "the key is never logged";
    }
    EXPECT_TRUE(log.Contains("The ads application key is not 48 lower-case hexadecimal digits"));
    EXPECT_FALSE(AdsMediation::IsRewardedVideoLoaded());

    // The refused keys do not stand in the way of a good one. The second call neither restarts the
    // wait nor adds an event: 0.9 s is too early and 1.1 s is enough.
    AdsMediation::Initialize(KEY);
    AdsMediation::Initialize(KEY);
    Simulate(0.9f);
    EXPECT_TRUE(events.Lines().empty()) << "the answer takes its delay of real time";
    Simulate(0.2f);
    EXPECT_EQ(events.Lines(), std::vector<std::string>{"initialized"}) << "once, however often it is asked";
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.message.find(KEY), std::string::npos);
}

TEST_F(AdsStandIn, VideosTakeTheOutcomesInTurnAfterTheDelayEvenWithGameTimeStopped) {
    AdsMediation::SetReward(25, "Fuel");
    AdsMediation::OverrideOutcomes({AdOutcome::Finished, AdOutcome::FailedToLoad, AdOutcome::FailedToShow});
    Ready();
    engine::Time::SetTimeScale(0.0f);
    // Three outcomes are set but four are expected: the list starts over after its last entry.
    const std::vector<std::string> expected{"finished(25,Fuel)", "failedToLoad", "failedToShow", "finished(25,Fuel)"};
    for (const std::string& outcome : expected) {
        ASSERT_TRUE(AdsMediation::IsRewardedVideoLoaded());
        AdsMediation::ShowRewardedVideo();
        EXPECT_FALSE(AdsMediation::IsRewardedVideoLoaded()) << "one video plays at a time";
        // Covers the delay of the outcome and also brings in the next video, which the ASSERT at
        // the top of the loop relies on. That holds after the two failures too.
        Simulate(1.05f);
        EXPECT_EQ(events.Lines().back(), outcome);
    }
    EXPECT_EQ(events.Lines().size(), expected.size());
    EXPECT_EQ(AdsMediation::PendingCount(), 0u);
}

TEST_F(AdsStandIn, NoVideoLastsOneDelayAndAShowWithoutAVideoFailsToShow) {
    AdsMediation::OverrideOutcomes({AdOutcome::NoVideo, AdOutcome::Finished});
    Ready();
    // The NoVideo entry is in force without being used up, so the answer stays false. One delay
    // later the next entry, Finished, makes a video available.
    EXPECT_FALSE(AdsMediation::IsRewardedVideoLoaded());
    EXPECT_FALSE(AdsMediation::IsRewardedVideoLoaded()) << "asking twice does not use the entry up";
    AdsMediation::ShowRewardedVideo();
    Simulate(1.05f);
    EXPECT_EQ(events.Lines(), std::vector<std::string>{"failedToShow"});
    EXPECT_TRUE(AdsMediation::IsRewardedVideoLoaded()) << "the next load came in";
}

TEST_F(AdsStandIn, OutcomesComeFromTheEnvironmentBeforeTheSetting) {
    std::vector<AdOutcome> parsed;
    EXPECT_TRUE(AdsMediation::ParseOutcomes("Finished, NoVideo,FailedToShow", parsed));
    EXPECT_EQ(parsed, (std::vector<AdOutcome>{AdOutcome::Finished, AdOutcome::NoVideo, AdOutcome::FailedToShow}));
    // Spaces around a name are accepted, as in the text above, but case matters and one unknown
    // name refuses the whole text, even after a good one.
    for (const char* bad : {"", " , ", "Finished,Later", "finished"}) {
        EXPECT_FALSE(AdsMediation::ParseOutcomes(bad, parsed)) << bad;
        EXPECT_EQ(parsed.size(), 3u) << "a refused text leaves the list alone";
    }

    // The two sources name different outcomes, so the recorded line shows which one won. The
    // variable is set before Ready() initializes anything.
    AdsMediation::SetOutcomes({AdOutcome::FailedToLoad});
    setenv("CAMPER_ADS_OUTCOMES", "FailedToShow", 1);
    Ready();
    AdsMediation::ShowRewardedVideo();
    Simulate(1.05f);
    // The environment belongs to the whole process, so it is put back for later tests. Nothing
    // between setenv and here is an ASSERT that could return early and skip it.
    unsetenv("CAMPER_ADS_OUTCOMES");
    EXPECT_EQ(events.Lines(), std::vector<std::string>{"failedToShow"});
}
