#pragma once

#include "engine/Input/InputValue.h"

namespace engine {

class InputAction;

enum class InputActionPhase : uint8_t { Disabled, Waiting, Started, Performed, Canceled };

// What an action's callback is told: which action, in which phase, and its value at that moment.
class InputCallbackContext {
public:
    InputCallbackContext(InputAction& action, InputActionPhase phase, InputValue value, int bindingIndex)
        : _action(&action), _phase(phase), _value(value), _bindingIndex(bindingIndex) {}

    InputAction& Action() const { return *_action; }
    InputActionPhase Phase() const { return _phase; }
    // bool, float or glm::vec2.
    template <class T>
    T ReadValue() const {
        return _value.As<T>();
    }
    bool ReadValueAsButton() const { return _value.IsPressed(); }
    // The binding that drove the action; -1 when none did (the action was disabled).
    int BindingIndex() const { return _bindingIndex; }

private:
    InputAction* _action;
    InputActionPhase _phase;
    InputValue _value;
    int _bindingIndex;
};

}  // namespace engine
