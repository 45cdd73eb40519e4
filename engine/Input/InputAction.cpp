/*
 * Turns the values of an action's bound controls into pressed state, phases and events. Evaluate
 * refreshes the parsed controls, takes the strongest value, stamps the frame of a press or
 * release, then lets the action's type decide which events go through Raise. The "this frame"
 * queries bring Input up to date and compare a stamp with the current frame, so no flag has to be
 * cleared afterwards. Callbacks run in the middle of these steps and may disable the action, so
 * code that goes on after a Raise looks at the state again.
 */
#include "engine/Input/InputAction.h"

#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/Input/InputActionMap.h"
#include "engine/Input/InputBindingOverrides.h"

namespace engine {
namespace {
// A stamp that no frame count reaches, so a new or reset action matches no frame, not even frame
// 0.
constexpr uint64_t NEVER = std::numeric_limits<uint64_t>::max();

bool InProgress(InputActionPhase phase) {
    return phase == InputActionPhase::Started || phase == InputActionPhase::Performed;
}
}  // namespace

InputAction::InputAction(std::string name, InputActionType type, std::vector<std::string> bindings)
    : _type(type),
      _bindings(std::move(bindings)),
      _pressedFrame(NEVER),
      _releasedFrame(NEVER),
      _performedFrame(NEVER) {
    SetName(std::move(name));
}

InputAction::~InputAction() {
    if (_enabled) Input::Unregister(*this);
}

std::string InputAction::Id() const {
    return _map ? _map->Name() + "/" + Name() : Name();
}

void InputAction::Enable() {
    if (_enabled) return;
    Input::Update();
    RefreshControls();
    int binding = -1;
    const InputValue current = ReadControls(binding);
    _enabled = true;
    _phase = InputActionPhase::Waiting;
    _pressedFrame = _releasedFrame = _performedFrame = NEVER;
    // A value action starts from zero, so a stick already at 0.5 starts it at the next evaluation.
    // The other types start from the current reading: a held button shows no press edge, and a
    // pass-through action stays silent until its value changes.
    if (_type == InputActionType::Value) {
        _value = {};
        _pressed = false;
    } else {
        _value = current;
        _pressed = current.IsPressed();
    }
    Input::Register(*this);
}

void InputAction::Disable() {
    if (!_enabled) return;
    // Cleared before the event, so a Canceled callback reads zero and not pressed.
    _value = {};
    _pressed = false;
    // A pass-through action stays in Performed after its first event, so the phase alone would get
    // it canceled here.
    if (_type != InputActionType::PassThrough && InProgress(_phase)) {
        Raise(Canceled, InputActionPhase::Canceled, -1);
        // The callback may have disabled it already.
        if (!_enabled) return;
    }
    _enabled = false;
    _phase = InputActionPhase::Disabled;
    Input::Unregister(*this);
}

bool InputAction::IsPressed() const {
    Input::Update();
    return _enabled && _pressed;
}

bool InputAction::WasPressedThisFrame() const {
    Input::Update();
    return _enabled && _pressedFrame == Time::FrameCount();
}

bool InputAction::WasReleasedThisFrame() const {
    Input::Update();
    return _enabled && _releasedFrame == Time::FrameCount();
}

bool InputAction::WasPerformedThisFrame() const {
    Input::Update();
    return _enabled && _performedFrame == Time::FrameCount();
}

const std::string& InputAction::BindingPath(size_t index) const {
    if (index >= _bindings.size())
        throw std::out_of_range(fmt::format("the input action '{}' has no binding {}", Id(), index));
    return _bindings[index];
}

std::string InputAction::EffectivePath(size_t index) const {
    const std::string& path = BindingPath(index);
    const std::string* overridden = InputBindingOverrides::Find(Id(), index);
    return overridden ? *overridden : path;
}

void InputAction::AddBinding(std::string path) {
    _bindings.push_back(std::move(path));
    _controlsVersion = 0;
}

bool InputAction::ApplyBindingOverride(size_t index, std::string_view path) {
    // Called only for its exception on a bad index. The override is stored under the action's id
    // and leaves _bindings as it was, so removing it brings the default path back.
    BindingPath(index);
    if (!InputControl::Parse(path)) {
        Log::Warning(
            fmt::format("The binding override '{}' of the input action '{}' was refused: it names no "
                        "control.",
                        path, Id()));
        return false;
    }
    InputBindingOverrides::Set(Id(), index, std::string(path));
    return true;
}

void InputAction::RemoveBindingOverride(size_t index) {
    BindingPath(index);
    InputBindingOverrides::Remove(Id(), index);
}

void InputAction::RemoveAllBindingOverrides() {
    InputBindingOverrides::RemoveForAction(Id());
}

void InputAction::RefreshControls() {
    // The version catches changed overrides and the size an added binding. Otherwise the parsed
    // controls are kept, so a bad path is logged once per rebuild and not in each frame.
    if (_controlsVersion == InputBindingOverrides::Version() && _controls.size() == _bindings.size()) return;
    _controlsVersion = InputBindingOverrides::Version();
    _controls.clear();
    _controls.reserve(_bindings.size());
    for (size_t i = 0; i < _bindings.size(); ++i) {
        const std::string path = EffectivePath(i);
        // A path that does not parse keeps an empty slot, so positions here stay equal to binding
        // indexes.
        _controls.push_back(InputControl::Parse(path));
        if (!_controls.back())
            Log::Warning(fmt::format("The input action '{}' ignores the binding '{}': it names no control.",
                                     Id(), path));
    }
}

InputValue InputAction::ReadControls(int& bindingIndex) {
    bindingIndex = -1;
    InputValue strongest;
    // Starts below zero so that a control at rest still sets the index. Ties go to the earlier
    // binding: magnitudes 0, 0.5, 0.5 give index 1, and 0, 0 give index 0. The index stays -1 when
    // no binding has a parsed control.
    float strongestMagnitude = -1.0f;
    for (size_t i = 0; i < _controls.size(); ++i) {
        if (!_controls[i]) continue;
        const InputValue value = _controls[i]->Read();
        const float magnitude = value.Magnitude();
        if (magnitude > strongestMagnitude) {
            strongest = value;
            strongestMagnitude = magnitude;
            bindingIndex = static_cast<int>(i);
        }
    }
    return strongest;
}

void InputAction::Raise(Event<const InputCallbackContext&>& event, InputActionPhase phase, int bindingIndex) {
    // Phase and stamp are set before the event, so a callback that asks the action sees the state
    // it is told about. The context takes _value, which callers must update first.
    _phase = phase;
    if (phase == InputActionPhase::Performed) _performedFrame = Time::FrameCount();
    const InputCallbackContext context(*this, phase, _value, bindingIndex);
    event.Raise(context);
}

void InputAction::EndPhase(int bindingIndex) {
    Raise(Canceled, InputActionPhase::Canceled, bindingIndex);
    // A callback that disabled the action, or also enabled it again, has already set the phase,
    // and that one must stand.
    if (_enabled && _phase == InputActionPhase::Canceled) _phase = InputActionPhase::Waiting;
}

void InputAction::Evaluate() {
    if (!_enabled) return;
    RefreshControls();
    int binding = -1;
    const InputValue value = ReadControls(binding);
    const bool changed = !(value == _value);
    const bool wasPressed = _pressed;
    _value = value;
    _pressed = value.IsPressed();
    const uint64_t frame = Time::FrameCount();
    if (_pressed && !wasPressed) _pressedFrame = frame;
    if (!_pressed && wasPressed) _releasedFrame = frame;

    switch (_type) {
        case InputActionType::Button:
            if (_pressed && !wasPressed) {
                Raise(Started, InputActionPhase::Started, binding);
                // Performed is skipped when the Started callback disabled the action, even if it
                // enabled it again, since the phase is then Waiting.
                if (_enabled && _phase == InputActionPhase::Started)
                    Raise(Performed, InputActionPhase::Performed, binding);
            } else if (!_pressed && wasPressed && InProgress(_phase)) {
                // A button held since before Enable is still Waiting and does not get here: its
                // release is stamped but raises no Canceled.
                EndPhase(binding);
            }
            break;
        case InputActionType::Value:
            if (value.IsActuated()) {
                // The phase decides the start, not the change. Readings of 0, 0.5, 0.5, 0.8, 0
                // give nothing, Started and Performed, nothing, Performed, Canceled.
                if (_phase == InputActionPhase::Waiting) {
                    Raise(Started, InputActionPhase::Started, binding);
                    if (_enabled && _phase == InputActionPhase::Started)
                        Raise(Performed, InputActionPhase::Performed, binding);
                } else if (changed) {
                    Raise(Performed, InputActionPhase::Performed, binding);
                }
            } else if (InProgress(_phase)) {
                EndPhase(binding);
            }
            break;
        case InputActionType::PassThrough:
            if (changed) Raise(Performed, InputActionPhase::Performed, binding);
            break;
    }
}

void InputAction::LeaveRuntime() {
    // Has to come before _enabled is cleared, because ResetState does nothing for a disabled
    // action.
    ResetState();
    _enabled = false;
    _phase = InputActionPhase::Disabled;
}

void InputAction::ResetState() {
    if (!_enabled) return;
    _phase = InputActionPhase::Waiting;
    _value = {};
    _pressed = false;
    _pressedFrame = _releasedFrame = _performedFrame = NEVER;
}

}  // namespace engine
