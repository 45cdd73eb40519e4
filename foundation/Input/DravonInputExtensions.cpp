/*
 * Keeps a user count per action in a runtime service and switches the action only when its first
 * user comes or its last one goes. Each Register call counts a user and then subscribes; the
 * matching Unregister removes the subscription and then drops the user. The calls must therefore
 * come in pairs. With two users the count runs 1, 2, 1, and the last release erases the entry and
 * disables the action.
 */
#include "foundation/Input/DravonInputExtensions.h"

#include <unordered_map>

#include "engine/Core/Ref.h"
#include "engine/Core/Runtime.h"

namespace {

using Counts = std::unordered_map<engine::Ref<engine::InputAction>, int>;

// Users per action, for the runtime.
struct EnabledActionCounts {
    Counts counts;
};

// Used by Enable alone; the other methods look the counts up through KnownActions.
Counts& EnabledActions() { return engine::Service<EnabledActionCounts>().counts; }

// Null once the runtime is gone: users let go of their actions from destructors.
Counts* KnownActions() {
    EnabledActionCounts* known = engine::FindService<EnabledActionCounts>();
    return known ? &known->counts : nullptr;
}

}  // namespace

void DravonInputExtensions::Enable(engine::InputAction& action) {
    Counts& counts = EnabledActions();
    const auto it = counts.find(engine::Ref<engine::InputAction>(&action));
    // An entry found here has at least one user, because TryDisable erases it at zero.
    if (it != counts.end()) {
        ++it->second;
        return;
    }
    counts.emplace(engine::Ref<engine::InputAction>(&action), 1);
    action.Enable();
}

void DravonInputExtensions::TryDisable(engine::InputAction& action) {
    Counts* known = KnownActions();
    if (!known) return;
    Counts& counts = *known;
    const auto it = counts.find(engine::Ref<engine::InputAction>(&action));
    if (it == counts.end()) return;
    // Going from 2 to 1 stops here and leaves the action enabled for the remaining user.
    if (--it->second > 0) return;
    counts.erase(it);
    action.Disable();
}

int DravonInputExtensions::UserCount(const engine::InputAction& action) {
    const Counts* counts = KnownActions();
    if (!counts) return 0;
    // The cast only serves to build the key; the action is not changed.
    const auto it = counts->find(engine::Ref<engine::InputAction>(const_cast<engine::InputAction*>(&action)));
    return it == counts->end() ? 0 : it->second;
}

engine::EventToken DravonInputExtensions::RegisterStarted(engine::InputAction& action, Callback callback) {
    Enable(action);
    return action.Started.Add(std::move(callback));
}

engine::EventToken DravonInputExtensions::RegisterPerformed(engine::InputAction& action, Callback callback) {
    Enable(action);
    return action.Performed.Add(std::move(callback));
}

engine::EventToken DravonInputExtensions::RegisterCanceled(engine::InputAction& action, Callback callback) {
    Enable(action);
    return action.Canceled.Add(std::move(callback));
}

void DravonInputExtensions::UnregisterStarted(engine::InputAction& action, engine::EventToken token) {
    // The user is dropped whatever the token matched, so call this once per RegisterStarted.
    action.Started.Remove(token);
    TryDisable(action);
}

void DravonInputExtensions::UnregisterPerformed(engine::InputAction& action, engine::EventToken token) {
    action.Performed.Remove(token);
    TryDisable(action);
}

void DravonInputExtensions::UnregisterCanceled(engine::InputAction& action, engine::EventToken token) {
    action.Canceled.Remove(token);
    TryDisable(action);
}
