#include "engine/Input/Input.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Time.h"
#include "engine/Input/InputAction.h"
#include "engine/Input/InputBindingOverrides.h"

namespace engine {
namespace {

constexpr uint64_t NEVER = std::numeric_limits<uint64_t>::max();

// A key or button fed by the device and by the touch layer: held while either holds it.
struct ButtonState {
    bool device = false;
    bool touch = false;
    bool held = false;
    uint64_t pressedFrame = NEVER;
    uint64_t releasedFrame = NEVER;
};

struct Fed {
    enum class Kind : uint8_t { Key, TouchKey, MouseButton, Position, Delta, Axis, Focus } kind;
    int code = 0;
    bool down = false;
    glm::vec2 vector{0.0f};
    std::string axis;
    // The frame it was fed in: it takes effect in the first frame after that one.
    uint64_t frame = 0;

    static Fed Button(Kind kind, int code, bool down) { return {kind, code, down, glm::vec2(0.0f), {}, 0}; }
    static Fed Vector(Kind kind, glm::vec2 vector) { return {kind, 0, false, vector, {}, 0}; }
};

}  // namespace

// The input of one runtime: what the devices and scripts fed, and the actions enabled in it.
struct InputRuntimeState {
    std::array<ButtonState, static_cast<size_t>(Key::Count)> keys{};
    std::array<ButtonState, static_cast<size_t>(MouseButton::Count)> buttons{};
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    std::map<std::string, float, std::less<>> axes;
    std::vector<Fed> queue;
    uint64_t frame = NEVER;
    bool keyboardPresent = true;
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

void Input::InjectPointerPosition(glm::vec2 position) {
    Feed(Fed::Vector(Fed::Kind::Position, position));
}

void Input::InjectPointerDelta(glm::vec2 delta) {
    Feed(Fed::Vector(Fed::Kind::Delta, delta));
}

void Input::SetAxis(std::string_view name, float value) {
    Feed({Fed::Kind::Axis, 0, false, glm::vec2(value, 0.0f), std::string(name), 0});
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

    s.delta = glm::vec2(0.0f);
    // What was fed in this very frame (before its first read) waits for the next one.
    const auto due =
        std::find_if(s.queue.begin(), s.queue.end(), [now](const Fed& f) { return f.frame >= now; });
    std::vector<Fed> queue(std::make_move_iterator(s.queue.begin()), std::make_move_iterator(due));
    s.queue.erase(s.queue.begin(), due);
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
            case Fed::Kind::Position:
                s.position = fed.vector;
                edge = false;
                break;
            case Fed::Kind::Delta:
                s.delta += fed.vector;
                edge = false;
                break;
            case Fed::Kind::Axis:
                s.axes[std::move(fed.axis)] = fed.vector.x;
                edge = false;
                break;
            case Fed::Kind::Focus:
                s.focused = fed.down;
                edge = false;
                break;
        }
        // After every key and button change, so a press and a release between two frames still reach the
        // actions as a press and a release.
        if (edge) EvaluateActions();
    }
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
    s.position = s.delta = glm::vec2(0.0f);
    s.axes.clear();
    s.queue.clear();
    s.frame = NEVER;
    s.keyboardPresent = true;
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
