#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Input/InputValue.h"
#include "engine/Input/Key.h"

namespace engine {

// One control a binding reads, parsed from its path:
//   "Keyboard/E", "Keyboard/LeftShift"   a key (0 or 1)
//   "Mouse/Left"                         a mouse button (0 or 1)
//   "Pointer/Position", "Pointer/Delta"  the pointer, in pixels (two axes)
//   "Axis/Horizontal"                    a named axis (one float)
//   "Axis2D/Horizontal/Vertical"         two named axes as x and y
struct InputControl {
    enum class Kind : uint8_t { Key, MouseButton, PointerPosition, PointerDelta, Axis, Axis2D };

    Kind kind = Kind::Key;
    Key key = Key::None;
    MouseButton button = MouseButton::Left;
    std::string axisX;
    std::string axisY;

    // Nullopt for a path that names no control.
    static std::optional<InputControl> Parse(std::string_view path);
    // The control's state in the current frame.
    InputValue Read() const;
};

}  // namespace engine
