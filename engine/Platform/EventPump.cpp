/*
 * Turns SDL's events into the engine's input, one batch for each call of Pump. Handle sorts the
 * events: keys and mouse go to Input, gamepad buttons become keys through the bindings, fingers go
 * both to the bound screen areas and to the touch list, and stick positions are only stored.
 * FinishFrame then adds up the sticks and sends the axes. What is held is remembered here, so that
 * shared keys are released by their last holder and ReleaseAll can let go of everything when the
 * window loses focus.
 */
#include "engine/Platform/EventPump.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/Input/Cursor.h"
#include "engine/Input/TouchControls.h"
#include "engine/Platform/DeviceBindings.h"
#include "engine/Platform/Window.h"
#include "engine/Rendering/DisplaySettings.h"
#include "engine/Services/DeviceInfo.h"

namespace engine {
namespace {

// Several scancodes may stand for one key, as Return and the keypad's Enter do.
struct ScancodeKey {
    SDL_Scancode scancode;
    Key key;
};

// The keys outside the letter and digit runs, which SDL numbers in an order of its own.
constexpr ScancodeKey OTHER_KEYS[] = {
    {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_RETURN, Key::Enter},
    {SDL_SCANCODE_KP_ENTER, Key::Enter},
    {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_DELETE, Key::Delete},
    {SDL_SCANCODE_INSERT, Key::Insert},
    {SDL_SCANCODE_HOME, Key::Home},
    {SDL_SCANCODE_END, Key::End},
    {SDL_SCANCODE_PAGEUP, Key::PageUp},
    {SDL_SCANCODE_PAGEDOWN, Key::PageDown},
    {SDL_SCANCODE_LSHIFT, Key::LeftShift},
    {SDL_SCANCODE_RSHIFT, Key::RightShift},
    {SDL_SCANCODE_LCTRL, Key::LeftCtrl},
    {SDL_SCANCODE_RCTRL, Key::RightCtrl},
    {SDL_SCANCODE_LALT, Key::LeftAlt},
    {SDL_SCANCODE_RALT, Key::RightAlt},
    {SDL_SCANCODE_UP, Key::UpArrow},
    {SDL_SCANCODE_DOWN, Key::DownArrow},
    {SDL_SCANCODE_LEFT, Key::LeftArrow},
    {SDL_SCANCODE_RIGHT, Key::RightArrow},
    {SDL_SCANCODE_MINUS, Key::Minus},
    {SDL_SCANCODE_EQUALS, Key::Equals},
    {SDL_SCANCODE_LEFTBRACKET, Key::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, Key::RightBracket},
    {SDL_SCANCODE_SEMICOLON, Key::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, Key::Quote},
    {SDL_SCANCODE_COMMA, Key::Comma},
    {SDL_SCANCODE_PERIOD, Key::Period},
    {SDL_SCANCODE_SLASH, Key::Slash},
    {SDL_SCANCODE_BACKSLASH, Key::Backslash},
    {SDL_SCANCODE_GRAVE, Key::Backquote},
};

// Relies on Key numbering its letters, its digits from 1 to 9 and its function keys in unbroken
// runs: the scancode of C lies 2 past that of A, so it gives Key::A + 2.
Key Offset(Key first, int by) {
    return static_cast<Key>(static_cast<int>(first) + by);
}

// An area with no width or height (the shipped bindings', whose on-screen controls take the fingers)
// holds nothing.
bool Inside(glm::vec2 at, glm::vec4 area) {
    // The edges count as inside, so a finger exactly on a border shared by two areas is in both;
    // the order of tests in OnFingerDown then decides.
    return area.z > 0.0f && area.w > 0.0f && at.x >= area.x && at.x <= area.x + area.z && at.y >= area.y &&
           at.y <= area.y + area.w;
}

float StickValue(Sint16 raw) {
    // Sint16 reaches -32768, which divides to slightly less than -1; the clamp takes that back to
    // -1.
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

// Scancodes name positions on the keyboard, not characters, so a binding stays in place whatever
// the layout. Letters, digits and function keys are worked out by offset, the rest looked up in
// the table; a key found in neither gives nullopt and Handle drops its event.
std::optional<Key> EventPump::KeyForScancode(int scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return Offset(Key::A, scancode - SDL_SCANCODE_A);
    // SDL runs 1 to 9 and then 0.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return Offset(Key::Digit1, scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0) return Key::Digit0;
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return Offset(Key::F1, scancode - SDL_SCANCODE_F1);
    for (const ScancodeKey& entry : OTHER_KEYS)
        if (entry.scancode == scancode) return entry.key;
    return std::nullopt;
}

glm::vec2 EventPump::ApplyDeadZone(glm::vec2 stick, float deadZone) {
    const float length = glm::length(stick);
    // The second test keeps the division by length below from meeting zero even if the zone is
    // negative.
    if (length <= deadZone || length <= 0.0f) return glm::vec2(0.0f);
    // Radial, so a diagonal push is not squared off; rescaled, so there is no jump at the zone's edge.
    const float scaled = std::min(1.0f, (length - deadZone) / (1.0f - deadZone));
    // With a zone of 0.2, a stick at (0.6, 0) has (0.6 - 0.2) / 0.8 = 0.5 of its travel left and
    // gives (0.5, 0). A corner push of (1, 1) is capped at length 1, about (0.71, 0.71). The zone
    // must be below 1, which DeviceBindings::DeadZone ensures.
    return stick / length * scaled;
}

EventPump::EventPump(Window* window, const DeviceBindings& bindings) : _window(window), _bindings(bindings) {
    // A finger is a finger here, not also a mouse: the touch layer reads it.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Started only if nobody else has done so; the flag tells the destructor whether the subsystem
    // is this object's to shut down.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        _initialisedControllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    RefreshViewport();
    // No mouse is assumed until a real one sends an event; Handle then sets this to true.
    Input::SetMousePresent(false);
}

// Nothing is released here: the pump ends with the run, whose teardown clears the input state.
EventPump::~EventPump() {
    // Controllers are closed before their subsystem is shut down. An entry can lack a controller,
    // because axis and button events also create entries by instance number.
    for (auto& [instance, pad] : _pads)
        if (pad.controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.controller));
    _pads.clear();
    if (_initialisedControllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void EventPump::SetViewport(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    // At least 1 each, since Handle divides by the window size and OnFingerMotion by the drawable
    // height.
    _windowWidth = std::max(1, windowWidth);
    _windowHeight = std::max(1, windowHeight);
    _drawableWidth = std::max(1, drawableWidth);
    _drawableHeight = std::max(1, drawableHeight);
}

void EventPump::RefreshViewport() {
    // Without a window the sizes stay as SetViewport last left them.
    if (!_window) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(_window->NativeHandle()), &w, &h);
    SetViewport(w, h, _window->DrawableWidth(), _window->DrawableHeight());
    // Screen-space interfaces cover what is drawn, however the window was sized.
    DisplaySettings::ReportScreenSize(_drawableWidth, _drawableHeight);
}

void EventPump::Pump() {
    // These two report on a single batch of events, so they are cleared before the first is
    // handled. The quit flag is not cleared here and outlasts the batch.
    _clicked = _escapePressed = false;
    // SDL starts with text entry on; it stays off (no text events, no on-screen keyboard) until wanted.
    const bool wanted = Input::TextInputWanted();
    // Compared with SDL's own state, so starting and stopping happen only on a change.
    if (wanted != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (wanted)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
    // Runs after the queue is empty, so many stick events in one batch end as one value for each
    // axis.
    FinishFrame();
}

// The keyboard's hold is a flag, the gamepads' a count, since several buttons may be bound to one
// key. If Space is held by the keyboard and one pad button, letting go of the keyboard leaves the
// count at 1 and sends nothing; letting go of the button then sends the release.
void EventPump::HoldKey(Key key, bool down, bool fromKeyboard) {
    const auto index = static_cast<size_t>(key);
    const bool before = _keyboardKeys[index] || _padKeys[index] > 0;
    if (fromKeyboard)
        _keyboardKeys[index] = down;
    else
        _padKeys[index] = std::max(0, _padKeys[index] + (down ? 1 : -1));
    const bool after = _keyboardKeys[index] || _padKeys[index] > 0;
    // The keyboard and the gamepads share the device's hold: one letting go leaves the key held by the other.
    if (before != after) Input::InjectKey(key, after);
}

void EventPump::Handle(const SDL_Event& event) {
    // Drawable pixels for each window unit: a window 800 units wide with 1600 pixels gives 2.
    // Mouse events come in window units.
    const glm::vec2 toPixels(static_cast<float>(_drawableWidth) / static_cast<float>(_windowWidth),
                             static_cast<float>(_drawableHeight) / static_cast<float>(_windowHeight));
    switch (event.type) {
        case SDL_QUIT:
            _quit = true;
            break;
        case SDL_APP_LOWMEMORY:
            DeviceInfo::RaiseLowMemory();
            break;
        case SDL_WINDOWEVENT:
            OnWindowEvent(event);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key is already down, and its repeats would also raise the Escape flag again
            // in later batches.
            if (event.key.repeat) break;
            const std::optional<Key> key = KeyForScancode(event.key.keysym.scancode);
            if (!key) break;
            const bool down = event.type == SDL_KEYDOWN;
            if (down && *key == Key::Escape) _escapePressed = true;
            HoldKey(*key, down, true);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Mouse events that SDL makes out of touches are dropped here and in the cases below:
            // the finger events already cover them, and they must not mark a mouse as present.
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            std::optional<MouseButton> button;
            if (event.button.button == SDL_BUTTON_LEFT) button = MouseButton::Left;
            if (event.button.button == SDL_BUTTON_RIGHT) button = MouseButton::Right;
            if (event.button.button == SDL_BUTTON_MIDDLE) button = MouseButton::Middle;
            if (!button) break;
            Input::SetMousePresent(true);
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            const size_t index = static_cast<size_t>(*button);
            if (down) _clicked = true;
            // The press that catches the pointer is kept from the game, though the click flag
            // above still reports it. The button is marked so that its release is kept back as
            // well.
            if (down && _clickCatchesPointer && Cursor::LockState() != CursorLockMode::Locked) {
                _catchingButtons[index] = true;
                break;
            }
            // Checked whatever the lock state is now, since the pointer may have been locked
            // between press and release.
            if (!down && _catchingButtons[index]) {
                _catchingButtons[index] = false;
                break;
            }
            _mouseButtons[index] = down;
            Input::InjectMouseButton(*button, down);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::SetMousePresent(true);
            // SDL measures from the top-left in window units; the game from the bottom-left in pixels.
            Input::InjectPointerPosition(
                {static_cast<float>(event.motion.x) * toPixels.x,
                 static_cast<float>(_drawableHeight) - static_cast<float>(event.motion.y) * toPixels.y});
            // A difference needs its sign turned but no height offset: 3 units down at a scale of
            // 2 is sent as -6.
            if (event.motion.xrel != 0 || event.motion.yrel != 0)
                Input::InjectPointerDelta({static_cast<float>(event.motion.xrel) * toPixels.x,
                                           -static_cast<float>(event.motion.yrel) * toPixels.y});
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            Input::SetMousePresent(true);
            // SDL's +y is away from the user already, unless the system turns the wheel round.
            const float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            // The precise fields keep fractions of a notch, which the whole-number fields lose.
            Input::InjectScroll(glm::vec2(event.wheel.preciseX, event.wheel.preciseY) * sign);
            break;
        }
        // The length is bounded by the buffer, so the view cannot run past it. It points into the
        // event, which the next poll overwrites.
        case SDL_TEXTINPUT:
            Input::InjectText(
                std::string_view(event.text.text, strnlen(event.text.text, sizeof(event.text.text))));
            break;
        case SDL_CONTROLLERDEVICEADDED: {
            // For this event SDL's number is a device index, while the later gamepad events carry
            // an instance id. The pads are keyed by instance id, so it is asked for here.
            SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
            if (!controller) break;
            const int instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            Pad& pad = _pads[instance];
            // SDL counts how often a controller is opened, so closing the second opening leaves
            // the first one usable.
            if (pad.controller)
                SDL_GameControllerClose(controller);  // heard of twice
            else
                pad.controller = controller;
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseGamepad(event.cdevice.which);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            const int axis = event.caxis.axis;
            // Lets through the four stick axes, numbered 0 to 3: left x and y, then right x and y.
            // They index the stored array directly, and FinishFrame reads them in that order.
            if (axis < SDL_CONTROLLER_AXIS_LEFTX || axis > SDL_CONTROLLER_AXIS_RIGHTY)
                break;  // triggers: unbound
            _pads[event.caxis.which].axes[static_cast<size_t>(axis)] = StickValue(event.caxis.value);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            OnGamepadButton(event.cbutton.which, event.cbutton.button,
                            event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Each finger event takes two paths: the OnFinger methods serve the areas of the
            // bindings in fractions of the screen, and FeedTouch reports the same finger as a
            // touch in pixels, even if no area took it.
            const auto id = static_cast<long long>(event.tfinger.fingerId);
            // Normalised from the top-left as SDL gives it; from the bottom-left here.
            const glm::vec2 at(event.tfinger.x, 1.0f - event.tfinger.y);
            const glm::vec2 pixels =
                at * glm::vec2(static_cast<float>(_drawableWidth), static_cast<float>(_drawableHeight));
            if (event.type == SDL_FINGERDOWN) {
                OnFingerDown(id, at);
                FeedTouch(id, TouchPhase::Began, pixels);
            } else if (event.type == SDL_FINGERMOTION) {
                OnFingerMotion(id, at, {event.tfinger.dx, -event.tfinger.dy});
                FeedTouch(id, TouchPhase::Moved, pixels);
            } else {
                OnFingerUp(id);
                FeedTouch(id, TouchPhase::Ended, pixels);
            }
            break;
        }
        default:
            break;
    }
}

void EventPump::OnWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            _quit = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Input::InjectFocus(false);
            // A key or button let go while another window has the focus may not be heard here and
            // would stay held.
            ReleaseAll();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Input::InjectFocus(true);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            RefreshViewport();
            break;
        default:
            break;
    }
}

// Passes a button on to the keys bound to it. Every binding with its name is followed, so one
// button can hold several keys; names that give no key are skipped.
void EventPump::OnGamepadButton(int instance, int button, bool down) {
    if (button < 0 || button >= static_cast<int>(Pad{}.buttons.size())) return;
    Pad& pad = _pads[instance];
    bool& held = pad.buttons[static_cast<size_t>(button)];
    // A repeated state must stop here: HoldKey counts presses, and a second one would need a
    // second release.
    if (held == down) return;
    held = down;
    const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
    if (!name) return;
    for (const GamepadButtonBinding& binding : _bindings.GamepadButtons()) {
        if (binding._button != name) continue;
        const std::optional<Key> key = DeviceBindings::KeyNamed(binding._key);
        if (key && *key != Key::None) HoldKey(*key, down, false);
    }
}

void EventPump::CloseGamepad(int instance) {
    const auto it = _pads.find(instance);
    if (it == _pads.end()) return;
    // Buttons still held are released first, or the keys they hold would stay down. This must come
    // before the erase, because OnGamepadButton looks the pad up by number and would create it
    // afresh. The stick positions vanish with the entry, so FinishFrame no longer adds them.
    for (size_t b = 0; b < it->second.buttons.size(); ++b)
        if (it->second.buttons[b]) OnGamepadButton(instance, static_cast<int>(b), false);
    if (it->second.controller)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second.controller));
    _pads.erase(it);
}

