#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace engine {

// Thrown by CancellationToken::ThrowIfCancelled; a job that lets it escape ends cancelled, not failed.
class TaskCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "the task was cancelled"; }
};

class CancellationToken;
namespace detail {
// The token cancelled as well when the current runtime goes; as it is, without a runtime or from
// inside a job. Main thread.
CancellationToken LinkToRuntime(CancellationToken token);
}  // namespace detail

// What a job checks to stop early. A default token is never cancelled.
class CancellationToken {
public:
    CancellationToken() = default;

    bool IsCancelled() const { return Set(_flag) || Set(_runtimeGone); }
    void ThrowIfCancelled() const {
        if (IsCancelled()) throw TaskCancelled();
    }

private:
    friend class CancellationSource;
    friend CancellationToken detail::LinkToRuntime(CancellationToken token);
    explicit CancellationToken(std::shared_ptr<const std::atomic<bool>> flag) : _flag(std::move(flag)) {}
    static bool Set(const std::shared_ptr<const std::atomic<bool>>& flag) {
        return flag && flag->load(std::memory_order_acquire);
    }

    std::shared_ptr<const std::atomic<bool>> _flag;
    // Raised when the runtime the job was started under goes.
    std::shared_ptr<const std::atomic<bool>> _runtimeGone;
};


class CancellationSource {
public:
    CancellationSource() : _flag(std::make_shared<std::atomic<bool>>(false)) {}

    CancellationToken Token() const { return CancellationToken(_flag); }
    void Cancel() { _flag->store(true, std::memory_order_release); }
    bool IsCancelled() const { return _flag->load(std::memory_order_acquire); }

private:
    std::shared_ptr<std::atomic<bool>> _flag;
};

template <class T>
class Task;

namespace detail {

enum class TaskOutcome { Pending, Succeeded, Failed, Cancelled };

// Written once by the worker: the result or error first, then the outcome, which publishes them.
class TaskStateBase {
public:
    TaskOutcome Outcome() const { return _outcome.load(std::memory_order_acquire); }
    // Only meaningful once the outcome is no longer Pending.
    const std::string& ErrorText() const { return _error; }
    void Finish(TaskOutcome outcome, std::string error = {}) {
        _error = std::move(error);
        _outcome.store(outcome, std::memory_order_release);
    }

private:
    std::atomic<TaskOutcome> _outcome{TaskOutcome::Pending};
    std::string _error;
};

template <class T>
class TaskState : public TaskStateBase {
public:
    std::optional<T> result;
};

template <>
class TaskState<void> : public TaskStateBase {};

class Job {
public:
    virtual ~Job() = default;
    // `run` is false when the pool shuts down before the job started.
    virtual void Execute(bool run) = 0;
};

void Submit(std::unique_ptr<Job> job);
// Runs `continuation` on the main thread, in a frame after this one, once `state` has finished.
void QueueContinuation(std::shared_ptr<const TaskStateBase> state, std::function<void()> continuation);
[[noreturn]] void ThrowResultUnavailable(TaskOutcome outcome, const std::string& error);

template <class T, class F>
class JobOf : public Job {
public:
    JobOf(std::shared_ptr<TaskState<T>> state, F job, CancellationToken token)
        : _state(std::move(state)), _job(std::move(job)), _token(std::move(token)) {}

    void Execute(bool run) override {
        if (!run || _token.IsCancelled()) {
            _state->Finish(TaskOutcome::Cancelled);
            return;
        }
        try {
            if constexpr (std::is_void_v<T>)
                Invoke();
            else
                _state->result.emplace(Invoke());
        } catch (const TaskCancelled&) {
            _state->Finish(TaskOutcome::Cancelled);
            return;
        } catch (const std::exception& e) {
            _state->Finish(TaskOutcome::Failed, e.what());
            return;
        } catch (...) {
            _state->Finish(TaskOutcome::Failed, "unknown exception");
            return;
        }
        // Whoever cancelled no longer wants the result, even if the job did not look at the token.
        if (_token.IsCancelled()) {
            if constexpr (!std::is_void_v<T>) _state->result.reset();
            _state->Finish(TaskOutcome::Cancelled);
            return;
        }
        _state->Finish(TaskOutcome::Succeeded);
    }

private:
    decltype(auto) Invoke() {
        if constexpr (std::is_invocable_v<F&, CancellationToken>)
            return _job(_token);
        else
            return _job();
    }

