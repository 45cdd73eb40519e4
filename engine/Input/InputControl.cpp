/*
 * Turns a binding's path into a control and reads that control's state from Input. Parse settles
 * the text once, so Read only switches on the kind and never looks at the path again. Keys,
 * buttons and single axes come back as one float, pointer and Axis2D controls as two.
 */
#include "engine/Input/InputControl.h"

#include "engine/Input/Input.h"

namespace engine {

std::optional<InputControl> InputControl::Parse(std::string_view path) {
    const size_t slash = path.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    // Only the first slash splits the path: "Axis2D/Horizontal/Vertical" gives the device "Axis2D"
    // and the rest "Horizontal/Vertical".
    const std::string_view device = path.substr(0, slash);
    const std::string_view rest = path.substr(slash + 1);
    InputControl control;
    if (device == "Keyboard") {
        const std::optional<Key> key = KeyFromName(rest);
        if (!key) return std::nullopt;
        control.kind = Kind::Key;
        control.key = *key;
    } else if (device == "Mouse") {
        const std::optional<MouseButton> button = MouseButtonFromName(rest);
        if (!button) return std::nullopt;
        control.kind = Kind::MouseButton;
        control.button = *button;
    } else if (device == "Pointer" && rest == "Position") {
        control.kind = Kind::PointerPosition;
    } else if (device == "Pointer" && rest == "Delta") {
        control.kind = Kind::PointerDelta;
    } else if (device == "Axis" && !rest.empty() && rest.find('/') == std::string_view::npos) {
        // The axis name is taken as written; whether such an axis exists is not checked here.
        control.kind = Kind::Axis;
        control.axisX = rest;
    } else if (device == "Axis2D") {
        const size_t second = rest.find('/');
        // Exactly two non-empty names are wanted. "Horizontal/" fails because second + 1 (11)
        // reaches the size (11), and "A/B/C" fails on its second slash.
        if (second == std::string_view::npos || second == 0 || second + 1 >= rest.size() ||
            rest.find('/', second + 1) != std::string_view::npos)
            return std::nullopt;
        control.kind = Kind::Axis2D;
        control.axisX = rest.substr(0, second);
        control.axisY = rest.substr(second + 1);
    } else {
        return std::nullopt;
    }
    return control;
}

InputValue InputControl::Read() const {
    switch (kind) {
        case Kind::Key:
            return InputValue::Float(Input::GetKey(key) ? 1.0f : 0.0f);
        case Kind::MouseButton:
            return InputValue::Float(Input::GetMouseButton(button) ? 1.0f : 0.0f);
        case Kind::PointerPosition:
            return InputValue::Vector2(Input::PointerPosition());
        case Kind::PointerDelta:
            return InputValue::Vector2(Input::PointerDelta());
        case Kind::Axis:
            return InputValue::Float(Input::GetAxis(axisX));
        case Kind::Axis2D:
            return InputValue::Vector2({Input::GetAxis(axisX), Input::GetAxis(axisY)});
    }
    return {};
}

}  // namespace engine