// Gives a finger its role where it lands, trying buttons, then the stick, then the look area. The
// role stays until the finger lifts, even if it slides out of the area.
void EventPump::OnFingerDown(long long id, glm::vec2 at) {
    Finger finger;
    finger.origin = at;
    bool placed = false;
    for (const TouchButtonRegion& region : _bindings.TouchButtons()) {
        // A region whose key SetKey does not accept is passed over, and the finger can still match
        // a later region or area.
        if (!Inside(at, region._area) || !TouchControls::SetKey(region._key, true)) continue;
        finger.role = FingerRole::Button;
        finger.button = region._key;
        placed = true;
        break;
    }
    if (!placed && Inside(at, _bindings.TouchStickArea())) {
        // One stick: a second finger in its area is not a second stick.
        const bool stickTaken = std::any_of(_fingers.begin(), _fingers.end(),
                                            [](const auto& f) { return f.second.role == FingerRole::Stick; });
        // Returns instead of going on, so the extra finger does not drag the view where the areas
        // overlap.
        if (stickTaken) return;
        finger.role = FingerRole::Stick;
        placed = true;
    }
    if (!placed && Inside(at, _bindings.TouchLookArea())) {
        finger.role = FingerRole::Look;
        placed = true;
    }
    // A finger without a role is not stored, so OnFingerMotion and OnFingerUp ignore it.
    if (placed) _fingers[id] = finger;
}

