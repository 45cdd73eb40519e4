#pragma once

#include <functional>

#include "engine/Input/InputAction.h"

// Actions shared by several behaviours stay enabled while any of them uses one: each user counts, and the
// action is disabled when the last one lets go. The counts belong to one run.
class DravonInputExtensions {
public:
    using Callback = std::function<void(const engine::InputCallbackContext&)>;

    // Counts a user; the first one enables the action.
    static void Enable(engine::InputAction& action);
    // Drops a user; the last one disables the action. An action nobody counted is left alone.
    static void TryDisable(engine::InputAction& action);
    // Users counted now; 0 for an action nobody counted.
    static int UserCount(const engine::InputAction& action);

    // Enable, then subscribe to that phase; the token unsubscribes.
    static engine::EventToken RegisterStarted(engine::InputAction& action, Callback callback);
    static engine::EventToken RegisterPerformed(engine::InputAction& action, Callback callback);
    static engine::EventToken RegisterCanceled(engine::InputAction& action, Callback callback);
    // Unsubscribe, then TryDisable.
    static void UnregisterStarted(engine::InputAction& action, engine::EventToken token);
    static void UnregisterPerformed(engine::InputAction& action, engine::EventToken token);
    static void UnregisterCanceled(engine::InputAction& action, engine::EventToken token);

    // The same for member functions, removed again by (object, function).
    template <class C>
    static void RegisterPerformed(engine::InputAction& action, C* target,
                                  void (C::*method)(const engine::InputCallbackContext&)) {
        Enable(action);
        action.Performed.Add(target, method);
    }
    template <class C>
    static void UnregisterPerformed(engine::InputAction& action, C* target,
                                    void (C::*method)(const engine::InputCallbackContext&)) {
        action.Performed.Remove(target, method);
        TryDisable(action);
    }
};
