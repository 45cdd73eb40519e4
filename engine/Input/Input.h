#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Input/Key.h"
#include "engine/Math/Types.h"

namespace engine {

class InputAction;

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen as this frame sees it.
struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f};       // pixels from the bottom-left corner, +y up, as the pointer
    Vector2 deltaPosition{0.0f};  // moved since the previous frame; zero in the frame it began
    TouchPhase phase = TouchPhase::Began;
};

// The state of keyboard, mouse, pointer and named axes as game code reads it, frame by frame.
//
// What is fed in (by the window front end, the touch-control layer or a test) is queued and takes effect
// at the start of the next frame: the first read in a frame, or the runtime's frame step when nothing
// reads, brings the state to the current frame and then runs the callbacks of the enabled input actions.
// So "pressed this frame" holds for the whole of the frame after the press was fed in, in fixed steps,
// updates, routines and late updates alike. The state belongs to one run: it is cleared when the
// resource cache is reset, which the runtime does when it is torn down.
class Input {
public:
    // The axes every device feeds: the keyboard's WASD and arrow keys, the pointer's motion, the touch
    // sticks.
    static constexpr std::string_view HORIZONTAL = "Horizontal";
    static constexpr std::string_view VERTICAL = "Vertical";
    static constexpr std::string_view MOUSE_X = "Mouse X";
    static constexpr std::string_view MOUSE_Y = "Mouse Y";
    // "Mouse X" and "Mouse Y" read the pointer as a speed: its motion in the frame divided by the frame's
    // game time, in axis units per pixel at REFERENCE_FRAME_TIME. The look step multiplies the axis
    // by the frame time again, so the same hand motion turns the view by the same angle at any frame rate;
    // at 60 frames a second the axis is the frame's motion times the scale. A brisk mouse flick gives a
    // look input of the same order as a touch drag.
    static constexpr float POINTER_AXIS_SCALE = 0.1f;
    static constexpr float REFERENCE_FRAME_TIME = 1.0f / 60.0f;
    // What one frame keeps of the text typed in it: a flood of text events cannot grow it further.
    static constexpr size_t MAX_TEXT_BYTES = 256;
    // Fingers followed at once; one landing while this many are down is ignored until it lifts.
    static constexpr size_t MAX_TOUCHES = 10;

    // ---- feeding ----
    static void InjectKey(Key key, bool down);
    static void InjectMouseButton(MouseButton button, bool down);
    // Pixels from the bottom-left corner of the screen, +y up. A position or delta that is not finite
    // (here, for the wheel and for touches) is ignored.
    static void InjectPointerPosition(glm::vec2 position);
    // Motion in pixels, +y up; everything fed during a frame adds up, and the delta is zero in a frame
    // with no motion.
    static void InjectPointerDelta(glm::vec2 delta);
    // The wheel in notches, +y away from the user, +x to the right; it adds up over a frame like the
    // pointer's delta.
    static void InjectScroll(glm::vec2 delta);
    // Typed text in UTF-8, appended to what the frame has. Kept up to MAX_TEXT_BYTES a frame, cut before a
    // character that would not fit whole; a malformed sequence ends what is kept of that piece.
    static void InjectText(std::string_view utf8);
    // A finger landed (Began), moved (Moved), lifted (Ended) or was taken by the system (Canceled) at
    // `position`, in the pointer's pixels. Moves and ends of a finger that never landed are ignored, and so
    // is Stationary, which a touch reads by itself in a frame it does not move. A touch that begins and
    // ends between two frames reads Began for one frame and Ended the next, so no tap goes unseen.
    static void InjectTouch(int fingerId, TouchPhase phase, Vector2 position);
    // A named axis stays at the value until it is set again, like a stick held in place.
    static void SetAxis(std::string_view name, float value);
    // The window gained or lost the devices' focus (the front end lets go of what was held as well).
    static void InjectFocus(bool focused);

    // ---- reading ----
    static bool GetKey(Key key);
    // The key went down (or up) since the previous frame; both hold when it went down and up between frames.
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool GetMouseButton(MouseButton button);
    static bool GetMouseButtonDown(MouseButton button);
    static bool GetMouseButtonUp(MouseButton button);
    static glm::vec2 PointerPosition();
    static glm::vec2 PointerDelta();
    static glm::vec2 ScrollDelta();
    // The UTF-8 typed this frame; empty in a frame with none.
    static const std::string& TextInput();
    // This frame's touches in the order they landed. One reads Began in its first frame, Moved in a frame
    // it moved, Stationary in a frame it held still, and Ended or Canceled in the one frame after it
    // lifted; the frame after that it is gone.
    static const std::vector<Touch>& Touches();
    // The set value plus what the keys and the pointer give: "Horizontal" and "Vertical" stay within -1 to 1.
    // An axis nobody feeds reads 0.
    static float GetAxis(std::string_view name);
    // Whether the window has the focus; true until told otherwise.
    static bool HasFocus();

    // Whether a physical keyboard is attached; the touch controls show when it is not. Immediate.
    static bool KeyboardPresent();
    static void SetKeyboardPresent(bool present);
    // Whether a mouse drives the pointer. True unless the window front end says otherwise: it reads false
    // until the window has heard a mouse, and true from then on; headless runs and tests, whose scripts
    // drive the pointer as a mouse would, keep it true. Immediate.
    static bool MousePresent();
    static void SetMousePresent(bool present);
    // Whether something (a focused input field) wants typed text; the window front end turns the
    // platform's text entry (and an on-screen keyboard where there is one) on and off to match. Immediate.
    static bool TextInputWanted();
    static void SetTextInputWanted(bool wanted);
    // Whether the interface's event system takes pointer and navigation input. Immediate.
    static bool EventSystemInputEnabled();
    static void SetEventSystemInputEnabled(bool enabled);

    // The built-in "Escape" action on the Escape key, for when content names none. Disabled until enabled.
    static InputAction& EscapeAction();

    // Brings the state to the current frame; every read does it, so callers seldom need to.
    static void Update();
    // Forgets everything fed in, the binding overrides and the frame; enabled actions go back to waiting.
    static void Reset();

private:
    friend class InputAction;
    friend class TouchControls;
    friend class InputScriptPlayer;
    // Held alongside the devices: the key or button is held while either holds it.
    static void InjectTouchKey(Key key, bool down);
    static void InjectScriptedMouseButton(MouseButton button, bool down);
    static void Register(InputAction& action);
    static void Unregister(InputAction& action);
    static void EvaluateActions();
};

}  // namespace engine
