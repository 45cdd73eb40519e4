/*
 * Feeds queued routines to a single runner routine, which is started on demand and ends when the
 * queue is empty.
 */
#include "foundation/Utility/Coroutiner.h"

#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(Coroutiner)

void Coroutiner::EnqueueCoroutine(engine::Routine routine) {
    _queue.push_back(std::move(routine));
    if (!_run.IsRunning()) _run = StartRoutine(RunQueue());
}

engine::Routine Coroutiner::RunQueue() {
    while (!_queue.empty()) {
        // Taken off the queue before the wait, so QueuedCount leaves out the routine in progress.
        engine::Routine next = std::move(_queue.front());
        _queue.pop_front();
        co_await next;
    }
}
