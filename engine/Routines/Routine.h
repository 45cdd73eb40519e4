#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Behaviour;
class IRoutineScheduler;
class Runtime;
struct RoutineState;

// Resumable timed work: a C++20 coroutine returning Routine, started on a host behaviour. It takes
// its first step at once, then is advanced by the runtime once per frame through what it awaits:
//
//     Routine Blink(Light* light) {
//         while (true) { light->Toggle(); co_await Seconds(0.5f); }
//     }
//
// A routine may await another routine, which then runs inside it to its end.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<promise_type> continuation;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    explicit operator bool() const { return static_cast<bool>(_handle); }
    Handle Release() {
        Handle h = _handle;
        _handle = {};
        return h;
    }

    // Awaiting a routine runs it inside the awaiting one: its first step at once, and the awaiting
    // routine goes on in the same step in which the inner one ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() & noexcept { return Awaiter{_handle}; }
    Awaiter operator co_await() && noexcept { return Awaiter{_handle}; }

private:
    explicit Routine(Handle h) : _handle(h) {}
    Handle _handle;
};

// The running routine as its starter sees it: empty for no routine. Copies name the same routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit operator bool() const { return static_cast<bool>(_state); }
    bool IsRunning() const;
    void Reset() { _state.reset(); }
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) { return a._state == b._state; }

private:
    friend class Runtime;
    friend class Behaviour;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : _state(std::move(state)) {}
    std::shared_ptr<RoutineState> _state;
};

enum class RoutineWait : uint8_t { None, NextFrame, Seconds, RealSeconds, FixedStep, EndOfFrame, Until };

// The scheduler's record of one started routine and of everything nested in it.
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    Routine::Handle root;
    Routine::Handle leaf;
    Behaviour* host = nullptr;
    // The runtime that started it, which owns the state, so it outlives it.
    IRoutineScheduler* scheduler = nullptr;
    RoutineWait wait = RoutineWait::None;
    uint64_t waitFrame = 0;
    double resumeAt = 0;
    std::function<bool()> predicate;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

// ---- what a routine can await ----

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Scaled game time: stands still while the time scale is 0.
struct Seconds {
    float seconds;
    explicit Seconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Real time, unaffected by the time scale.
struct RealSeconds {
    float seconds;
    explicit RealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes right after the next fixed step's physics.
struct FixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes at the end of this frame, after every late update.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Goes on at once when the predicate already holds, else checks it once per frame.
// With g++ 12, a lambda that captures objects with destructors (shared pointers, tasks) must not be
// written inside the co_await expression itself: the compiler may destroy that temporary twice. Build
// the predicate (or the Until) in a variable first, or loop on NextFrame.
struct Until {
    std::function<bool()> predicate;
    explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return !predicate || predicate(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace engine