void EventPump::OnFingerMotion(long long id, glm::vec2 at, glm::vec2 delta) {
    const auto it = _fingers.find(id);
    if (it == _fingers.end()) return;
    const Finger& finger = it->second;
    if (finger.role == FingerRole::Stick) {
        // Measured in screen heights both ways, so the stick is round on a wide screen.
        const float aspect = static_cast<float>(_drawableWidth) / static_cast<float>(_drawableHeight);
        // At 1920 by 1080 the aspect is about 1.78, so a move of 0.05 of the width is 0.089 screen
        // heights; with a radius of 0.1 that is 0.89 of full travel.
        glm::vec2 offset((at.x - finger.origin.x) * aspect, at.y - finger.origin.y);
        offset /= _bindings.TouchStickRadius();
        const float length = glm::length(offset);
        // Past the radius only the direction counts and the length stays 1.
        _touchStick = length > 1.0f ? offset / length : offset;
    } else if (finger.role == FingerRole::Look) {
        // A drag is pointer motion, turned into a look speed by the input layer as the mouse's is.
        const glm::vec2 pixels =
            delta * glm::vec2(static_cast<float>(_drawableWidth), static_cast<float>(_drawableHeight));
        Input::InjectPointerDelta(pixels * _bindings.TouchLookSensitivity());
    }
}

