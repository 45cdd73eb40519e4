#pragma once

#include <deque>

#include "engine/Routines/Routine.h"
#include "foundation/Singletons/Singleton.h"

// Runs queued routines one after another, in the order they were queued, on one object of the scene.
class Coroutiner final : public Singleton<Coroutiner> {
public:
    void EnqueueCoroutine(engine::Routine routine);

    bool IsRunning() const { return _run.IsRunning(); }
    size_t QueuedCount() const { return _queue.size(); }

private:
    engine::Routine RunQueue();

    std::deque<engine::Routine> _queue;
    // The queue's run; it ends with the object's deactivation, and the next routine queued starts another.
    engine::RoutineHandle _run;
};
