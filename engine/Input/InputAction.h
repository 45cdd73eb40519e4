#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Core/Event.h"
#include "engine/Core/Object.h"
#include "engine/Input/Input.h"
#include "engine/Input/InputCallbackContext.h"
#include "engine/Input/InputControl.h"

namespace engine {

class InputActionMap;
struct InputRuntimeState;

// How an action turns its controls' values into phases.
enum class InputActionType : uint8_t {
    // Started and performed when a control is pressed, canceled when it is let go.
    Button,
    // Started and performed when a control leaves zero, performed on every change, canceled back at zero.
    Value,
    // Performed on every change, zero included; never started or canceled.
    PassThrough,
};

// A named input (jump, escape, look) read through bindings to controls; when several bindings are
// actuated the strongest one drives it. An action does nothing until it is enabled; it is evaluated once
// per frame, when the input state is brought to the frame, and raises its phase events then.
class InputAction final : public Object {
public:
    explicit InputAction(std::string name, InputActionType type = InputActionType::Button,
                         std::vector<std::string> bindings = {});
    ~InputAction() override;

    InputActionType Type() const { return _type; }
    // The action set it belongs to; null for an action of its own.
    InputActionMap* Map() const { return _map; }
    // "Map/Action", or the name alone outside a set: how binding overrides name the action.
    std::string Id() const;

    // A button whose control is already held when it is enabled waits for the next press; a value action
    // picks up a control already actuated in the next frame.
    void Enable();
    // An action in progress is canceled first.
    void Disable();
    bool Enabled() const { return _enabled; }
    InputActionPhase Phase() const { return _phase; }

    Event<const InputCallbackContext&> Started;
    Event<const InputCallbackContext&> Performed;
    Event<const InputCallbackContext&> Canceled;

    // bool, float or glm::vec2, as of the current frame; zero while disabled.
    template <class T>
    T ReadValue() const {
        Input::Update();
        return _value.As<T>();
    }
    bool IsPressed() const;
    bool WasPressedThisFrame() const;
    bool WasReleasedThisFrame() const;
    bool WasPerformedThisFrame() const;

    size_t BindingCount() const { return _bindings.size(); }
    // The path from content or code. Throws std::out_of_range for an index past the bindings.
    const std::string& BindingPath(size_t index) const;
    // The player's override of the binding when there is one, else its path.
    std::string EffectivePath(size_t index) const;
    void AddBinding(std::string path);
    // False (logged) for a path that names no control. Throws std::out_of_range for a bad index.
    bool ApplyBindingOverride(size_t index, std::string_view path);
    void RemoveBindingOverride(size_t index);
    void RemoveAllBindingOverrides();

private:
    friend class Input;
    friend class InputActionMap;
    friend struct InputRuntimeState;

    void Evaluate();
    void ResetState();
    // Its runtime went: disabled without callbacks, as nothing of that runtime is there to hear them.
    void LeaveRuntime();
    void RefreshControls();
    InputValue ReadControls(int& bindingIndex);
    void Raise(Event<const InputCallbackContext&>& event, InputActionPhase phase, int bindingIndex);
    void EndPhase(int bindingIndex);

    InputActionType _type;
    InputActionMap* _map = nullptr;
    std::vector<std::string> _bindings;
    // Parsed effective paths; rebuilt when the bindings or any override change.
    std::vector<std::optional<InputControl>> _controls;
    uint64_t _controlsVersion = 0;

    bool _enabled = false;
    InputActionPhase _phase = InputActionPhase::Disabled;
    InputValue _value;
    bool _pressed = false;
    uint64_t _pressedFrame;
    uint64_t _releasedFrame;
    uint64_t _performedFrame;
};

}  // namespace engine