void EventPump::OnFingerUp(long long id) {
    const auto it = _fingers.find(id);
    if (it == _fingers.end()) return;
    if (it->second.role == FingerRole::Button) {
        // Another finger may still hold the same button.
        const std::string& button = it->second.button;
        // The lifting finger is still in the map and counts itself, so more than 1 means another
        // one holds the button.
        const bool stillHeld = std::count_if(_fingers.begin(), _fingers.end(), [&button](const auto& f) {
                                   return f.second.role == FingerRole::Button && f.second.button == button;
                               }) > 1;
        if (!stillHeld) TouchControls::SetKey(button, false);
    } else if (it->second.role == FingerRole::Stick) {
        _touchStick = glm::vec2(0.0f);
    }
    // Erased last, because the button name used above is a reference into this entry.
    _fingers.erase(it);
}

// Gives SDL's finger ids small numbers and keeps each for as long as the finger is down. A second
// Began for a known id keeps its number.
void EventPump::FeedTouch(long long id, TouchPhase phase, glm::vec2 at) {
    auto it = _touches.find(id);
    if (phase == TouchPhase::Began) {
        if (it == _touches.end()) {
            // The lowest number no finger down has, as a player's fingers are counted.
            int free = 0;
            // With fingers 0 and 2 down, the next one gets 1.
            while (std::any_of(_touches.begin(), _touches.end(),
                               [free](const auto& t) { return t.second.fingerId == free; }))
                ++free;
            it = _touches.emplace(id, TouchFinger{free, at}).first;
        }
    } else if (it == _touches.end()) {
        return;  // landed while the window did not hear it
    }
    it->second.position = at;
    Input::InjectTouch(it->second.fingerId, phase, at);
    // Forgotten only after the event is sent; from then on its number is free for the next finger.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) _touches.erase(it);
}

