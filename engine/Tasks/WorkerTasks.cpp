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

// Continuations waiting for their task, all on the main thread. They belong to the runtime that was
// current when they were attached and are dropped with it, so none runs into a later test or session.
class Dispatcher {
public:
    void Queue(std::shared_ptr<const detail::TaskStateBase> state, std::function<void()> continuation) {
        Runtime* runtime = EnsureRegistered();
        if (!runtime) {
            Log::Warning("A task continuation was dropped: no engine runtime is running to deliver it.");
            return;
        }
        _pending.push_back({std::move(state), std::move(continuation), runtime->GetClock().frameCount});
    }

    void Deliver(uint64_t generation) {
        if (generation != _generation || !_runtime) return;
        const uint64_t frame = _runtime->GetClock().frameCount;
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

    void Forget(uint64_t generation) {
        if (generation != _generation) return;
        _runtime = nullptr;
        // Moved out first: destroying a continuation's captures may attach or drop others.
        auto dropped = std::move(_pending);
        _pending.clear();
    }

private:
    struct Pending {
        std::shared_ptr<const detail::TaskStateBase> state;
        std::function<void()> continuation;
        uint64_t frame;
    };

    // Lives inside the runtime's frame system; its end is how the dispatcher learns the runtime is gone,
    // even when a new runtime later takes the same address.
    struct Registration {
        explicit Registration(uint64_t g) : generation(g) {}
        ~Registration();
        uint64_t generation;
    };

    Runtime* EnsureRegistered() {
        Runtime* current = Runtime::TryCurrent();
        if (current && current == _runtime) return current;
        // A different runtime is current: what was attached under the old one is not delivered.
        Forget(_generation);
        if (!current) return nullptr;
        ++_generation;
        _runtime = current;
        auto registration = std::make_shared<Registration>(_generation);
        current->AddFrameSystem([registration] { Instance().Deliver(registration->generation); });
        return current;
    }

public:
    static Dispatcher& Instance() {
        static Dispatcher dispatcher;
        return dispatcher;
    }

private:
    Runtime* _runtime = nullptr;
    uint64_t _generation = 0;
    std::vector<Pending> _pending;
};

Dispatcher::Registration::~Registration() {
    Dispatcher::Instance().Forget(generation);
}

}  // namespace

namespace detail {

void Submit(std::unique_ptr<Job> job) {
    ThePool().Submit(std::move(job));
}

void QueueContinuation(std::shared_ptr<const TaskStateBase> state, std::function<void()> continuation) {
    Dispatcher::Instance().Queue(std::move(state), std::move(continuation));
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

}  // namespace detail

void WorkerTasks::WaitIdle() {
    ThePool().WaitIdle();
}

void WorkerTasks::Shutdown() {
    ThePool().Shutdown();
}

}  // namespace engine
