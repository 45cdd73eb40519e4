/*
 * Exercises WorkerTasks, which runs jobs on pool threads and hands their results to continuations
 * on the main thread. A test usually starts a job with Run, attaches a continuation with Then,
 * blocks in WaitIdle until the jobs are done, and calls Step to advance the frame in which
 * continuations are delivered. Waiting and stepping are separate on purpose: a finished task has
 * still delivered nothing. Other tests cover failure, cancellation, and jobs whose runtime is
 * destroyed while they run or wait, using atomic flags to hold a job at a known point.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Tasks/WorkerTasks.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing::HasSubstr;
using testing_support::EngineTest;

namespace {

// Polls with a short sleep and has no timeout, so a flag that is never set hangs the test. Jobs
// held here need their release flag set before WaitIdle is called.
void WaitFor(const std::atomic<bool>& flag) {
    while (!flag.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

class WorkerTasksTest : public EngineTest {
protected:
    // Jobs capture test locals; none may outlive the test.
    void TearDown() override {
        WorkerTasks::WaitIdle();
        EngineTest::TearDown();
    }
    // Reads through the runtime, so it must not be called between runtime.reset() and the creation
    // of the next one.
    uint64_t Frame() const { return runtime->GetClock().frameCount; }
};

TEST_F(WorkerTasksTest, ResultReachesTheContinuationOnTheMainThreadInALaterFrame) {
    const std::thread::id main = std::this_thread::get_id();
    std::thread::id jobThread, continuationThread;
    int calls = 0, seen = 0;
    uint64_t deliveredIn = 0;

    Task<int> task = WorkerTasks::Run([&] {
        jobThread = std::this_thread::get_id();
        return 42;
    });
    task.Then([&](Task<int>& t) {
        ++calls;
        seen = t.Result();
        continuationThread = std::this_thread::get_id();
        deliveredIn = Frame();
    });
    // Once this returns the job is finished and its result readable, yet the continuation has not
    // run, because no frame has passed.
    WorkerTasks::WaitIdle();
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), 42);
    EXPECT_EQ(calls, 0);

    // No frame passes between this reading and Step, so delivery is due at before + 1. The two
    // further frames show that the continuation is not called again.
    const uint64_t before = Frame();
    Step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, 42);
    EXPECT_EQ(deliveredIn, before + 1);
    EXPECT_EQ(continuationThread, main);
    EXPECT_NE(jobThread, main);
}

TEST_F(WorkerTasksTest, ContinuationNeverRunsInsideThenOrInTheFrameItWasAttachedIn) {
    Task<int> task = WorkerTasks::Run([] { return 1; });
    WorkerTasks::WaitIdle();
    ASSERT_TRUE(task.IsDone());

    int first = 0, second = 0, fromUpdate = 0;
    uint64_t firstFrame = 0, secondFrame = 0, attachedIn = 0, fromUpdateFrame = 0;
    // Runs before the task delivery in each frame, like game code in an update.
    runtime->AddFrameSystem([&] {
        // Zero means not attached yet, so the system attaches one continuation in its first frame
        // and does nothing afterwards.
        if (attachedIn != 0) return;
        attachedIn = Frame();
        task.Then([&](Task<int>&) {
            ++fromUpdate;
            fromUpdateFrame = Frame();
        });
    });
    task.Then([&](Task<int>& t) {
        ++first;
        firstFrame = Frame();
        // Attached during delivery, in the first stepped frame. The frame system attaches its own
        // continuation in that same frame, so both have to wait for the second Step even though
        // the task was done long before.
        t.Then([&](Task<int>&) {
            ++second;
            secondFrame = Frame();
        });
        EXPECT_EQ(second, 0);
    });
    EXPECT_EQ(first, 0);
    Step();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(fromUpdate, 0);
    Step();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(secondFrame, firstFrame + 1);
    EXPECT_EQ(fromUpdate, 1);
    EXPECT_EQ(fromUpdateFrame, attachedIn + 1);
}

TEST_F(WorkerTasksTest, AFailedJobCarriesItsMessageAndStillDelivers) {
    Task<int> task = WorkerTasks::Run([]() -> int { throw std::runtime_error("disk on fire"); });
    // An int has no what() to read, so the task reports a fixed message instead. The lambda
    // returns nothing, which makes this a Task<void>.
    Task<void> odd = WorkerTasks::Run([] { throw 5; });
    bool delivered = false;
    task.Then([&](Task<int>& t) { delivered = t.Failed(); });
    WorkerTasks::WaitIdle();
    Step();

    EXPECT_TRUE(delivered);
    EXPECT_TRUE(task.IsDone());
    EXPECT_TRUE(task.Failed());
    EXPECT_FALSE(task.IsCancelled());
    EXPECT_EQ(task.Error(), "disk on fire");
    // The job's own std::runtime_error is not rethrown. Result() raises a std::logic_error for a
    // task without a result, and the original message is read through Error().
    EXPECT_THROW(task.Result(), std::logic_error);
    EXPECT_TRUE(odd.Failed());
    EXPECT_EQ(odd.Error(), "unknown exception");
    EXPECT_THROW(odd.Result(), std::logic_error);
}

TEST_F(WorkerTasksTest, AJobCancelledBeforeItStartsNeverRuns) {
    CancellationSource source;
    // Cancelled before Run, so the outcome does not depend on how soon a pool thread picks the job
    // up.
    source.Cancel();
    std::atomic<bool> ran{false};
    Task<int> task = WorkerTasks::Run(
        [&](CancellationToken) {
            ran = true;
            return 1;
        },
        source.Token());
    bool deliveredCancelled = false;
    task.Then([&](Task<int>& t) { deliveredCancelled = t.IsCancelled(); });
    WorkerTasks::WaitIdle();
    Step();

    EXPECT_FALSE(ran);
    EXPECT_TRUE(task.IsDone());
    EXPECT_TRUE(task.IsCancelled());
    EXPECT_FALSE(task.Failed());
    EXPECT_EQ(task.Error(), "");
    EXPECT_THROW(task.Result(), std::logic_error);
    EXPECT_TRUE(deliveredCancelled);
}

TEST_F(WorkerTasksTest, CancellingARunningJobEndsItCancelledWhetherOrNotItLooks) {
    for (bool looks : {true, false}) {
        SCOPED_TRACE(looks ? "checks the token" : "ignores the token");
        CancellationSource source;
        std::atomic<bool> started{false}, release{false};
        Task<int> task = WorkerTasks::Run(
            [&, looks](CancellationToken token) {
                started = true;
                // With looks set, the exception from ThrowIfCancelled is the only way out of this
                // loop. Without it the job ignores the token and returns 7, and that value must
                // still be withheld.
                if (looks)
                    while (true) {
                        token.ThrowIfCancelled();
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    }
                WaitFor(release);
                return 7;
            },
            source.Token());
        // Makes sure the job is already running. Otherwise the cancel could come before its start,
        // which is the case of the previous test.
        WaitFor(started);
        source.Cancel();
        // Set after Cancel, so the job that ignores its token cannot return 7 before the
        // cancellation is in place.
        release = true;
        WorkerTasks::WaitIdle();
        EXPECT_TRUE(task.IsCancelled());
        EXPECT_FALSE(task.Failed());
        EXPECT_THROW(task.Result(), std::logic_error);
    }
}

TEST_F(WorkerTasksTest, ManyJobsFinishIncludingVoidAndMoveOnlyOnes) {
    std::atomic<int> count{0};
    std::vector<Task<void>> tasks;
    for (int i = 0; i < 200; ++i) tasks.push_back(WorkerTasks::Run([&count] { ++count; }));
    // The unique_ptr makes this lambda impossible to copy, so Run has to move the job all the way
    // to the thread that calls it.
    Task<int> moveOnly = WorkerTasks::Run([p = std::make_unique<int>(5)] { return *p; });
    WorkerTasks::WaitIdle();
    EXPECT_EQ(count, 200);
    for (const auto& t : tasks) {
        EXPECT_TRUE(t.IsDone());
        EXPECT_NO_THROW(t.Result());
    }
    EXPECT_EQ(moveOnly.Result(), 5);
}

// The job runs past its runtime only on the plain values it was given: it sees its token cancelled,
// its result is not given, and nothing of it reaches the next runtime.
TEST_F(WorkerTasksTest, AJobThatFinishesAfterItsRuntimeWentEndsCancelledAndDeliversNothing) {
    std::atomic<bool> started{false}, release{false}, sawCancelled{false};
    Task<int> task = WorkerTasks::Run([&started, &release, &sawCancelled](CancellationToken token) {
        started = true;
        WaitFor(release);
        sawCancelled = token.IsCancelled();
        return 3;
    });
    int oldCalls = 0;
    auto capture = std::make_shared<int>(0);
    // After capture.reset() below, the copy inside the continuation is the only owner left. The
    // weak pointer therefore expires exactly when the continuation is destroyed.
    std::weak_ptr<int> captured = capture;
    task.Then([&oldCalls, capture](Task<int>&) { ++oldCalls; });
    capture.reset();
    WaitFor(started);

    // The job is still held in WaitFor, and this thread releases it only later, so destroying the
    // runtime must not wait for running jobs or the test would deadlock.
    runtime.reset();
    EXPECT_TRUE(captured.expired()) << "the continuation goes with its runtime";
    // Often at the old runtime's address, which must not pass for the old one.
    runtime = std::make_unique<Runtime>();
    // Released only once the new runtime exists, so the job finishes while a runtime is present
    // that is not its own.
    release = true;
    WorkerTasks::WaitIdle();
    EXPECT_TRUE(sawCancelled);
    EXPECT_TRUE(task.IsCancelled());
    EXPECT_THROW(task.Result(), std::logic_error);

    bool seenCancelled = false;
    int newCalls = 0;
    // The task outlives its runtime and can take a new continuation, which gets the cancelled
    // state in a frame of the new runtime.
    task.Then([&](Task<int>& t) { seenCancelled = t.IsCancelled(); });
    WorkerTasks::Run([] { return 4; }).Then([&](Task<int>& t) { newCalls += t.Result(); });
    WorkerTasks::WaitIdle();
    Step(2);
    EXPECT_EQ(oldCalls, 0);
    EXPECT_TRUE(seenCancelled) << "the new runtime delivers what is attached under it";
    EXPECT_EQ(newCalls, 4) << "and its own jobs run";
}

TEST_F(WorkerTasksTest, AJobStillQueuedWhenItsRuntimeGoesNeverRuns) {
    // Every thread of the pool busy, so the last job waits in the queue.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    // A reported concurrency of 0 gives one blocker and 16 gives four. With fewer blockers than
    // pool threads, a spare thread would run the last job at once.
    std::atomic<unsigned> busy{0};
    std::atomic<bool> release{false}, queuedRan{false};
    std::vector<Task<void>> blockers;
    for (unsigned i = 0; i < threads; ++i)
        blockers.push_back(WorkerTasks::Run([&busy, &release] {
            ++busy;
            WaitFor(release);
        }));
    while (busy < threads) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Task<void> queued = WorkerTasks::Run([&queuedRan] { queuedRan = true; });

    // The runtime has to go before the blockers are released, or a freed thread could start the
    // queued job while its runtime still exists.
    runtime.reset();
    release = true;
    WorkerTasks::WaitIdle();
    EXPECT_FALSE(queuedRan);
    EXPECT_TRUE(queued.IsCancelled());
    // These jobs took no token and returned normally, yet they end cancelled because their runtime
    // was gone by then.
    for (const auto& blocker : blockers) EXPECT_TRUE(blocker.IsCancelled());
    runtime = std::make_unique<Runtime>();
}

TEST_F(WorkerTasksTest, AThrowingContinuationIsLoggedAndTheOthersStillRun) {
    Task<int> task = WorkerTasks::Run([] { return 1; });
    bool later = false;
    // Attached before the other one, so delivery has to get past the exception to reach the second
    // continuation.
    task.Then([](Task<int>&) { throw std::runtime_error("oops"); });
    task.Then([&](Task<int>&) { later = true; });
    WorkerTasks::WaitIdle();
    Step();
    EXPECT_TRUE(later);
    EXPECT_TRUE(log.Contains("oops", LogLevel::Error));
}

TEST_F(WorkerTasksTest, JobsCannotWaitForThePoolAndThePoolRestartsAfterShutdown) {
    // A job that waited for the pool to go idle would be waiting for itself. WaitIdle throws
    // instead, and the exception becomes the job's failure.
    Task<void> waiting = WorkerTasks::Run([] { WorkerTasks::WaitIdle(); });
    WorkerTasks::WaitIdle();
    EXPECT_TRUE(waiting.Failed());
    EXPECT_THAT(waiting.Error(), HasSubstr("inside a job"));

    WorkerTasks::Shutdown();
    // No call restarts the pool explicitly; Run after Shutdown is enough.
    Task<int> again = WorkerTasks::Run([] { return 11; });
    WorkerTasks::WaitIdle();
    EXPECT_EQ(again.Result(), 11);
}

TEST_F(WorkerTasksTest, TheFirstContinuationMayBeAttachedFromInsideAFrameSystem) {
    // Kept in one struct so that the frame system below captures a single pointer.
    struct Counts {
        Task<int> task;
        int attached = 0, delivered = 0;
    } counts{WorkerTasks::Run([] { return 4; })};
    WorkerTasks::WaitIdle();
    // Attaching registers the delivery system with the runtime while the runtime runs its systems; the
    // small capture lives inside the system's own storage, which must survive that.
    runtime->AddFrameSystem([c = &counts] {
        if (c->attached == 0) c->task.Then([c](Task<int>& t) { c->delivered += t.Result(); });
        ++c->attached;
    });
    Step(3);
    // The system runs in all three frames but calls Then only in the first, so the result is added
    // once: 0 + 4.
    EXPECT_EQ(counts.attached, 3);
    EXPECT_EQ(counts.delivered, 4);
}