void EventPump::SetAxisIfChanged(int index, float value) {
    // Only changes are sent, so a stick at rest does not overwrite, batch after batch, a value
    // other code gave the axis.
    if (_axes[static_cast<size_t>(index)] == value) return;
    _axes[static_cast<size_t>(index)] = value;
    TouchControls::SetAxis(TouchControls::AxisNames()[static_cast<size_t>(index)], value);
}

// Adds the touch stick and the left sticks of all pads into movement, and the right sticks into
// look. Each stick passes its own dead zone first, so the small drifts of several pads cannot add
// up to a movement.
void EventPump::FinishFrame() {
    glm::vec2 move = _touchStick;
    glm::vec2 look(0.0f);
    const float deadZone = _bindings.DeadZone();
    for (const auto& [instance, pad] : _pads) {
        // SDL's sticks read +y down; the game's axes +y up (forward, look up).
        move += ApplyDeadZone({pad.axes[0], -pad.axes[1]}, deadZone);
        look += ApplyDeadZone({pad.axes[2], -pad.axes[3]}, deadZone) * _bindings.StickLookSpeed();
    }
    // A touch stick at 0.7 and a pad at 0.6 add up to 1.3 and are sent as 1. The look axes are
    // speeds and are not clamped: full tilt at a look speed of 1.5 is sent as 1.5.
    SetAxisIfChanged(0, std::clamp(move.x, -1.0f, 1.0f));
    SetAxisIfChanged(1, std::clamp(move.y, -1.0f, 1.0f));
    SetAxisIfChanged(2, look.x);
    SetAxisIfChanged(3, look.y);
}

