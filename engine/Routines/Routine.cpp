/*
 * Passes control between nested coroutines and records what a suspended routine is waiting for. A
 * started routine and everything it awaits share one RoutineState, whose leaf is the innermost
 * coroutine. Awaiting a child hands it the state and makes it the leaf; when the child ends, its
 * parent becomes the leaf again. The wait types go through Suspend, then add their own resume
 * time, predicate or place in a scheduler list.
 */
#include "engine/Routines/Routine.h"

#include <fmt/format.h>

#include "engine/Routines/RoutineScheduler.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // A nested routine hands control back to the routine that awaited it, unless the whole
    // routine is being stopped.
    if (p.continuation && p.state && !p.state->stopRequested) {
        p.state->leaf = p.continuation;
        // Returning the handle resumes the parent directly, without a nested resume() call that
        // would deepen the stack.
        return p.continuation;
    }
    // Control goes back to whoever resumed the routine; the finished frame stays suspended until
    // its owner destroys it.
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // A routine only runs once started, and starting gives it its state.
    if (!state) return;
    try {
        // Rethrown only to sort the exception by type; nothing leaves this function.
        throw;
    } catch (const std::exception& e) {
        state->scheduler->RoutineFailed(fmt::format("A routine failed and was stopped: {}", e.what()));
    } catch (...) {
        state->scheduler->RoutineFailed("A routine failed and was stopped.");
    }
    // FinalAwaiter runs next and sees this flag, so a failure in a nested routine ends the whole
    // routine instead of resuming the parent as if the child had finished.
    state->stopRequested = true;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = other._handle;
        other._handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
    promise_type& p = child.promise();
    p.state = parent.promise().state;
    p.continuation = parent;
    if (p.state) p.state->leaf = child;
    return child;
}

bool RoutineHandle::IsRunning() const { return _state && !_state->finished; }

namespace {

RoutineState* Suspend(Routine::Handle h, RoutineWait wait) {
    RoutineState* state = h.promise().state;
    if (!state) return nullptr;
    state->leaf = h;
    state->wait = wait;
    state->waitFrame = state->scheduler->RoutineFrame();
    return state;
}

}  // namespace

void NextFrame::await_suspend(Routine::Handle h) const { Suspend(h, RoutineWait::NextFrame); }

void Seconds::await_suspend(Routine::Handle h) const {
    // An absolute time on the scaled clock: 0.5 seconds awaited at 10.0 gives 10.5.
    if (RoutineState* s = Suspend(h, RoutineWait::Seconds)) s->resumeAt = s->scheduler->RoutineTime() + seconds;
}

void RealSeconds::await_suspend(Routine::Handle h) const {
    if (RoutineState* s = Suspend(h, RoutineWait::RealSeconds))
        s->resumeAt = s->scheduler->RealNow() + seconds;
}

void FixedStep::await_suspend(Routine::Handle h) const {
    if (RoutineState* s = Suspend(h, RoutineWait::FixedStep)) s->scheduler->WaitFixedStep(*s);
}

void EndOfFrame::await_suspend(Routine::Handle h) const {
    if (RoutineState* s = Suspend(h, RoutineWait::EndOfFrame)) s->scheduler->WaitEndOfFrame(*s);
}

void Until::await_suspend(Routine::Handle h) {
    // await_ready has already tried the predicate once and found it false; from here the state
    // owns it.
    if (RoutineState* s = Suspend(h, RoutineWait::Until)) s->predicate = std::move(predicate);
}

}  // namespace engine
