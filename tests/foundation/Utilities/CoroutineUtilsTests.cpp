/*
 * Checks when delayed, looped and next-frame calls run, counted in frames, and what becomes of
 * them when their host or scene is missing or goes away. A routine runs up to its first wait as
 * soon as it is started, then continues once per Step, and many of the expected counts follow from
 * this. The global variants need no host from the caller: they use a hidden behaviour placed in
 * the active scene, so they end with that scene. Each test begins with a scene called Main and a
 * fresh host in it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Core/Time.h"
#include "foundation/Utilities/CoroutineUtils.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;

namespace {
class Host : public Behaviour {};

// The count rises before the wait, so the frame in which the routine starts is included. The
// counter is held by reference and must outlive the routine.
Routine CountFrames(int& frames) {
    for (;;) {
        ++frames;
        co_await NextFrame();
    }
}
}  // namespace

class CoroutineUtilsTest : public EngineTest {
protected:
    Host* host = nullptr;
    void SetUp() override { host = SceneObject::Create("host")->AddComponent<Host>(); }
};

TEST_F(CoroutineUtilsTest, DelaysBelowTheMinimumRunAtOnceWithoutAHandle) {
    struct Case {
        float delay;
        bool atOnce;
    };
    // 0.001 is the minimum itself and is not below it, so that call waits and returns a handle.
    // The smaller delays have run before the function returns and leave nothing to stop.
    for (Case c : {Case{0.0005f, true}, Case{-1.0f, true}, Case{0.0f, true}, Case{0.001f, false}}) {
        int calls = 0;
        RoutineHandle h = CoroutineUtils::InvokeDelayed(host, [&] { ++calls; }, c.delay);
        EXPECT_EQ(calls, c.atOnce ? 1 : 0) << c.delay;
        EXPECT_EQ(static_cast<bool>(h), !c.atOnce) << c.delay;
        // One step is enough for the waiting call, and it would also expose a second run of the
        // immediate ones.
        Step();
        EXPECT_EQ(calls, 1) << c.delay;
    }
}

TEST_F(CoroutineUtilsTest, DelayedActionRunsTheStepAfterTheSummedFrameTimesReachTheDelay) {
    // 0.25 s at 0.1 s frames: the start frame counts (0.15 left), then 0.05, then -0.05: runs then.
    Step(1, 0.1f);
    // Frame and argument are packed into one number: 407 means frame 4 with the value 7.
    std::vector<uint64_t> ranAt;
    CoroutineUtils::InvokeDelayed<int>(
        host, [&](int v) { ranAt.push_back(Time::FrameCount() * 100 + v); }, 7, 0.25f);
    // These are frames 2 and 3. The remaining time falls below zero in frame 3, but the action
    // only follows in frame 4.
    Step(2, 0.1f);
    EXPECT_TRUE(ranAt.empty());
    Step(1, 0.1f);
    ASSERT_EQ(ranAt.size(), 1u);
    EXPECT_EQ(ranAt[0], 407u);
}

TEST_F(CoroutineUtilsTest, PausedTimeHoldsDelayedCalls) {
    int calls = 0;
    CoroutineUtils::InvokeDelayed(host, [&] { ++calls; }, 0.1f);
    // With a time scale of 0 frames go on but add no time, so even 100 steps do not use up the 0.1
    // s.
    Time::SetTimeScale(0);
    Step(100);
    EXPECT_EQ(calls, 0);
    Time::SetTimeScale(1);
    Simulate(0.2f);
    EXPECT_EQ(calls, 1);
}

TEST_F(CoroutineUtilsTest, NextFrameNeverRunsInTheCallingFrame) {
    std::vector<uint64_t> frames;
    // The host and the list are passed as parameters and not captured. The lambda is a temporary
    // that is gone after this statement, while parameters are kept in the coroutine itself.
    host->StartRoutine([](Host* h, std::vector<uint64_t>& out) -> Routine {
        CoroutineUtils::InvokeNextFrame<int>(h, [&out](int) { out.push_back(Time::FrameCount()); }, 1);
        co_return;
    }(host, frames));
    EXPECT_TRUE(frames.empty());
    Step();
    EXPECT_EQ(frames, std::vector<uint64_t>{1});
}

TEST_F(CoroutineUtilsTest, LoopedRunsFromTheStartFrameUntilTheDurationIsUsedUp) {
    struct Case {
        float duration;
        int runs;
    };
    // At 0.1 s frames: 0 never runs, under a frame runs once, 0.25 s runs in the start frame and 2 more.
    for (Case c : {Case{0, 0}, Case{-1, 0}, Case{0.05f, 1}, Case{0.25f, 3}}) {
        // This step makes 0.1 s the frame time of the frame in which the loop starts, since that
        // frame is already deducted from the duration.
        Step(1, 0.1f);
        int runs = 0;
        CoroutineUtils::InvokeLooped(host, [&] { ++runs; }, c.duration);
        // Ten steps are far more than any case needs, so a loop that failed to end would show as
        // extra runs.
        Step(10, 0.1f);
        EXPECT_EQ(runs, c.runs) << c.duration;
    }
}

TEST_F(CoroutineUtilsTest, SlotsStopAndReplace) {
    RoutineHandle slot;
    CoroutineUtils::StopCoroutine(host, slot);  // empty slot: nothing
    EXPECT_FALSE(slot);

    int first = 0, second = 0;
    auto counter = [](int& n) -> Routine {
        while (true) {
            ++n;
            co_await NextFrame();
        }
    };
    CoroutineUtils::StartAndReplaceCoroutine(host, counter(first), slot);
    // The slot is about to be overwritten, so a copy is needed to ask about the first routine
    // later.
    RoutineHandle firstHandle = slot;
    CoroutineUtils::StartAndReplaceCoroutine(host, counter(second), slot);
    EXPECT_FALSE(firstHandle.IsRunning());
    EXPECT_TRUE(slot.IsRunning());
    Step(2);
    // The first routine ran once on starting and was then stopped. The second ran on starting and
    // in two more steps, which makes 3.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 3);
    RoutineHandle copy = slot;
    CoroutineUtils::StopCoroutine(host, slot);
    // Stopping empties the slot passed in. The copy keeps its value and only reports that the
    // routine no longer runs.
    EXPECT_FALSE(slot);
    EXPECT_FALSE(copy.IsRunning());
}

TEST_F(CoroutineUtilsTest, MissingActionStartsNothingAndMissingHostIsLogged) {
    EXPECT_FALSE(CoroutineUtils::InvokeDelayed(host, nullptr, 1.0f));
    EXPECT_FALSE(CoroutineUtils::InvokeLooped(host, {}, 1.0f));
    // Without an action the global variant returns before it creates its hidden host, as the next
    // check shows.
    EXPECT_FALSE(CoroutineUtils::InvokeDelayedGlobal(nullptr, 1.0f));
    EXPECT_FALSE(CoroutineUtils::HasGlobalBehaviour());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    int calls = 0;
    EXPECT_FALSE(CoroutineUtils::InvokeDelayed(nullptr, [&] { ++calls; }, 1.0f));
    EXPECT_FALSE(CoroutineUtils::InvokeNextFrame(nullptr, [&] { ++calls; }));
    RoutineHandle slot;
    CoroutineUtils::StartAndReplaceCoroutine(nullptr, []() -> Routine { co_return; }(), slot);
    EXPECT_FALSE(slot);
    // Each of the three calls without a host logs one error and returns or leaves an empty handle.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    Step(5);
    EXPECT_EQ(calls, 0);
}

TEST_F(CoroutineUtilsTest, GlobalHostDiesWithItsSceneAndIsMadeAgain) {
    Scene& level = runtime->CreateScene("level");
    // The global host is created in the active scene, so level must be active before the first
    // global call.
    runtime->SetActiveScene(level);
    int calls = 0;
    RoutineHandle pending = CoroutineUtils::InvokeDelayedGlobal([&] { ++calls; }, 0.5f);
    GlobalSceneBehaviour* first = CoroutineUtils::GlobalBehaviour();
    EXPECT_TRUE(first->GetSceneObject().HideInHierarchy());
    EXPECT_EQ(first->GetSceneObject().GetScene(), &level);
    EXPECT_TRUE(pending.IsRunning());

    runtime->UnloadScene(level);
    EXPECT_FALSE(pending.IsRunning());  // the host went to sleep with its scene
    Step();
    EXPECT_FALSE(CoroutineUtils::HasGlobalBehaviour());
    EXPECT_FALSE(pending.IsRunning());
    Simulate(1.0f);
    EXPECT_EQ(calls, 0);

    RoutineHandle again = CoroutineUtils::InvokeDelayedGlobal([&] { ++calls; }, 0.1f);
    EXPECT_TRUE(CoroutineUtils::HasGlobalBehaviour());
    // With level gone, the new host is placed in Main, the scene that is left.
    EXPECT_EQ(CoroutineUtils::GlobalBehaviour()->GetSceneObject().GetScene()->Name(), "Main");
    Simulate(0.5f);
    EXPECT_EQ(calls, 1);
    // The call has already finished by now, and stopping it still empties the handle.
    CoroutineUtils::StopGlobalCoroutine(again);
    EXPECT_FALSE(again);
}

TEST_F(CoroutineUtilsTest, GlobalCallsWithNoSceneOpenAreLoggedAndRunNothing) {
    runtime->UnloadScene(*runtime->FindScene("Main"));
    int calls = 0, frames = 0;
    EXPECT_FALSE(CoroutineUtils::InvokeDelayedGlobal([&] { ++calls; }, 0.5f));
    // The routine object exists by the time the call is refused, but its body never begins, so
    // frames stays 0.
    EXPECT_FALSE(CoroutineUtils::StartGlobalCoroutine(CountFrames(frames)));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    Step(3);
    EXPECT_EQ(calls + frames, 0);
}

// The scene loader closes the old scene and opens the next in one step; a global call made then
// must not land on the closing scene's host, which never runs again.
TEST_F(CoroutineUtilsTest, AGlobalCallRightAfterASceneSwitchRunsInTheNextScene) {
    GlobalSceneBehaviour* old = CoroutineUtils::GlobalBehaviour();
    ASSERT_EQ(old->GetSceneObject().GetScene()->Name(), "Main");
    // No step runs between the unloading and the global calls, so nothing has had a frame in which
    // to clear away the old host.
    runtime->UnloadScene(*runtime->FindScene("Main"));
    Scene& next = runtime->CreateScene("Next");

    int calls = 0;
    int frames = 0;
    RoutineHandle delayed = CoroutineUtils::InvokeDelayedGlobal([&] { ++calls; }, 0.05f);
    RoutineHandle counting = CoroutineUtils::StartGlobalCoroutine(CountFrames(frames));
    EXPECT_TRUE(delayed.IsRunning());
    EXPECT_TRUE(counting.IsRunning());
    EXPECT_EQ(CoroutineUtils::GlobalBehaviour()->GetSceneObject().GetScene(), &next);
    EXPECT_NE(CoroutineUtils::GlobalBehaviour(), old);

    Step(5);
    EXPECT_EQ(calls, 1);
    // One count on starting plus five steps.
    EXPECT_EQ(frames, 6);
    EXPECT_TRUE(counting.IsRunning());
    CoroutineUtils::StopGlobalCoroutine(counting);
    Step();
    EXPECT_EQ(frames, 6);
    EXPECT_TRUE(log.Entries().empty());
}
