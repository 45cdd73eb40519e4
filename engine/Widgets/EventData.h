#pragma once

#include <cstdint>
#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Core/SceneObject.h"
#include "engine/Math/Types.h"

namespace engine {

class Camera;
class EventSystem;
class Graphic;

enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };
enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

// What every interface event carries. A handler that sets `used` tells the sender the event was
// dealt with.
class BaseEventData {
public:
    explicit BaseEventData(EventSystem* system = nullptr) : _system(system) {}
    virtual ~BaseEventData() = default;

    EventSystem* GetEventSystem() const { return _system; }
    bool Used() const { return _used; }
    void Use() { _used = true; }
    void Reset() { _used = false; }
    // The object the event system has selected when the event was made.
    SceneObject* SelectedObject() const { return _selected.Get(); }
    void SetSelectedObject(SceneObject* object) { _selected = object; }

private:
    EventSystem* _system;
    bool _used = false;
    Ref<SceneObject> _selected;
};

// One hit of a raycaster: the object hit, which graphic, and how it sorts against other hits.
struct RaycastResult {
    Ref<SceneObject> object;
    Ref<Graphic> graphic;
    // Higher draws in front.
    int sortingOrder = 0;
    int depth = 0;
    float distance = 0.0f;
    Vector3 worldPosition{0.0f};
    Vector2 screenPosition{0.0f};
    // Index in the raycast's list, front first.
    int index = 0;

    bool IsValid() const { return static_cast<bool>(object); }
};

// The state of one pointer (the mouse with one of its buttons, or a finger) as the event system
// tracks it from frame to frame.
class PointerEventData : public BaseEventData {
public:
    using BaseEventData::BaseEventData;

    int pointerId = -1;
    PointerButton button = PointerButton::Left;
    // Screen pixels from the bottom-left, y up.
    Vector2 position{0.0f};
    Vector2 delta{0.0f};
    Vector2 pressPosition{0.0f};
    // In wheel notches, +y away from the user.
    Vector2 scrollDelta{0.0f};
    float clickTime = 0.0f;
    int clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // What the pointer is over now (enter was sent), innermost last.
    std::vector<Ref<SceneObject>> hovered;
    Ref<SceneObject> pointerEnter;
    // What took the press (the handler of down, or of click when none took down).
    Ref<SceneObject> pointerPress;
    // What was under the pointer when it went down, whoever handled it.
    Ref<SceneObject> rawPointerPress;
    Ref<SceneObject> lastPress;
    Ref<SceneObject> pointerDrag;

    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
    bool IsScrolling() const { return scrollDelta.x != 0.0f || scrollDelta.y != 0.0f; }
    // Null for screen-space hits.
    const Camera* EnterEventCamera() const;
    const Camera* PressEventCamera() const;
};

// A navigation move (keys, pad stick).
class AxisEventData : public BaseEventData {
public:
    using BaseEventData::BaseEventData;
    Vector2 moveVector{0.0f};
    MoveDirection moveDir = MoveDirection::None;
};

}  // namespace engine
