#pragma once

#include <deque>

#include "engine/Routines/Routine.h"
#include "foundation/Singletons/Singleton.h"

// Runs queued routines one after another, in the order they were queued, on one object of the scene.
class Coroutiner final : public Singleton<Coroutiner> {
public:
    void EnqueueCoroutine(engine::Routine routine);

    bool IsRunning() const { return isRunning; }
    size_t QueuedCount() const { return _queue.size(); }

private:
    engine::Routine RunQueue();

    std::deque<engine::Routine> _queue;
    bool isRunning = false;
};
