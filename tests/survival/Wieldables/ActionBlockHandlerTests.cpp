/*
 * Checks how ActionBlockHandler combines two kinds of block: timed ones, which share a single
 * running end, and ones held under an owner's address. The fixture counts OnBlocked, so a test can
 * tell a new block from one that merely continues. Game time is moved on with Step and Simulate.
 */
#include <gtest/gtest.h>

#include "engine/Core/Time.h"
#include "survival/Wieldables/ActionBlockHandler.h"
#include "tests/support/EngineTest.h"

namespace {

class ActionBlockHandlerTest : public testing_support::EngineTest {
protected:
    ActionBlockHandlerTest() {
        blocker.OnBlocked.Add([this] { ++blocked; });
    }
    ActionBlockHandler blocker;
    int blocked = 0;
};

TEST_F(ActionBlockHandlerTest, DurationBlockIsRaisedOnceAndAlwaysKeepsTheLaterEnd) {
    Step();
    const float start = engine::Time::GameTime();
    blocker.AddDurationBlocker(0.3f);
    Simulate(0.1f);
    blocker.AddDurationBlocker(0.3f);
    blocker.AddDurationBlocker(0.05f);  // shorter: the running block stands
    EXPECT_EQ(blocked, 1);
    // The second request moved the end from 0.3 to 0.1 + 0.3 = 0.4, and the third, ending at 0.15,
    // must not pull it back. The loop stops at 0.39, just short of that end.
    while (engine::Time::GameTime() < start + 0.39f) {
        EXPECT_TRUE(blocker.IsBlocked()) << engine::Time::GameTime() - start;
        Step();
    }
    Simulate(0.05f);
    EXPECT_FALSE(blocker.IsBlocked());
    blocker.AddDurationBlocker(0.1f);  // the first block ran out: a new one is news again
    EXPECT_EQ(blocked, 2);
    blocker.ClearDurationBlockers();
    EXPECT_FALSE(blocker.IsBlocked());
}

TEST_F(ActionBlockHandlerTest, OwnersBlockOnceEachAndTheTimerDoesNotHideAnOwnersBlock) {
    int owner = 0, other = 0;
    blocker.AddBlocker(&owner);
    blocker.AddBlocker(&owner);
    EXPECT_EQ(blocked, 1);
    blocker.AddBlocker(&other);
    EXPECT_EQ(blocked, 1);
    blocker.RemoveBlocker(&owner);
    EXPECT_TRUE(blocker.IsBlocked());
    blocker.RemoveBlocker(&other);
    EXPECT_FALSE(blocker.IsBlocked());
    blocker.RemoveBlocker(&other);  // not listed: nothing

    blocker.AddDurationBlocker(1.0f);
    EXPECT_EQ(blocked, 2);
    blocker.AddBlocker(&owner);  // blocked by time only: the owner's block is still news
    EXPECT_EQ(blocked, 3);
}

}  // namespace