    std::shared_ptr<TaskState<T>> _state;
    F _job;
    CancellationToken _token;
};

}  // namespace detail

// The handle to a job's outcome; copies share it. The main thread polls it or attaches continuations.
template <class T>
class Task {
public:
    // An empty handle: never done.
    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : _state(std::move(state)) {}

    bool IsValid() const { return _state != nullptr; }
    // Finished in any way: succeeded, failed or cancelled.
    bool IsDone() const { return Outcome() != detail::TaskOutcome::Pending; }
    bool IsCancelled() const { return Outcome() == detail::TaskOutcome::Cancelled; }
    bool Failed() const { return Outcome() == detail::TaskOutcome::Failed; }
    // The message of the exception the job threw; empty unless it failed.
    std::string Error() const { return Failed() ? _state->ErrorText() : std::string(); }
    // The job's value (nothing for Task<void>). Throws std::logic_error unless the job succeeded.
    decltype(auto) Result() const {
        const detail::TaskOutcome outcome = Outcome();
        if (outcome != detail::TaskOutcome::Succeeded)
            detail::ThrowResultUnavailable(outcome,
                                           outcome == detail::TaskOutcome::Failed ? _state->ErrorText() : "");
        if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*_state->result);
    }

    // Main thread only. Runs on the main thread in a later frame once the job has finished, however it
    // finished; never inside this call. Dropped if the runtime it was attached under goes away first.
    void Then(std::function<void(Task<T>&)> continuation) const {
        if (!_state) throw std::logic_error("Task::Then on an empty task");
        if (!continuation) throw std::invalid_argument("Task::Then: the continuation is empty");
        detail::QueueContinuation(_state, [state = _state, continuation = std::move(continuation)] {
            Task<T> task(state);
            continuation(task);
        });
    }

private:
    detail::TaskOutcome Outcome() const { return _state ? _state->Outcome() : detail::TaskOutcome::Pending; }

    std::shared_ptr<detail::TaskState<T>> _state;
};

// Work off the main thread on a small pool (hardware threads, at most 4), started on first use. The
// threads are the program's; the jobs belong to the runtime they were started under, which cancels
// them when it goes: one not started yet is skipped, a running one sees its token cancelled and ends
// cancelled whatever it returns, and no continuation of that runtime runs any more. A job takes plain
// values and gives plain values back; it touches no object, resource, service or log.
class WorkerTasks {
public:
    // `job` is T(CancellationToken) or T(). It is skipped, and its task ends cancelled, when the token
    // is cancelled before it starts; an exception it throws ends the task failed with its message.
    template <class F>
    static auto Run(F job, CancellationToken token = {}) {
        constexpr bool takesToken = std::is_invocable_v<F&, CancellationToken>;
        static_assert(takesToken || std::is_invocable_v<F&>, "a job takes a CancellationToken or nothing");
        using Returned = typename std::conditional_t<takesToken, std::invoke_result<F&, CancellationToken>,
                                                     std::invoke_result<F&>>::type;
        using T = std::remove_cvref_t<Returned>;
        auto state = std::make_shared<detail::TaskState<T>>();
        detail::Submit(std::make_unique<detail::JobOf<T, F>>(state, std::move(job),
                                                             detail::LinkToRuntime(std::move(token))));
        return Task<T>(std::move(state));
    }

    // Blocks until every queued and running job has finished. Not from inside a job.
    static void WaitIdle();
    // Joins the pool; jobs not started yet end cancelled. The next Run starts a new pool. Not from inside
    // a job. Also runs at process exit.
    static void Shutdown();
};

}  // namespace engine
