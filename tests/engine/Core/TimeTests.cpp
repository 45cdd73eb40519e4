/*
 * Checks the clock through the static Time accessors and the Probe's counters. Step runs a number
 * of frames of a given length and Simulate runs a span of time in such frames; the tests then
 * compare scaled time, unscaled time and the count of fixed steps. The last test covers frame and
 * fixed-step systems that change the lists of systems while being run.
 */
#include <gtest/gtest.h>

#include "engine/Core/Time.h"
#include "tests/engine/Probe.h"

using namespace engine;
using testing_support::EngineTest;

class Clocks : public EngineTest {};

TEST_F(Clocks, LongFramesAreCappedAndFixedStepsBounded) {
    Probe* p = SceneObject::Create("p")->AddComponent<Probe>();
    Time::SetFixedDeltaTime(0.02f);
    Step(1, 5.0f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 5.0f);
    // Five seconds would make 250 fixed steps of 0.02 s, but one frame runs no more than the
    // clock's limit.
    EXPECT_EQ(p->fixedUpdates, runtime->GetClock().maxFixedStepsPerFrame);
    // The dropped backlog does not come back next frame.
    Step(1, 0.02f);
    EXPECT_EQ(p->fixedUpdates, runtime->GetClock().maxFixedStepsPerFrame + 1);
}

TEST_F(Clocks, FixedStepsFollowScaledTimeAndSeeTheFixedDelta) {
    Probe* p = SceneObject::Create("p")->AddComponent<Probe>();
    Time::SetFixedDeltaTime(0.02f);
    float seenDelta = 0;
    bool seenFlag = false;
    p->onFixedUpdate = [&](Probe&) {
        seenDelta = Time::DeltaTime();
        seenFlag = Time::InFixedTimeStep();
    };
    Simulate(1.0f, 0.01f);
    // One second at 0.02 s a step gives 50. Inside a step DeltaTime reads 0.02, although the
    // frames are 0.01 long.
    EXPECT_EQ(p->fixedUpdates, 50);
    EXPECT_FLOAT_EQ(seenDelta, 0.02f);
    EXPECT_TRUE(seenFlag);
    EXPECT_FALSE(Time::InFixedTimeStep());

    Time::SetTimeScale(0);
    Step(30, 0.05f);
    EXPECT_EQ(p->fixedUpdates, 50);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);

    Time::SetTimeScale(0.5f);
    Simulate(1.0f, 0.01f);
    // At half speed one second counts as 0.5 s, which adds 25 steps to the 50.
    EXPECT_EQ(p->fixedUpdates, 75);
    // A fixed delta of zero means no fixed steps, not an endless number of them.
    Time::SetFixedDeltaTime(0);
    Step(10, 0.1f);
    EXPECT_EQ(p->fixedUpdates, 75);
}

TEST_F(Clocks, TotalsFrameCountAndTimeSinceSceneLoad) {
    Step(10, 0.1f);
    EXPECT_EQ(Time::FrameCount(), 10u);
    EXPECT_NEAR(Time::GameTime(), 1.0f, 1e-5);
    Time::SetTimeScale(2);
    Step(10, 0.1f);
    // The first ten frames gave 1.0 s; the next ten count double, 10 * 0.1 * 2 = 2.0 s more.
    EXPECT_NEAR(Time::GameTime(), 3.0f, 1e-5);
    EXPECT_NEAR(Time::UnscaledTime(), 2.0f, 1e-5);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 2.0f, 1e-5);

    Scene& second = runtime->CreateScene("second");
    runtime->SetActiveScene(second);
    Step(5, 0.1f);
    EXPECT_NEAR(Time::TimeSinceLevelLoad(), 1.0f, 1e-5);
}

TEST_F(Clocks, NoRuntimeReadsZero) {
    runtime.reset();
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_EQ(Time::FrameCount(), 0u);
}

TEST_F(Clocks, SystemsMayAddAndRemoveSystemsWhileTheyRun) {
    struct State {
        Runtime* runtime;
        int self = 0, first = 0, added = 0, removedLater = 0, fixed = 0;
        int selfToken = 0, laterToken = 0;
    } s{runtime.get()};
    // Small captures live inside each system's own storage, which must outlive the system's own removal.
    s.selfToken = runtime->AddFrameSystem([p = &s] {
        ++p->self;
        p->runtime->RemoveFrameSystem(p->selfToken);
        p->runtime->RemoveFrameSystem(p->laterToken);
        p->runtime->AddFrameSystem([p] { ++p->added; });
        ++p->first;
    });
    s.laterToken = runtime->AddFrameSystem([p = &s] { ++p->removedLater; });
    runtime->AddFixedStepSystem([p = &s](float) {
        // Only the very first call adds a second system, or the number would grow with each step.
        if (p->fixed++ == 0) p->runtime->AddFixedStepSystem([p](float) { ++p->fixed; });
    });
    Time::SetFixedDeltaTime(0.02f);
    Step(1, 0.02f);
    EXPECT_EQ(s.self, 1);
    EXPECT_EQ(s.first, 1);
    EXPECT_EQ(s.removedLater, 0);
    EXPECT_EQ(s.added, 0);
    EXPECT_EQ(s.fixed, 1);
    Step(2, 0.02f);
    EXPECT_EQ(s.self, 1);
    EXPECT_EQ(s.added, 2);
    // One call in the first frame, then two systems in each of two frames: 1 + 2 * 2 = 5.
    EXPECT_EQ(s.fixed, 5);
}
