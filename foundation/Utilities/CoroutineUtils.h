#pragma once

#include <functional>
#include <type_traits>

#include "engine/Core/Behaviour.h"
#include "engine/Routines/Routine.h"

class GlobalSceneBehaviour;

// Runs callbacks later (after a delay, next frame, every frame for a while) and starts, stops and
// replaces routines, on a caller's behaviour or on a hidden global host made on demand.
//
// Delays and loops count scaled frame time, so they stand still while the game is paused. An empty
// action starts nothing. A missing host (for the routine-starting calls) is logged as an error and
// gives no handle.
class CoroutineUtils {
public:
    // Delays below this run the action at once.
    static constexpr float MIN_INVOKE_DELAY = 0.001f;
    using Action = std::function<void()>;

    static engine::RoutineHandle InvokeDelayed(engine::Behaviour* host, Action action, float delay);
    template <class T>
    static engine::RoutineHandle InvokeDelayed(engine::Behaviour* host,
                                               std::function<void(std::type_identity_t<T>)> action, T value,
                                               float delay) {
        if (!action) return {};
        return InvokeDelayed(host, Bind(std::move(action), std::move(value)), delay);
    }
    static engine::RoutineHandle InvokeDelayedGlobal(Action action, float delay);

    // The action runs in the next frame, never in this one.
    static engine::RoutineHandle InvokeNextFrame(engine::Behaviour* host, Action action);
    template <class T>
    static engine::RoutineHandle InvokeNextFrame(engine::Behaviour* host,
                                                 std::function<void(std::type_identity_t<T>)> action, T value) {
        if (!action) return {};
        return InvokeNextFrame(host, Bind(std::move(action), std::move(value)));
    }

    // Runs the action in this frame and every frame after until the summed frame times reach the
    // duration; a duration of 0 or less never runs it.
    static engine::RoutineHandle InvokeLooped(engine::Behaviour* host, Action action, float duration);

    static engine::RoutineHandle StartGlobalCoroutine(engine::Routine routine);
    static void StopGlobalCoroutine(engine::RoutineHandle& slot);
    // Stops the routine in the slot, if any, and empties the slot.
    static void StopCoroutine(engine::Behaviour* host, engine::RoutineHandle& slot);
    static void StartAndReplaceCoroutine(engine::Behaviour* host, engine::Routine routine,
                                         engine::RoutineHandle& slot);

    // The hidden host of the scene that owns scene services (the active scene while it is open, else
    // the newest open one), made there on first use; it dies with that scene, and with it every global
    // routine it runs. A closing scene's host is never handed out. Null when no scene is open.
    static GlobalSceneBehaviour* GlobalBehaviour();
    static bool HasGlobalBehaviour();

private:
    friend class GlobalSceneBehaviour;

    template <class T>
    static Action Bind(std::function<void(T)> action, T value) {
        return [action = std::move(action), value = std::move(value)]() { action(value); };
    }
    static bool CheckHost(engine::Behaviour* host);
};

// Hosts the global routines of one scene; takes its hidden object along when it goes.
class GlobalSceneBehaviour final : public engine::Behaviour {
protected:
    void OnDestroy() override;
};