// Lets go of everything held and clears the records behind it, so that later events start from
// nothing held.
void EventPump::ReleaseAll() {
    for (size_t i = 0; i < _keyboardKeys.size(); ++i) {
        // One release for each key, however many holders it had, and read before the records below
        // are cleared.
        if (_keyboardKeys[i] || _padKeys[i] > 0) Input::InjectKey(static_cast<Key>(i), false);
        _keyboardKeys[i] = false;
        _padKeys[i] = 0;
    }
    for (size_t i = 0; i < _mouseButtons.size(); ++i) {
        if (_mouseButtons[i]) Input::InjectMouseButton(static_cast<MouseButton>(i), false);
        _mouseButtons[i] = false;
    }
    _catchingButtons.fill(false);
    for (auto& [instance, pad] : _pads) {
        pad.axes.fill(0.0f);
        // The loop above has already released the keys. With the flags cleared, the button's own
        // release finds no change in OnGamepadButton and is ignored.
        pad.buttons.fill(false);
    }
    const bool touched = !_fingers.empty();
    _fingers.clear();
    // FeedTouch erases the touch it cancels, which ends the loop; the first entry is fetched anew
    // each time because the erased one can no longer be used.
    while (!_touches.empty()) {
        const auto& [id, finger] = *_touches.begin();
        FeedTouch(id, TouchPhase::Canceled, finger.position);
    }
    _touchStick = glm::vec2(0.0f);
    // The touch controls are reset only if a finger had a role here, so otherwise what they hold
    // is left alone.
    if (touched) TouchControls::ReleaseAll();
    // Goes through the same change test, so the remembered axis values match what was sent. The
    // stick positions were cleared above; otherwise FinishFrame, later in the same batch, would
    // send the old values again.
    for (int i = 0; i < 4; ++i) SetAxisIfChanged(i, 0.0f);
}

}  // namespace engine
