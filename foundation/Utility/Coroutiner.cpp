#include "foundation/Utility/Coroutiner.h"

#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(Coroutiner)

void Coroutiner::EnqueueCoroutine(engine::Routine routine) {
    _queue.push_back(std::move(routine));
    if (!isRunning) StartRoutine(RunQueue());
}

engine::Routine Coroutiner::RunQueue() {
    isRunning = true;
    while (!_queue.empty()) {
        engine::Routine next = std::move(_queue.front());
        _queue.pop_front();
        co_await next;
    }
    isRunning = false;
}
