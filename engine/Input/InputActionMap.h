#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Core/Object.h"
#include "engine/Input/InputAction.h"

namespace engine {

// A named set of actions (the player's, the interface's) enabled and disabled together. It owns them.
class InputActionMap final : public Object {
public:
    explicit InputActionMap(std::string name);

    // Throws std::invalid_argument for an empty name or one the set already has.
    InputAction& AddAction(std::string name, InputActionType type = InputActionType::Button,
                           std::vector<std::string> bindings = {});
    // Null when the set has no action of that name.
    InputAction* FindAction(std::string_view name) const;
    size_t ActionCount() const { return _actions.size(); }
    InputAction& ActionAt(size_t index) const { return *_actions.at(index); }

    void Enable();
    void Disable();
    // Set by Enable and cleared by Disable; single actions may be switched on their own meanwhile.
    bool Enabled() const { return _enabled; }

private:
    std::vector<std::unique_ptr<InputAction>> _actions;
    bool _enabled = false;
};

}  // namespace engine
