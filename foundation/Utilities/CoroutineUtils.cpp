#include "foundation/Utilities/CoroutineUtils.h"

#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneHost.h"
#include "engine/Core/Time.h"

using engine::Behaviour;
using engine::NextFrame;
using engine::Routine;
using engine::RoutineHandle;
using engine::Time;

namespace {

// The first subtraction uses the starting frame's time: the action runs in the step after the
// summed frame times, counting the starting frame, reach the delay.
Routine DelayedRoutine(CoroutineUtils::Action action, float remaining) {
    while (remaining > 0) {
        remaining -= Time::DeltaTime();
        co_await NextFrame();
    }
    action();
}

Routine NextFrameRoutine(CoroutineUtils::Action action) {
    co_await NextFrame();
    action();
}

Routine LoopRoutine(CoroutineUtils::Action action, float remaining) {
    while (remaining > 0) {
        remaining -= Time::DeltaTime();
        action();
        co_await NextFrame();
    }
}

}  // namespace

bool CoroutineUtils::CheckHost(Behaviour* host) {
    if (host && !host->IsDead()) return true;
    engine::Log::Error("CoroutineUtils: there is no host to run the routine on.");
    return false;
}

RoutineHandle CoroutineUtils::InvokeDelayed(Behaviour* host, Action action, float delay) {
    if (!action) return {};
    if (delay < MIN_INVOKE_DELAY) {
        action();
        return {};
    }
    if (!CheckHost(host)) return {};
    return host->StartRoutine(DelayedRoutine(std::move(action), delay));
}

RoutineHandle CoroutineUtils::InvokeDelayedGlobal(Action action, float delay) {
    if (!action) return {};
    if (delay < MIN_INVOKE_DELAY) {
        action();
        return {};
    }
    return InvokeDelayed(GlobalBehaviour(), std::move(action), delay);
}

RoutineHandle CoroutineUtils::InvokeNextFrame(Behaviour* host, Action action) {
    if (!action || !CheckHost(host)) return {};
    return host->StartRoutine(NextFrameRoutine(std::move(action)));
}

RoutineHandle CoroutineUtils::InvokeLooped(Behaviour* host, Action action, float duration) {
    if (!action || !CheckHost(host)) return {};
    return host->StartRoutine(LoopRoutine(std::move(action), duration));
}

RoutineHandle CoroutineUtils::StartGlobalCoroutine(Routine routine) {
    if (!routine) return {};
    // Between closing the last scene and opening the next there is no host to run it on.
    GlobalSceneBehaviour* host = GlobalBehaviour();
    if (!CheckHost(host)) return {};
    return host->StartRoutine(std::move(routine));
}

void CoroutineUtils::StopGlobalCoroutine(RoutineHandle& slot) {
    if (!slot) return;
    // The routine may run on any open scene's host; only its own host stops it.
    if (engine::Runtime* runtime = engine::Runtime::TryCurrent())
        for (engine::Scene* scene : runtime->OpenScenes())
            if (GlobalSceneBehaviour* host = engine::FindSceneHost<GlobalSceneBehaviour>(*scene))
                host->StopRoutine(slot);
    slot.Reset();
}

void CoroutineUtils::StopCoroutine(Behaviour* host, RoutineHandle& slot) {
    if (!slot) return;
    // A destroyed host has no routines left to stop; the slot is emptied all the same.
    if (host && !host->IsDead()) host->StopRoutine(slot);
    slot.Reset();
}

void CoroutineUtils::StartAndReplaceCoroutine(Behaviour* host, Routine routine, RoutineHandle& slot) {
    StopCoroutine(host, slot);
    if (!routine || !CheckHost(host)) return;
    slot = host->StartRoutine(std::move(routine));
}

GlobalSceneBehaviour* CoroutineUtils::GlobalBehaviour() {
    return engine::SceneHost<GlobalSceneBehaviour>("GlobalSceneBehaviour");
}

bool CoroutineUtils::HasGlobalBehaviour() { return engine::HasSceneHost<GlobalSceneBehaviour>(); }

void GlobalSceneBehaviour::OnDestroy() {
    engine::SceneObject& object = GetSceneObject();
    if (!object.IsDestroyRequested()) engine::Object::Destroy(&object);
}
