/*
 * Checks that the manager answers each rewarded video request through the right callback, and no
 * more than once. The ad service is given a fixed delay and, where needed, a list of outcomes, so
 * time has to be simulated past the delay before an answer can be read. Callbacks write to a
 * shared recorder, while the repair flow is started and observed through event channels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Content/EventChannel.h"
#include "engine/Core/SceneObject.h"
#include "engine/Services/AdsMediation.h"
#include "foundation/Ads/MediationManager.h"
#include "tests/support/EngineTest.h"

using engine::AdOutcome;
using engine::AdsMediation;

namespace {

constexpr const char* KEY = "00112233445566778899aabbccddeeff0011223344556677";

class MediationTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // The delay is set before the manager starts using the service. Waiting 0.6 s passes the
        // 0.5 s delay, so every test begins with start-up finished.
        AdsMediation::SetDelay(0.5f);
        manager = engine::SceneObject::Create("Ads")->AddComponent<MediationManager>();
        manager->Initialize(KEY, true, 120.0f);
        Simulate(0.6f);
    }
    // A request whose two callbacks note their name.
    void Ask(const std::string& name) {
        // The callbacks run after this call has returned, so they hold their own copy of `name`.
        manager->ShowRewardedVideoAd([this, name] { events.Record("done", name); },
                                     [this, name] { events.Record("failed", name); });
    }
    MediationManager* manager = nullptr;
    testing_support::EventRecorder events;
};

}  // namespace

TEST_F(MediationTest, EachOutcomeReachesTheRequestOnceAndNoVideoReachesNone) {
    EXPECT_EQ(MediationManager::Instance(), manager);
    EXPECT_TRUE(AdsMediation::MutesVideosWhenCallsMuted());
    EXPECT_FLOAT_EQ(manager->AdCooldown(), 120.0f);
    // One outcome is used per request, in order: fuel finishes, slot fails to load, vitals fails
    // to show and car gets no video.
    AdsMediation::OverrideOutcomes({AdOutcome::Finished, AdOutcome::FailedToLoad, AdOutcome::FailedToShow,
                                    AdOutcome::NoVideo});
    for (const char* name : {"fuel", "slot", "vitals", "car"}) {
        Ask(name);
        // Each request must be over before the next one, which would otherwise replace its
        // callbacks.
        Simulate(0.6f);
    }
    EXPECT_EQ(events.Lines(), (std::vector<std::string>{"done(fuel)", "failed(slot)", "failed(vitals)"}))
        << "no video: neither callback, and the caller copes";
    EXPECT_TRUE(manager->HasPendingRequest()) << "the unanswered request keeps its pair";
}

// The boot sequence may run again in one run (a return to the first scene). Each video must still
// reach the manager once: a second delivery would answer the request made from the first one's reward.
TEST_F(MediationTest, ASecondInitializeStillAnswersEachVideoOnce) {
    // The later settings win: ads go from enabled to disabled and the cooldown from 120 to 60, yet
    // rewarded videos still play.
    manager->Initialize(KEY, false, 60.0f);
    Simulate(0.6f);
    EXPECT_FALSE(manager->AdsEnabled());
    EXPECT_FLOAT_EQ(manager->AdCooldown(), 60.0f);
    // The reward itself asks for the next video. The first ends at about 0.5 s and the next at
    // about 1.0 s, so the check at 0.6 s sees one line and the check at 1.2 s sees two. The
    // failure callback may be null.
    manager->ShowRewardedVideoAd([this] { events.Record("done", "first"), Ask("next"); }, nullptr);
    Simulate(0.6f);
    EXPECT_EQ(events.Lines(), std::vector<std::string>{"done(first)"}) << "the next video is still playing";
    Simulate(0.6f);
    EXPECT_EQ(events.Lines(), (std::vector<std::string>{"done(first)", "done(next)"}));
}

TEST_F(MediationTest, TwoRequestsBeforeTheFirstEndsAnswerOnlyTheSecond) {
    Ask("first");
    Simulate(0.2f);
    Ask("second");
    // This ends 0.8 s after the first request, past both delays (0.5 s and 0.2 + 0.5 = 0.7 s), so
    // a late or second answer would show up too.
    Simulate(0.6f);
    EXPECT_EQ(events.Lines(), std::vector<std::string>{"done(second)"});
}

TEST_F(MediationTest, ALateEventDoesNotTellAFinishedRequestItFailed) {
    Ask("fuel");
    Simulate(0.6f);
    ASSERT_EQ(events.Lines(), std::vector<std::string>{"done(fuel)"});
    EXPECT_FALSE(manager->HasPendingRequest());
    // Raised by hand with no request open: the answered pair has been dropped, so its failure
    // callback must stay silent.
    AdsMediation::RewardedVideoFailedToLoad().Raise();
    EXPECT_EQ(events.Lines().size(), 1u);
}

TEST_F(MediationTest, AWatchedRepairVideoRaisesRepairSuccessOnce) {
    int successes = 0;
    engine::EventChannel::Get(MediationManager::REPAIR_SUCCESS_EVENT)->Raised.Add([&](const auto&) { ++successes; });
    engine::EventChannel::Get(MediationManager::REPAIR_REQUEST_EVENT)->Raise();
    Simulate(0.6f);
    // A second finish with no repair request behind it must not count as another repair.
    AdsMediation::RewardedVideoFinished().Raise(1, "Reward");
    EXPECT_EQ(successes, 1);

    // A second manager is a copy on its way out: it answers nothing.
    engine::SceneObject::Create("Ads copy")->AddComponent<MediationManager>();
    Step();
    // The count goes from 1 to 2, not 3, so just one of the two managers reacted.
    engine::EventChannel::Get(MediationManager::REPAIR_REQUEST_EVENT)->Raise();
    Simulate(0.6f);
    EXPECT_EQ(successes, 2);
}
