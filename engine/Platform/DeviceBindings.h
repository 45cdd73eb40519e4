#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Content/DataAsset.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Input/Key.h"

namespace engine {

// A gamepad button and the key it presses.
struct GamepadButtonBinding {
    CAMPER_RECORD(GamepadButtonBinding, _button, _key)
    // The button as SDL's game controller names it: "a", "b", "x", "y", "start", "leftshoulder", ...
    std::string _button;
    // A touch-control key name ("E", "Left Shift", "Space") or a key binding name ("Escape").
    std::string _key;
};

// An on-screen touch button: a rectangle of the screen that holds a key while a finger is on it.
struct TouchButtonRegion {
    CAMPER_RECORD(TouchButtonRegion, _key, _area)
    // A touch-control key name: "E", "G", "H", "R", "B", "C", "Left Shift", "Space".
    std::string _key;
    // x, y, width, height as fractions of the screen, from its bottom-left corner.
    glm::vec4 _area{0.0f};
};

// How the gamepad and the touch screen feed the input layer, as content ("Input/DeviceBindings"):
//
//     {"$type": "DeviceBindings", "_deadZone": 0.2, "_stickLookSpeed": 1.5,
//      "_gamepadButtons": [{"_button": "a", "_key": "Space"}],
//      "_touchButtons": [{"_key": "E", "_area": [0.85, 0.3, 0.1, 0.12]}]}
class DeviceBindings final : public DataAsset {
    CAMPER_FIELDS(DeviceBindings, DataAsset, _gamepadButtons, _deadZone, _stickLookSpeed, _touchStickArea,
                  _touchStickRadius, _touchLookArea, _touchLookSensitivity, _touchButtons)

public:
    static constexpr std::string_view RESOURCE_PATH = "Input/DeviceBindings";

    // The shipped bindings; the code's defaults (no buttons bound) when the content is missing.
    static const DeviceBindings& Default();

    const std::vector<GamepadButtonBinding>& GamepadButtons() const { return _gamepadButtons; }
    float DeadZone() const { return glm::clamp(_deadZone, 0.0f, 0.95f); }
    float StickLookSpeed() const { return _stickLookSpeed; }
    glm::vec4 TouchStickArea() const { return _touchStickArea; }
    float TouchStickRadius() const { return _touchStickRadius > 0.0f ? _touchStickRadius : 0.1f; }
    glm::vec4 TouchLookArea() const { return _touchLookArea; }
    float TouchLookSensitivity() const { return _touchLookSensitivity; }
    const std::vector<TouchButtonRegion>& TouchButtons() const { return _touchButtons; }

    // The key a binding's name stands for: touch-control names first, then key binding names.
    static std::optional<Key> KeyNamed(std::string_view name);

    std::vector<GamepadButtonBinding> _gamepadButtons;
    // Fraction of a stick's travel that reads as centred, so a worn stick does not drift the view.
    float _deadZone = 0.2f;
    // "Mouse X"/"Mouse Y" at full tilt of the right stick; the look step multiplies it by the frame time,
    // so 1.5 turns about as fast as a brisk mouse sweep of 900 pixels a second.
    float _stickLookSpeed = 1.5f;
    // The fixed regions below stand for on-screen controls where a scene has none. An area with no width
    // or height takes no finger: the shipped bindings leave every finger to the scenes' on-screen
    // controls (which hear it as a pointer), so no finger is counted twice.
    // Where a finger starts the movement stick: the left part of the screen.
    glm::vec4 _touchStickArea{0.0f, 0.0f, 0.4f, 1.0f};
    // How far a finger moves from where it landed for full stick travel, as a fraction of the screen height.
    float _touchStickRadius = 0.1f;
    // Where a finger drags the view: the right part of the screen.
    glm::vec4 _touchLookArea{0.4f, 0.0f, 0.6f, 1.0f};
    // Pointer pixels per pixel of drag: at 1 a drag turns the view as the same motion of the mouse does.
    float _touchLookSensitivity = 1.0f;
    // Checked before the stick and look areas, so a button inside them still takes its finger.
    std::vector<TouchButtonRegion> _touchButtons;
};

}  // namespace engine
