#include "engine/Tasks/WorkerTasks.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"

namespace engine {
namespace {

thread_local bool t_OnWorker = false;

class Pool {
public:
    ~Pool() { Shutdown(); }

    void Submit(std::unique_ptr<detail::Job> job) {
        {
            std::unique_lock lock(_mutex);
            if (!_stopping) {
                StartThreads();
                if (!_threads.empty()) {
                    _queue.push_back(std::move(job));
                    _wake.notify_one();
                    return;
                }
            }
        }
        // Shutting down, or no thread could be started: the job ends cancelled rather than never.
        job->Execute(false);
    }

    void WaitIdle() {
        if (t_OnWorker) throw std::logic_error("WorkerTasks::WaitIdle cannot wait from inside a job");
        std::unique_lock lock(_mutex);
        _idle.wait(lock, [this] { return _queue.empty() && _running == 0; });
    }

    void Shutdown() {
        if (t_OnWorker) throw std::logic_error("WorkerTasks::Shutdown cannot be called from inside a job");
        std::vector<std::thread> threads;
        std::deque<std::unique_ptr<detail::Job>> unstarted;
        {
            std::unique_lock lock(_mutex);
            _stopping = true;
            threads = std::move(_threads);
            _threads.clear();
            unstarted = std::move(_queue);
            _queue.clear();
            _wake.notify_all();
        }
        for (auto& t : threads) t.join();
        for (auto& job : unstarted) job->Execute(false);
        unstarted.clear();
        std::unique_lock lock(_mutex);
        _stopping = false;
        _idle.notify_all();
    }

private:
    void StartThreads() {
        if (!_threads.empty()) return;
        const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
        try {
            for (unsigned i = 0; i < count; ++i) _threads.emplace_back([this] { Work(); });
        } catch (const std::system_error& e) {
            if (_threads.empty()) Log::Error(fmt::format("No worker thread could be started: {}.", e.what()));
        }
    }

    void Work() {
        t_OnWorker = true;
        std::unique_lock lock(_mutex);
        for (;;) {
            _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
            if (_queue.empty()) return;
            std::unique_ptr<detail::Job> job = std::move(_queue.front());
            _queue.pop_front();
            ++_running;
            lock.unlock();
            job->Execute(true);
            // The job's captures go before it counts as finished, so WaitIdle also means "released".
            job.reset();
            lock.lock();
            --_running;
            if (_queue.empty() && _running == 0) _idle.notify_all();
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::unique_ptr<detail::Job>> _queue;
    std::vector<std::thread> _threads;
    int _running = 0;
    bool _stopping = false;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

// The jobs and continuations of one runtime, a service of it. Continuations run on the main thread
// from its frame system; when the runtime goes, its jobs are cancelled and its continuations dropped,
// so none runs into a later test or session.
class Dispatcher {
public:
    Dispatcher() : _runtime(Runtime::Current()) {
        // Removed by the destructor, so `this` is never called once gone.
        _frameSystem = _runtime.AddFrameSystem([this] { Deliver(); });
    }
    ~Dispatcher() {
        _gone->store(true, std::memory_order_release);
        _runtime.RemoveFrameSystem(_frameSystem);
        // Moved out first: destroying a continuation's captures may attach or drop others.
        auto dropped = std::move(_pending);
        _pending.clear();
    }
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    void Queue(std::shared_ptr<const detail::TaskStateBase> state, std::function<void()> continuation) {
        _pending.push_back({std::move(state), std::move(continuation), _runtime.GetClock().frameCount});
    }

    std::shared_ptr<const std::atomic<bool>> Gone() const { return _gone; }

private:
    void Deliver() {
        const uint64_t frame = _runtime.GetClock().frameCount;
        // Taken out first: a continuation may attach new ones, which wait for a later frame.
        std::vector<std::function<void()>> ready;
        std::vector<Pending> waiting;
        for (auto& p : _pending) {
            if (p.frame < frame && p.state->Outcome() != detail::TaskOutcome::Pending)
                ready.push_back(std::move(p.continuation));
            else
                waiting.push_back(std::move(p));
        }
        _pending = std::move(waiting);
        for (auto& continuation : ready) {
            try {
                continuation();
            } catch (const std::exception& e) {
                Log::Error(fmt::format("A task continuation threw: {}", e.what()));
            } catch (...) {
                Log::Error("A task continuation threw an unknown exception.");
            }
        }
    }

    struct Pending {
        std::shared_ptr<const detail::TaskStateBase> state;
        std::function<void()> continuation;
        uint64_t frame;
    };

    // The runtime owns the dispatcher, so it outlives it.
    Runtime& _runtime;
    int _frameSystem = 0;
    // Shared with the tokens of the runtime's jobs, which may outlive the dispatcher.
    std::shared_ptr<std::atomic<bool>> _gone = std::make_shared<std::atomic<bool>>(false);
    std::vector<Pending> _pending;
};

}  // namespace

namespace detail {

void Submit(std::unique_ptr<Job> job) {
    ThePool().Submit(std::move(job));
}

void QueueContinuation(std::shared_ptr<const TaskStateBase> state, std::function<void()> continuation) {
    if (!Runtime::TryCurrent()) {
        Log::Warning("A task continuation was dropped: no engine runtime is running to deliver it.");
        return;
    }
    Service<Dispatcher>().Queue(std::move(state), std::move(continuation));
}

void ThrowResultUnavailable(TaskOutcome outcome, const std::string& error) {
    switch (outcome) {
        case TaskOutcome::Pending:
            throw std::logic_error("the task has not finished");
        case TaskOutcome::Failed:
            throw std::logic_error("the task failed: " + error);
        case TaskOutcome::Cancelled:
            throw std::logic_error("the task was cancelled");
        case TaskOutcome::Succeeded:
            break;
    }
    throw std::logic_error("the task has no result");
}

CancellationToken LinkToRuntime(CancellationToken token) {
    // A job that starts another passes its own token on, which is linked already.
    if (t_OnWorker || !Runtime::TryCurrent()) return token;
    token._runtimeGone = Service<Dispatcher>().Gone();
    return token;
}

}  // namespace detail

void WorkerTasks::WaitIdle() {
    ThePool().WaitIdle();
}

void WorkerTasks::Shutdown() {
    ThePool().Shutdown();
}

}  // namespace engine
