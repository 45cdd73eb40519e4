#include "foundation/Input/DravonInputExtensions.h"

#include <unordered_map>

#include "engine/Content/Resources.h"
#include "engine/Core/Ref.h"

namespace {

using Counts = std::unordered_map<engine::Ref<engine::InputAction>, int>;

// Users per action. Never destroyed: managers let go of their actions while the program ends.
Counts* s_EnabledActions = nullptr;

Counts& EnabledActions() {
    if (!s_EnabledActions) {
        s_EnabledActions = new Counts;
        engine::Resources::AddResetListener([] { s_EnabledActions->clear(); });
    }
    return *s_EnabledActions;
}

}  // namespace

void DravonInputExtensions::Enable(engine::InputAction& action) {
    Counts& counts = EnabledActions();
    const auto it = counts.find(engine::Ref<engine::InputAction>(&action));
    if (it != counts.end()) {
        ++it->second;
        return;
    }
    counts.emplace(engine::Ref<engine::InputAction>(&action), 1);
    action.Enable();
}

void DravonInputExtensions::TryDisable(engine::InputAction& action) {
    Counts& counts = EnabledActions();
    const auto it = counts.find(engine::Ref<engine::InputAction>(&action));
    if (it == counts.end()) return;
    if (--it->second > 0) return;
    counts.erase(it);
    action.Disable();
}

int DravonInputExtensions::UserCount(const engine::InputAction& action) {
    const Counts& counts = EnabledActions();
    const auto it = counts.find(engine::Ref<engine::InputAction>(const_cast<engine::InputAction*>(&action)));
    return it == counts.end() ? 0 : it->second;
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
