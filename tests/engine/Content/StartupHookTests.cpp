/*
 * Checks that StartupHooks::RunAll runs a hook once however often it is called, and picks up hooks
 * registered since.
 */
#include <gtest/gtest.h>

#include "engine/Content/StartupHooks.h"
#include "tests/support/EngineTest.h"

namespace {
int s_Runs = 0;
int s_LateRuns = 0;
}  // namespace

CAMPER_STARTUP_HOOK(CountingHookForTests) { ++s_Runs; }

class StartupHookTest : public testing_support::EngineTest {};

TEST_F(StartupHookTest, EachHookRunsOnceAndHooksAddedLaterRunOnTheNextCall) {
    s_Runs = 0;
    engine::StartupHooks::RunAll();
    engine::StartupHooks::RunAll();
    EXPECT_EQ(s_Runs, 1);

    engine::StartupHooks::Register("late", [] { ++s_LateRuns; });
    engine::StartupHooks::RunAll();
    EXPECT_EQ(s_LateRuns, 1);
    // The call that ran the late hook did not repeat this one.
    EXPECT_EQ(s_Runs, 1);
}
