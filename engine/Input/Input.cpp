#include "engine/Input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Time.h"
#include "engine/Input/InputAction.h"
#include "engine/Input/InputBindingOverrides.h"
#include "engine/Input/TypedText.h"

namespace engine {
namespace {

constexpr uint64_t NEVER = std::numeric_limits<uint64_t>::max();

// A key or button fed by the device and by the touch layer or a script: held while either holds it.
struct ButtonState {
    bool device = false;
    bool touch = false;
    bool held = false;
    uint64_t pressedFrame = NEVER;
    uint64_t releasedFrame = NEVER;
};

struct Fed {
    enum class Kind : uint8_t {
        Key,
        TouchKey,
        MouseButton,
        ScriptedMouseButton,
        Position,
        Delta,
        Scroll,
        Axis,
        Text,
        Touch,
        Focus
    } kind;
    int code = 0;  // the key, the button or the finger
    bool down = false;
    glm::vec2 vector{0.0f};
    std::string text;  // the axis's name, or the typed text
    TouchPhase phase = TouchPhase::Began;
    // The frame it was fed in: it takes effect in the first frame after that one.
    uint64_t frame = 0;

    static Fed Button(Kind kind, int code, bool down) {
        return {kind, code, down, glm::vec2(0.0f), {}, TouchPhase::Began, 0};
    }
    static Fed Vector(Kind kind, glm::vec2 vector) {
        return {kind, 0, false, vector, {}, TouchPhase::Began, 0};
    }
};

bool Finite(glm::vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Appends what fits of `utf8` to `text`, never past Input::MAX_TEXT_BYTES nor through a character.
void AppendText(std::string& text, std::string_view utf8) {
    const size_t room = Input::MAX_TEXT_BYTES - std::min(text.size(), Input::MAX_TEXT_BYTES);
    text.append(utf8.substr(0, WholeCodePointBytes(utf8, room)));
}

}  // namespace

// The input of one runtime: what the devices and scripts fed, and the actions enabled in it.
struct InputRuntimeState {
    std::array<ButtonState, static_cast<size_t>(Key::Count)> keys{};
    std::array<ButtonState, static_cast<size_t>(MouseButton::Count)> buttons{};
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    glm::vec2 scroll{0.0f};
    std::string text;
    std::vector<Touch> touches;
    std::map<std::string, float, std::less<>> axes;
    std::vector<Fed> queue;
    uint64_t frame = NEVER;
    bool keyboardPresent = true;
    bool mousePresent = true;
    bool textInputWanted = false;
    bool eventSystemInput = true;
    bool focused = true;

    // Enabled actions in the order they were enabled; one disabled while they are evaluated leaves a hole.
    std::vector<InputAction*> actions;
    size_t holes = 0;
    int evaluating = 0;

    // The runtime owns this state, so it outlives it.
    Runtime& runtime = Runtime::Current();
    int systemToken = 0;

