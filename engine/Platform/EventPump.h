#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/Input/Input.h"
#include "engine/Input/Key.h"

union SDL_Event;

namespace engine {

class DeviceBindings;
class Window;

// Turns SDL's events into the input layer's state: keys by their place on the keyboard, mouse buttons,
// the pointer (pixels from the bottom-left corner, +y up) and the wheel, typed text, gamepads through
// SDL's game controller API (plugged in and out while the game runs), and fingers on a touch screen, both
// as touches and into the touch controls. Everything it feeds takes effect in the next frame, like all
// input. From the moment it is made, the input layer's MousePresent reads false until a mouse is heard.
class EventPump {
public:
    // The window (null in tests that feed events by hand) gives the size the pointer and the fingers are
    // measured against; the bindings must outlive the pump.
    explicit EventPump(Window* window, const DeviceBindings& bindings);
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    // Turns SDL's text entry on or off as the input layer wants it, takes every pending event, then sets
    // the stick axes for the coming frame.
    void Pump();
    void Handle(const SDL_Event& event);
    void FinishFrame();

    // The window was closed or the program was asked to quit.
    bool QuitRequested() const { return _quit; }
    // Since the last Pump: a mouse button went down in the window; Escape went down on the keyboard.
    bool Clicked() const { return _clicked; }
    // While the pointer is free, a click only catches it again: the press (and its release) are kept
    // from the game, so clicking back into the window fires nothing.
    void SetClickCatchesPointer(bool catches) { _clickCatchesPointer = catches; }
    bool EscapePressed() const { return _escapePressed; }

    // Lets go of every key, button and finger and centres every stick, so nothing stays held while the
    // window does not hear the devices (focus lost).
    void ReleaseAll();

    // The window's size in its own coordinates and in drawn pixels, as the pump measures the pointer.
    void SetViewport(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    size_t GamepadCount() const { return _pads.size(); }

    // Nullopt for a scancode the game has no key for.
    static std::optional<Key> KeyForScancode(int scancode);
    // Full tilt is 1; inside the dead zone a stick reads 0, and from its edge the value climbs from 0 again.
    static glm::vec2 ApplyDeadZone(glm::vec2 stick, float deadZone);

private:
    struct Pad {
        void* controller = nullptr;   // SDL_GameController*, when opened here
        std::array<float, 4> axes{};  // left x, left y, right x, right y; -1 to 1, +y down as SDL gives
        std::array<bool, 32> buttons{};
    };
    enum class FingerRole { Button, Stick, Look };
    struct Finger {
        FingerRole role = FingerRole::Look;
        std::string button;      // the touch-control key name it holds, for a button
        glm::vec2 origin{0.0f};  // normalised, from the bottom-left
    };

    void HoldKey(Key key, bool down, bool fromKeyboard);
    void OnWindowEvent(const SDL_Event& event);
    void OnGamepadButton(int instance, int button, bool down);
    void OnFingerDown(long long id, glm::vec2 at);
    void OnFingerMotion(long long id, glm::vec2 at, glm::vec2 delta);
    void OnFingerUp(long long id);
    // The finger as a touch: the input layer's small finger number for SDL's, kept from landing to lift.
    void FeedTouch(long long id, TouchPhase phase, glm::vec2 at);
    void CloseGamepad(int instance);
    void RefreshViewport();
    void SetAxisIfChanged(int index, float value);

    Window* _window;
    const DeviceBindings& _bindings;
    bool _initialisedControllers = false;
    int _windowWidth = 1, _windowHeight = 1, _drawableWidth = 1, _drawableHeight = 1;

    // Held by the keyboard; by how many gamepad buttons.
    std::array<bool, static_cast<size_t>(Key::Count)> _keyboardKeys{};
    std::array<int, static_cast<size_t>(Key::Count)> _padKeys{};
    std::array<bool, static_cast<size_t>(MouseButton::Count)> _mouseButtons{};
    std::map<int, Pad> _pads;
    std::map<long long, Finger> _fingers;
    struct TouchFinger {
        int fingerId = 0;
        glm::vec2 position{0.0f};  // in pixels, where it was last fed
    };
    std::map<long long, TouchFinger> _touches;
    glm::vec2 _touchStick{0.0f};
    // What was last set on each touch-control axis, in the order of TouchControls::AxisNames().
    std::array<float, 4> _axes{};

    bool _quit = false;
    bool _clicked = false;
    bool _clickCatchesPointer = false;
    // Buttons whose press caught the pointer; their release is kept from the game too.
    std::array<bool, static_cast<size_t>(MouseButton::Count)> _catchingButtons{};
    bool _escapePressed = false;
};

}  // namespace engine
