/*
 * Checks when routines started on a behaviour are resumed: on the next frame, after scaled or real
 * seconds, at a fixed step, at the end of a frame or once a condition holds. A test starts a
 * Routine on a Probe, moves time on with Step and then looks at recorded lines or at variables the
 * routine changed by reference. Most recorded lines end in the frame number, which tells a resume
 * in the same step from one a frame later. A routine is tied to its host, so deactivating or
 * destroying the host's object ends it.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "engine/Core/Time.h"
#include "tests/engine/Probe.h"

using namespace engine;
using testing::ElementsAre;
using testing_support::EngineTest;
using testing_support::EventRecorder;

class Routines : public EngineTest {
protected:
    Probe* MakeHost(const char* name = "host") { return SceneObject::Create(name)->AddComponent<Probe>(); }
    EventRecorder rec;
};

namespace {

// Records before it waits, so each wait follows a step and "done" comes one frame after the last
// step. With frames = 2, started in frame 0, the result is step(0,0), step(1,1), done(2). The
// recorder is held by reference and has to outlive the routine.
Routine CountFrames(EventRecorder& rec, int frames) {
    for (int i = 0; i < frames; ++i) {
        rec.Record("step", i, Time::FrameCount());
        co_await NextFrame();
    }
    rec.Record("done", Time::FrameCount());
}

Routine Wait(EventRecorder& rec, float seconds) {
    co_await Seconds(seconds);
    rec.Record("waited", Time::FrameCount());
}

Routine Inner(EventRecorder& rec) {
    rec.Record("inner-begin", Time::FrameCount());
    co_await NextFrame();
    rec.Record("inner-end", Time::FrameCount());
}

Routine Outer(EventRecorder& rec) {
    rec.Record("outer-begin", Time::FrameCount());
    co_await Inner(rec);
    rec.Record("outer-after", Time::FrameCount());
    co_await Inner(rec);
    rec.Record("outer-end", Time::FrameCount());
}

// Does not finish by itself, so it ends only when it is stopped from outside. The counter is the
// caller's own variable and has to live as long as the routine can still be resumed.
Routine Forever(int& steps) {
    while (true) {
        ++steps;
        co_await NextFrame();
    }
}

}  // namespace

TEST_F(Routines, FirstStepRunsAtOnceThenOneStepPerFrame) {
    Probe* host = MakeHost();
    RoutineHandle h = host->StartRoutine(CountFrames(rec, 2));
    // StartRoutine itself runs the body up to its first co_await, so this line is there before any
    // frame has passed.
    EXPECT_THAT(rec.Lines(), ElementsAre("step(0,0)"));
    EXPECT_TRUE(h.IsRunning());
    Step(3);
    EXPECT_THAT(rec.Lines(), ElementsAre("step(0,0)", "step(1,1)", "done(2)"));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(runtime->RunningRoutineCount(), 0u);
}

TEST_F(Routines, StartedDuringUpdateResumesNextFrameNotThisOne) {
    Probe* host = MakeHost();
    // The first step runs inside this Update, in frame 1. If the wait were then served later in
    // the same frame, "done" would carry a 1.
    host->onUpdate = [&](Probe& self) {
        if (Time::FrameCount() == 1) self.StartRoutine(CountFrames(rec, 1));
    };
    Step(2);
    EXPECT_THAT(rec.Lines(), ElementsAre("step(0,1)", "done(2)"));
}

TEST_F(Routines, SecondsFollowScaledTimeAndTimeScaleZeroHoldsThem) {
    Probe* host = MakeHost();
    host->StartRoutine(Wait(rec, 0.5f));
    // 29 frames of 1/60 s are about 0.483 s, just short of the wait. The 100 frames at scale zero
    // add nothing, and one more frame completes the half second, in frame 29 + 100 + 1 = 130.
    Step(29, 1.0f / 60);
    EXPECT_TRUE(rec.Lines().empty());
    Time::SetTimeScale(0);
    Step(100, 1.0f / 60);
    EXPECT_TRUE(rec.Lines().empty());
    Time::SetTimeScale(1);
    Step(1, 1.0f / 60);
    EXPECT_THAT(rec.Lines(), ElementsAre("waited(130)"));
}

TEST_F(Routines, RealSecondsIgnoreTheTimeScale) {
    Probe* host = MakeHost();
    Time::SetTimeScale(0);
    bool done = false;
    // The lambda takes its data as parameters and captures nothing. Parameters are kept in the
    // coroutine's own frame, while captures would live in the lambda object, a temporary that is
    // gone once this statement ends.
    host->StartRoutine([](bool& flag) -> Routine {
        co_await RealSeconds(0.25f);
        flag = true;
    }(done));
    // 14 frames are about 0.233 s and 16 about 0.267 s. Frame 15 would fall right on 0.25 s, where
    // rounding decides, so nothing is checked there.
    Step(14, 1.0f / 60);
    EXPECT_FALSE(done);
    Step(2, 1.0f / 60);
    EXPECT_TRUE(done);
}

TEST_F(Routines, NestedRoutinesRunInsideAndParentGoesOnInTheSameStep) {
    Probe* host = MakeHost();
    host->StartRoutine(Outer(rec));
    EXPECT_THAT(rec.Lines(), ElementsAre("outer-begin(0)", "inner-begin(0)"));
    Step(2);
    // Each Inner costs one frame and the hand-over costs none: in frame 1 the first child ends,
    // the parent goes on and the second child begins.
    EXPECT_THAT(rec.Lines(), ElementsAre("outer-begin(0)", "inner-begin(0)", "inner-end(1)", "outer-after(1)",
                                         "inner-begin(1)", "inner-end(2)", "outer-end(2)"));
}

TEST_F(Routines, DeactivatingTheHostObjectEndsRoutinesButDisablingDoesNot) {
    Probe* host = MakeHost();
    int steps = 0;
    RoutineHandle h = host->StartRoutine(Forever(steps));
    host->SetEnabled(false);
    Step(3);
    // One step at the start plus one for each of the three frames, so the disabled component still
    // had its routine resumed.
    EXPECT_EQ(steps, 4);
    EXPECT_TRUE(h.IsRunning());
    host->GetSceneObject().SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    // Reactivating does not bring the ended routine back; a new StartRoutine would be needed, and
    // so the count stays at 4.
    host->GetSceneObject().SetActive(true);
    Step(3);
    EXPECT_EQ(steps, 4);
}

TEST_F(Routines, DestroyingTheHostEndsItsRoutinesAndParentDeactivationToo) {
    SceneObject* parent = SceneObject::Create("parent");
    Probe* child = SceneObject::Create("child", &parent->GetTransform())->AddComponent<Probe>();
    Probe* other = MakeHost("other");
    int a = 0, b = 0;
    RoutineHandle ha = child->StartRoutine(Forever(a));
    RoutineHandle hb = other->StartRoutine(Forever(b));
    parent->SetActive(false);
    EXPECT_FALSE(ha.IsRunning());
    // Destroy gets a frame before its effect is checked, whereas the deactivation above ended the
    // child's routine at once.
    Object::Destroy(&other->GetSceneObject());
    Step();
    EXPECT_FALSE(hb.IsRunning());
    EXPECT_EQ(runtime->RunningRoutineCount(), 0u);
}

TEST_F(Routines, StartingOnAnInactiveObjectLogsAndReturnsNoHandle) {
    Probe* host = MakeHost();
    host->GetSceneObject().SetActive(false);
    int steps = 0;
    // The refusal comes before the first step, so the counter stays at 0, and the returned handle
    // converts to false.
    RoutineHandle h = host->StartRoutine(Forever(steps));
    EXPECT_FALSE(h);
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(log.Contains("is inactive", LogLevel::Error));
}

TEST_F(Routines, StopByHandleIncludingFromInsideItself) {
    Probe* host = MakeHost();
    int steps = 0;
    RoutineHandle h = host->StartRoutine(Forever(steps));
    host->StopRoutine(h);
    EXPECT_FALSE(h.IsRunning());
    // An empty handle names no routine, and stopping it has to pass without effect.
    host->StopRoutine(RoutineHandle());

    // Declared ahead and passed by address because the first step runs inside StartRoutine, before
    // the handle is assigned. The routine uses it only at n == 2, a frame later, when it is set.
    // The stop takes hold at the next co_await, so five frames still give two steps.
    RoutineHandle self;
    int selfSteps = 0;
    self = host->StartRoutine([](Probe* p, RoutineHandle* me, int& n) -> Routine {
        while (true) {
            ++n;
            if (n == 2) p->StopRoutine(*me);
            co_await NextFrame();
        }
    }(host, &self, selfSteps));
    Step(5);
    EXPECT_EQ(selfSteps, 2);
    EXPECT_FALSE(self.IsRunning());
    EXPECT_EQ(steps, 1);
}

TEST_F(Routines, FixedStepEndOfFrameAndUntil) {
    Probe* host = MakeHost();
    Time::SetFixedDeltaTime(0.02f);
    int fixedResumes = 0;
    host->StartRoutine([](int& n) -> Routine {
        for (int i = 0; i < 3; ++i) {
            co_await FixedStep();
            ++n;
        }
    }(fixedResumes));
    // 0.05 s holds two whole steps of 0.02 s, with 0.01 s left over. The routine asks for three,
    // so the 2 comes from the frame's length and not from the loop's end.
    Step(1, 0.05f);  // two fixed steps in this frame
    EXPECT_EQ(fixedResumes, 2);

    bool late = false, ended = false;
    // The routine copies this flag when it resumes, so `ended` can become true only if EndOfFrame
    // comes after LateUpdate.
    host->onLateUpdate = [&](Probe&) { late = true; };
    host->StartRoutine([](bool& lateSeen, bool& out) -> Routine {
        co_await EndOfFrame();
        out = lateSeen;
    }(late, ended));
    Step();
    EXPECT_TRUE(ended);

    bool gate = false, passed = false;
    host->StartRoutine([](bool& g, bool& out) -> Routine {
        co_await Until([&g] { return g; });
        out = true;
    }(gate, passed));
    Step(3);
    EXPECT_FALSE(passed);
    gate = true;
    Step();
    EXPECT_TRUE(passed);
}

TEST_F(Routines, ThrowingRoutineIsLoggedAndStoppedWithItsParent) {
    Probe* host = MakeHost();
    bool parentWentOn = false;
    // The child throws one frame after the start, while the parent is waiting for it. The parent
    // is ended along with it and does not run the line after its co_await.
    RoutineHandle h = host->StartRoutine([](bool& after) -> Routine {
        co_await []() -> Routine {
            co_await NextFrame();
            throw std::runtime_error("boom");
        }();
        after = true;
    }(parentWentOn));
    Step(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_FALSE(parentWentOn);
    EXPECT_TRUE(log.Contains("boom", LogLevel::Error));
}

TEST_F(Routines, ConditionsThatStopTheirRoutineOrThrowAreSafe) {
    Probe* host = MakeHost();
    bool after = false;
    host->StartRoutine([](Probe* h, bool& out) -> Routine {
        int calls = 0;
        // The first answer is false, so the routine stays waiting. The second call ends the
        // routine and still returns true, and that answer must not resume what has just been
        // ended.
        co_await Until([h, &calls] {
            if (++calls == 1) return false;
            h->GetSceneObject().SetActive(false);  // ends this very routine from inside its condition
            return true;
        });
        out = true;
    }(host, after));
    Step(2);
    EXPECT_FALSE(after);

    // Needed before the second half, since StartRoutine refuses a host whose object is inactive.
    host->GetSceneObject().SetActive(true);
    RoutineHandle throwing = host->StartRoutine([]() -> Routine {
        co_await Until([]() -> bool { throw std::runtime_error("bad condition"); });
    }());
    Step(2);
    EXPECT_FALSE(throwing.IsRunning());
    EXPECT_TRUE(log.Contains("bad condition", LogLevel::Error));
}

TEST_F(Routines, AThrowingHookIsReportedAndTheFrameGoesOn) {
    Probe* bad = MakeHost("bad");
    Probe* good = MakeHost("good");
    bad->onUpdate = [](Probe&) { throw std::runtime_error("update broke"); };
    Step(3);
    EXPECT_EQ(good->updates, 3);
    EXPECT_EQ(good->lateUpdates, 3);
    // One error per frame: a behaviour whose hook throws is not switched off and is called again
    // in the next frame.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    // Lists are still compacted afterwards.
    good->SetEnabled(false);
    Step();
    // Only `bad` is left on the list, since `good` has just been disabled.
    EXPECT_EQ(runtime->UpdatingBehaviourCount(), 1u);
}