    InputRuntimeState() = default;
    InputRuntimeState(const InputRuntimeState&) = delete;
    InputRuntimeState& operator=(const InputRuntimeState&) = delete;
    ~InputRuntimeState() {
        if (systemToken) runtime.RemoveFrameSystem(systemToken);
        // Actions outlive the runtime (the built-in ones live as long as the program); enabled here,
        // they are not enabled in the next runtime.
        for (InputAction* action : actions)
            if (action) action->LeaveRuntime();
    }
};

namespace {
using State = InputRuntimeState;

State& S() { return Service<State>(); }

// Updates run at the latest in the frame step, so callbacks fire in the frame of the input even when
// nothing reads the state.
void EnsureFrameSystem(State& s) {
    if (!s.systemToken) s.systemToken = s.runtime.AddFrameSystem([] { Input::Update(); });
}

ButtonState* KeyState(Key key) {
    const auto index = static_cast<size_t>(key);
    if (key == Key::None || index >= S().keys.size()) return nullptr;
    return &S().keys[index];
}

ButtonState* MouseState(MouseButton button) {
    const auto index = static_cast<size_t>(button);
    return index < S().buttons.size() ? &S().buttons[index] : nullptr;
}

void Settle(ButtonState& b, uint64_t frame) {
    const bool held = b.device || b.touch;
    if (held && !b.held) b.pressedFrame = frame;
    if (!held && b.held) b.releasedFrame = frame;
    b.held = held;
}

void Feed(Fed fed) {
    State& s = S();
    EnsureFrameSystem(s);
    fed.frame = Time::FrameCount();
    s.queue.push_back(std::move(fed));
}

bool Ending(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

// A new frame for the touches: the ended ones go, the rest hold still until something moves them.
void AgeTouches(std::vector<Touch>& touches) {
    std::erase_if(touches, [](const Touch& t) { return Ending(t.phase); });
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
}

// Applies one fed touch; false when it must wait for the next frame, so that a touch's Began and its
// Ended (or an Ended and the same finger landing again) each get a frame of their own.
bool ApplyTouch(std::vector<Touch>& touches, const Fed& fed) {
    const auto it =
        std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == fed.code; });
    if (it != touches.end() && Ending(it->phase)) return false;
    if (fed.phase == TouchPhase::Began) {
        if (it != touches.end()) {
            // Landed again without lifting (a lift was lost): a fresh touch where it landed.
            *it = {fed.code, fed.vector, glm::vec2(0.0f), TouchPhase::Began};
        } else if (touches.size() < Input::MAX_TOUCHES) {
            touches.push_back({fed.code, fed.vector, glm::vec2(0.0f), TouchPhase::Began});
        }
        return true;
    }
    if (it == touches.end()) return true;
    if (Ending(fed.phase) && it->phase == TouchPhase::Began) return false;
    // A lift with no place of its own ends where the finger last was.
    const glm::vec2 at = Finite(fed.vector) ? fed.vector : it->position;
    if (it->phase != TouchPhase::Began) it->deltaPosition += at - it->position;
    it->position = at;
    if (Ending(fed.phase))
        it->phase = fed.phase;
    else if (it->phase != TouchPhase::Began)
        it->phase = TouchPhase::Moved;
    return true;
}

}  // namespace

// Actions enabled by a callback are evaluated from the next pass on.
void Input::EvaluateActions() {
    State& s = S();
    ++s.evaluating;
    const size_t count = s.actions.size();
    for (size_t i = 0; i < count; ++i)
        if (InputAction* action = s.actions[i]) action->Evaluate();
    if (--s.evaluating == 0 && s.holes > 0) {
        std::erase(s.actions, nullptr);
        s.holes = 0;
    }
}

namespace {

// Per pixel of this frame's pointer motion. Divided by the frame's game time (not the fixed step's),
// which is what the look step multiplies by, so the two cancel exactly, in slow motion too; a frame of no
// game time (paused) counts as the reference frame, whose motion the look step then turns by nothing.
float PointerSpeedScale() {
    const Runtime* runtime = Runtime::TryCurrent();
    const float frame = runtime ? runtime->GetClock().deltaTime : 0.0f;
    return Input::POINTER_AXIS_SCALE * (frame > 0.0f ? Input::REFERENCE_FRAME_TIME / frame : 1.0f);
}

float HeldValue(Key positive, Key alternative) {
    return Input::GetKey(positive) || Input::GetKey(alternative) ? 1.0f : 0.0f;
}

}  // namespace

void Input::InjectKey(Key key, bool down) {
    if (KeyState(key)) Feed(Fed::Button(Fed::Kind::Key, static_cast<int>(key), down));
}

void Input::InjectTouchKey(Key key, bool down) {
    if (KeyState(key)) Feed(Fed::Button(Fed::Kind::TouchKey, static_cast<int>(key), down));
}

void Input::InjectMouseButton(MouseButton button, bool down) {
    if (MouseState(button)) Feed(Fed::Button(Fed::Kind::MouseButton, static_cast<int>(button), down));
}

void Input::InjectScriptedMouseButton(MouseButton button, bool down) {
    if (MouseState(button)) Feed(Fed::Button(Fed::Kind::ScriptedMouseButton, static_cast<int>(button), down));
}

void Input::InjectPointerPosition(glm::vec2 position) {
    if (Finite(position)) Feed(Fed::Vector(Fed::Kind::Position, position));
}

void Input::InjectPointerDelta(glm::vec2 delta) {
    if (Finite(delta)) Feed(Fed::Vector(Fed::Kind::Delta, delta));
}

void Input::InjectScroll(glm::vec2 delta) {
    if (Finite(delta)) Feed(Fed::Vector(Fed::Kind::Scroll, delta));
}

void Input::InjectText(std::string_view utf8) {
    if (utf8.empty()) return;
    State& s = S();
    // Pieces fed in the same frame share one entry, so a flood of text is held to the cap here already.
    if (!s.queue.empty() && s.queue.back().kind == Fed::Kind::Text &&
        s.queue.back().frame == Time::FrameCount()) {
        AppendText(s.queue.back().text, utf8);
        return;
    }
    Fed fed{Fed::Kind::Text, 0, false, glm::vec2(0.0f), {}, TouchPhase::Began, 0};
    AppendText(fed.text, utf8);
    if (!fed.text.empty()) Feed(std::move(fed));
}

void Input::InjectTouch(int fingerId, TouchPhase phase, Vector2 position) {
    if (phase == TouchPhase::Stationary) return;
    if (!Finite(position) && !Ending(phase)) return;
    Feed({Fed::Kind::Touch, fingerId, false, position, {}, phase, 0});
}

void Input::SetAxis(std::string_view name, float value) {
    Feed({Fed::Kind::Axis, 0, false, glm::vec2(value, 0.0f), std::string(name), TouchPhase::Began, 0});
}

void Input::InjectFocus(bool focused) {
    Feed(Fed::Button(Fed::Kind::Focus, 0, focused));
}

void Input::Update() {
    State& s = S();
    EnsureFrameSystem(s);
    const uint64_t now = Time::FrameCount();
    // Marked first: reads from inside the action callbacks below see this frame and return at once.
    if (s.frame == now) return;
    s.frame = now;

    s.delta = s.scroll = glm::vec2(0.0f);
    s.text.clear();
    AgeTouches(s.touches);
    // What was fed in this very frame (before its first read) waits for the next one.
    const auto due =
        std::find_if(s.queue.begin(), s.queue.end(), [now](const Fed& f) { return f.frame >= now; });
    std::vector<Fed> queue(std::make_move_iterator(s.queue.begin()), std::make_move_iterator(due));
    s.queue.erase(s.queue.begin(), due);
    // Touches put off to the next frame, with every later one of the same finger, in the order fed.
    std::vector<Fed> later;
    for (Fed& fed : queue) {
        bool edge = true;
        switch (fed.kind) {
            case Fed::Kind::Key: {
                ButtonState& b = s.keys[static_cast<size_t>(fed.code)];
                b.device = fed.down;
                Settle(b, now);
                break;
            }
            case Fed::Kind::TouchKey: {
                ButtonState& b = s.keys[static_cast<size_t>(fed.code)];
                b.touch = fed.down;
                Settle(b, now);
                break;
            }
            case Fed::Kind::MouseButton: {
                ButtonState& b = s.buttons[static_cast<size_t>(fed.code)];
                b.device = fed.down;
                Settle(b, now);
                break;
            }
            case Fed::Kind::ScriptedMouseButton: {
                ButtonState& b = s.buttons[static_cast<size_t>(fed.code)];
                b.touch = fed.down;
                Settle(b, now);
                break;
            }
            case Fed::Kind::Position:
                s.position = fed.vector;
                edge = false;
                break;
            case Fed::Kind::Delta:
                s.delta += fed.vector;
                edge = false;
                break;
            case Fed::Kind::Scroll:
                s.scroll += fed.vector;
                edge = false;
                break;
            case Fed::Kind::Focus:
                s.focused = fed.down;
                edge = false;
                break;
            case Fed::Kind::Axis:
                s.axes[std::move(fed.text)] = fed.vector.x;
                edge = false;
                break;
            case Fed::Kind::Text:
                AppendText(s.text, fed.text);
                edge = false;
                break;
            case Fed::Kind::Touch: {
                const bool waits =
                    std::any_of(later.begin(), later.end(), [&](const Fed& f) { return f.code == fed.code; });
                if (waits || !ApplyTouch(s.touches, fed)) {
                    // Stamped with this frame, so the next one takes it first.
                    fed.frame = now;
                    later.push_back(std::move(fed));
                }
                edge = false;
                break;
            }
        }
        // After every key and button change, so a press and a release between two frames still reach the
        // actions as a press and a release.
        if (edge) EvaluateActions();
    }
    s.queue.insert(s.queue.begin(), std::make_move_iterator(later.begin()),
                   std::make_move_iterator(later.end()));
    EvaluateActions();
}

bool Input::GetKey(Key key) {
    Update();
    const ButtonState* b = KeyState(key);
    return b && b->held;
}

bool Input::GetKeyDown(Key key) {
    Update();
    const ButtonState* b = KeyState(key);
    return b && b->pressedFrame == S().frame;
}

bool Input::GetKeyUp(Key key) {
    Update();
    const ButtonState* b = KeyState(key);
    return b && b->releasedFrame == S().frame;
}

bool Input::GetMouseButton(MouseButton button) {
    Update();
    const ButtonState* b = MouseState(button);
    return b && b->held;
}

bool Input::GetMouseButtonDown(MouseButton button) {
    Update();
    const ButtonState* b = MouseState(button);
    return b && b->pressedFrame == S().frame;
}

bool Input::GetMouseButtonUp(MouseButton button) {
    Update();
    const ButtonState* b = MouseState(button);
    return b && b->releasedFrame == S().frame;
}

glm::vec2 Input::PointerPosition() {
    Update();
    return S().position;
}

glm::vec2 Input::PointerDelta() {
    Update();
    return S().delta;
}

glm::vec2 Input::ScrollDelta() {
    Update();
    return S().scroll;
}

const std::string& Input::TextInput() {
    Update();
    return S().text;
}

const std::vector<Touch>& Input::Touches() {
    Update();
    return S().touches;
}

float Input::GetAxis(std::string_view name) {
    Update();
    const State& s = S();
    const auto it = s.axes.find(name);
    float value = it == s.axes.end() ? 0.0f : it->second;
    if (name == HORIZONTAL) {
        value += HeldValue(Key::D, Key::RightArrow) - HeldValue(Key::A, Key::LeftArrow);
        return std::clamp(value, -1.0f, 1.0f);
    }
    if (name == VERTICAL) {
        value += HeldValue(Key::W, Key::UpArrow) - HeldValue(Key::S, Key::DownArrow);
        return std::clamp(value, -1.0f, 1.0f);
    }
    if (name == MOUSE_X) return value + s.delta.x * PointerSpeedScale();
    if (name == MOUSE_Y) return value + s.delta.y * PointerSpeedScale();
    return value;
}

bool Input::HasFocus() {
    Update();
    return S().focused;
}

bool Input::KeyboardPresent() {
    return S().keyboardPresent;
}

void Input::SetKeyboardPresent(bool present) {
    S().keyboardPresent = present;
}

bool Input::MousePresent() {
    return S().mousePresent;
}

void Input::SetMousePresent(bool present) {
    S().mousePresent = present;
}

bool Input::TextInputWanted() {
    return S().textInputWanted;
}

void Input::SetTextInputWanted(bool wanted) {
    S().textInputWanted = wanted;
}

bool Input::EventSystemInputEnabled() {
    return S().eventSystemInput;
}

void Input::SetEventSystemInputEnabled(bool enabled) {
    S().eventSystemInput = enabled;
}

InputAction& Input::EscapeAction() {
    // The program's one built-in action, never destroyed; each runtime that wants it enables it anew.
    static InputAction* escape = new InputAction("Escape", InputActionType::Button, {"Keyboard/Escape"});
    return *escape;
}

void Input::Reset() {
    // Without a runtime there is nothing to reset: the next one starts from nothing.
    State* found = FindService<State>();
    if (!found) return;
    State& s = *found;
    if (s.systemToken) s.runtime.RemoveFrameSystem(s.systemToken);
    s.systemToken = 0;
    s.keys.fill({});
    s.buttons.fill({});
    s.position = s.delta = s.scroll = glm::vec2(0.0f);
    s.text.clear();
    s.touches.clear();
    s.axes.clear();
    s.queue.clear();
    s.frame = NEVER;
    s.keyboardPresent = true;
    s.mousePresent = true;
    s.textInputWanted = false;
    s.eventSystemInput = true;
    s.focused = true;
    InputBindingOverrides::RemoveAll();
    for (InputAction* action : s.actions)
        if (action) action->ResetState();
}

void Input::Register(InputAction& action) {
    State& s = S();
    EnsureFrameSystem(s);
    s.actions.push_back(&action);
}

void Input::Unregister(InputAction& action) {
    // An action that goes after its runtime has nothing to leave.
    State* found = FindService<State>();
    if (!found) return;
    State& s = *found;
    const auto it = std::find(s.actions.begin(), s.actions.end(), &action);
    if (it == s.actions.end()) return;
    if (s.evaluating > 0) {
        *it = nullptr;
        ++s.holes;
    } else {
        s.actions.erase(it);
    }
}

}  // namespace engine
