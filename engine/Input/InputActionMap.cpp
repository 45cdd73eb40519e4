/*
 * Builds up a set of uniquely named actions and switches them on and off as a group. Each action
 * sits behind its own unique_ptr, so the references and pointers handed out by AddAction and
 * FindAction stay good while the vector grows.
 */
#include "engine/Input/InputActionMap.h"

#include <stdexcept>

#include <fmt/format.h>

namespace engine {

InputActionMap::InputActionMap(std::string name) {
    SetName(std::move(name));
}

InputAction& InputActionMap::AddAction(std::string name, InputActionType type,
                                       std::vector<std::string> bindings) {
    if (name.empty()) throw std::invalid_argument("an input action needs a name");
    if (FindAction(name))
        throw std::invalid_argument(
            fmt::format("the input action set '{}' already has an action '{}'", Name(), name));
    // The name is moved only here, after both checks and the error message have read it.
    _actions.push_back(std::make_unique<InputAction>(std::move(name), type, std::move(bindings)));
    _actions.back()->_map = this;
    return *_actions.back();
}

InputAction* InputActionMap::FindAction(std::string_view name) const {
    for (const auto& action : _actions)
        if (action->Name() == name) return action.get();
    return nullptr;
}

void InputActionMap::Enable() {
    _enabled = true;
    for (const auto& action : _actions) action->Enable();
}

void InputActionMap::Disable() {
    _enabled = false;
    for (const auto& action : _actions) action->Disable();
}

}  // namespace engine
