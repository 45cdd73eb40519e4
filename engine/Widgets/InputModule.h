#pragma once

#include <map>
#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Math/Types.h"
#include "engine/Widgets/EventData.h"
#include "engine/Widgets/EventSystem.h"

namespace engine {

class EventSystem;
class SceneObject;

// What the event system does each frame with the input layer: it raycasts each pointer (the mouse with
// its three buttons, every finger), sends the pointer events in their order, the wheel's scroll, then the
// selected object's update and the navigation keys' move, submit and cancel. See docs/widgets.md for the
// order.
class InputModule {
public:
    // Mouse buttons are pointers of their own; fingers use their ids (0 and up).
    static constexpr int MOUSE_LEFT_ID = -1;
    static constexpr int MOUSE_RIGHT_ID = -2;
    static constexpr int MOUSE_MIDDLE_ID = -3;
    // Seconds between two presses on the same object that make a double click.
    static constexpr float DOUBLE_CLICK_TIME = 0.3f;
    // A held navigation direction moves once, again after the delay, then at the rate.
    static constexpr float REPEAT_DELAY = 0.5f;
    static constexpr float MOVES_PER_SECOND = 10.0f;
    // How far a stick must lean (0..1) before it navigates, so a worn stick does not wander.
    static constexpr float MOVE_DEAD_ZONE = 0.6f;

    // The event system owns the module and outlives it.
    explicit InputModule(EventSystem& system) : _system(system) {}

    // One frame of input.
    void Process();
    // Lets go of every pressed pointer without a click (up and end drag are sent) and leaves what the
    // pointers are over (exit). For focus loss, the input switched off, the event system going.
    void ReleaseAll();
    // Null for a pointer never seen (or a finger lifted).
    const PointerEventData* Pointer(int pointerId) const;

private:
    // What the pointer is over, and when it tells its hierarchy (enter, exit, move).
    enum class Hover { Always, WhileTouching, Never };

    // One pointer as the devices give it this frame.
    struct Sample {
        int id = MOUSE_LEFT_ID;
        PointerButton button = PointerButton::Left;
        Vector2 position{0.0f};
        bool pressed = false;
        bool released = false;
        // Held at the end of the frame, which orders a press and a release of the same frame.
        bool held = false;
        // Taken by the system (a finger): no click.
        bool canceled = false;
        Hover hover = Hover::Always;
    };

    struct PointerState {
        explicit PointerState(EventSystem* system) : data(system) {}
        PointerEventData data;
        bool down = false;
        bool seen = false;
    };

    bool Live() const;
    void ReadDevices();
    void ProcessPointer(const Sample& sample, PointerState& pointer);
    void Raycast(PointerEventData& data);
    void UpdateHover(PointerEventData& data, SceneObject* over);
    void SendMove(PointerEventData& data);
    void SendScroll(PointerEventData& data);
    void Press(PointerState& pointer);
    void Drag(PointerState& pointer);
    void Release(PointerState& pointer);
    void Cancel(PointerState& pointer);
    void LetGoOfPress(PointerEventData& data);
    bool SendUpdateSelected();
    void Navigate();
    // Sends H to the selected object; true when a handler used the event.
    template <class H, class F>
    bool SendToSelected(F&& call);

    EventSystem& _system;
    // By id; nodes stay put while handlers run.
    std::map<int, PointerState> _pointers;
    std::vector<Sample> _samples;
    std::vector<RaycastResult> _hits;
    Vector2 _scroll{0.0f};

    Vector2 _lastMove{0.0f};
    bool _moveIdle = true;
    int _consecutiveMoves = 0;
    float _lastMoveTime = 0.0f;
};

template <class H, class F>
bool InputModule::SendToSelected(F&& call) {
    SceneObject* selected = _system.CurrentSelectedGameObject();
    BaseEventData data(&_system);
    data.SetSelectedObject(selected);
    EventSystem::Execute<H>(selected, [&](H& handler) { call(handler, data); });
    return data.Used();
}

}  // namespace engine
