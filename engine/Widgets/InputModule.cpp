/*
 * Turns the mouse, touch and key state of one frame into calls on widget handlers. Process reads
 * the devices into samples, matches each to a pointer state kept between frames, raycasts it and
 * runs it through hover, move, press, drag and release; scroll, the selected object's update and
 * navigation follow. Press fills in the targets that Drag, Release and Cancel work from, so a
 * pointer's `down` flag decides which of those have anything to do. Handlers may change the tree,
 * the selection or the event system itself, hence the copied handles and repeated Live checks.
 */
#include "engine/Widgets/InputModule.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Input/Input.h"
#include "engine/Widgets/CanvasGroup.h"
#include "engine/Widgets/EventSystem.h"

namespace engine {

namespace {
bool Contains(const std::vector<Ref<SceneObject>>& list, const SceneObject* object) {
    return std::any_of(list.begin(), list.end(), [object](const Ref<SceneObject>& r) { return r.Get() == object; });
}

// A tie goes to the vertical axis: (0.7, 0.7) gives Up, while (0.8, 0.7) gives Right.
MoveDirection DirectionOf(Vector2 move) {
    if (std::abs(move.x) > std::abs(move.y)) return move.x > 0.0f ? MoveDirection::Right : MoveDirection::Left;
    return move.y > 0.0f ? MoveDirection::Up : MoveDirection::Down;
}
}  // namespace

// Handlers can switch the event system off in the middle of a frame, so the frame's steps ask this
// again between sends.
bool InputModule::Live() const { return _system.IsActiveAndEnabled(); }

// The result points into the map, so a finger's is good only until Process erases its entry.
const PointerEventData* InputModule::Pointer(int pointerId) const {
    const auto it = _pointers.find(pointerId);
    return it == _pointers.end() ? nullptr : &it->second.data;
}

// ---- the devices ----

void InputModule::ReadDevices() {
    _samples.clear();
    struct MouseButtonPointer {
        MouseButton button;
        PointerButton as;
        int id;
        Hover hover;
    };
    // The left button's pointer is the one that hovers; the others share its raycast.
    static constexpr MouseButtonPointer MOUSE[] = {
        {MouseButton::Left, PointerButton::Left, MOUSE_LEFT_ID, Hover::Always},
        {MouseButton::Right, PointerButton::Right, MOUSE_RIGHT_ID, Hover::Never},
        {MouseButton::Middle, PointerButton::Middle, MOUSE_MIDDLE_ID, Hover::Never},
    };
    // A touch screen without a mouse has no pointer resting anywhere to hover.
    if (Input::MousePresent()) {
        const Vector2 mouse = Input::PointerPosition();
        // The left button goes in first, because Process hands its raycast on to the right and
        // middle samples that follow.
        for (const MouseButtonPointer& m : MOUSE)
            _samples.push_back({m.id, m.as, mouse, Input::GetMouseButtonDown(m.button),
                                Input::GetMouseButtonUp(m.button), Input::GetMouseButton(m.button), false, m.hover});
    }
    for (const Touch& touch : Input::Touches()) {
        const bool lifted = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        _samples.push_back({touch.fingerId, PointerButton::Left, touch.position, touch.phase == TouchPhase::Began,
                            lifted, !lifted, touch.phase == TouchPhase::Canceled, Hover::WhileTouching});
    }
    _scroll = Input::ScrollDelta();
}

// ---- the frame ----

void InputModule::Process() {
    ReadDevices();
    // Fingers that get no sample this frame keep `seen` false, which is how the sweep after the
    // loop finds them.
    for (auto& [id, pointer] : _pointers) pointer.seen = false;
    const PointerState* left = nullptr;
    for (const Sample& sample : _samples) {
        const auto [it, made] = _pointers.try_emplace(sample.id, &_system);
        PointerState& pointer = it->second;
        PointerEventData& data = pointer.data;
        pointer.seen = true;
        data.pointerId = sample.id;
        data.button = sample.button;
        // A position that is not a number stays where it was, rather than dragging everything.
        const Vector2 position = std::isfinite(sample.position.x) && std::isfinite(sample.position.y)
                                     ? sample.position
                                     : (made ? Vector2(0.0f) : data.position);
        // A pointer's first sample has no earlier position to measure from, so its delta is zero;
        // a finger landing at (400, 300) does not count as having moved there from the origin.
        data.delta = made ? Vector2(0.0f) : position - data.position;
        data.position = position;
        data.Reset();
        data.SetSelectedObject(_system.CurrentSelectedGameObject());
        if (sample.hover == Hover::Never && left) data.pointerCurrentRaycast = left->data.pointerCurrentRaycast;
        else Raycast(data);
        if (sample.id == MOUSE_LEFT_ID) left = &pointer;
        ProcessPointer(sample, pointer);
        if (!Live()) return;
    }
    // Fingers lifted, or no longer reported.
    for (auto it = _pointers.begin(); it != _pointers.end();) {
        // Mouse ids are negative and never erased, so their last press and click time carry over
        // to later presses. For a finger that Release has already handled, Cancel has only the
        // hover left to end.
        if (it->first >= 0 && (!it->second.seen || !it->second.down)) {
            Cancel(it->second);
            it = _pointers.erase(it);
        } else {
            ++it;
        }
    }
    if (!Live()) return;
    if (auto it = _pointers.find(MOUSE_LEFT_ID); it != _pointers.end()) SendScroll(it->second.data);
    if (!Live()) return;
    // A handler that marks the update as used keeps the same keys from also moving the selection,
    // submitting or cancelling.
    const bool used = SendUpdateSelected();
    if (!used && Live() && _system.SendNavigationEvents()) Navigate();
}

// Live is not asked here, since this must also work while the event system is being switched off.
// The raycast is cleared so that Pointer does not go on reporting an old hit.
void InputModule::ReleaseAll() {
    for (auto& [id, pointer] : _pointers) {
        Cancel(pointer);
        pointer.data.pointerCurrentRaycast = RaycastResult{};
    }
}

void InputModule::Raycast(PointerEventData& data) {
    _system.RaycastAll(data, _hits);
    // The first valid hit wins, so the order RaycastAll leaves in the list decides what is on top.
    const auto first = std::find_if(_hits.begin(), _hits.end(), [](const RaycastResult& r) { return r.IsValid(); });
    data.pointerCurrentRaycast = first == _hits.end() ? RaycastResult{} : *first;
    _hits.clear();
}

// In the order of the docs: hover (exit, enter), move, down, the drag, up, click, drop, end drag.
void InputModule::ProcessPointer(const Sample& sample, PointerState& pointer) {
    PointerEventData& data = pointer.data;
    // A finger the system took is let go of without a click.
    if (sample.canceled) {
        Cancel(pointer);
        return;
    }
    // Up and down again between two frames: the old press ends first.
    const bool releaseFirst = sample.pressed && sample.released && sample.held;
    if (releaseFirst) Release(pointer);
    const bool hovers = sample.hover == Hover::Always ||
                        (sample.hover == Hover::WhileTouching && (sample.held || sample.pressed));
    if (hovers && Live()) {
        UpdateHover(data, data.pointerCurrentRaycast.object.Get());
        if (Live()) SendMove(data);
    }
    if (sample.pressed && Live()) Press(pointer);
    if (Live()) Drag(pointer);
    if (sample.released && !releaseFirst && Live()) Release(pointer);
    // A lifted finger leaves its hover only after Release, so up and click reach objects it is
    // still over.
    if (sample.hover == Hover::WhileTouching && !sample.held && Live()) UpdateHover(data, nullptr);
}

// ---- pointer events ----

void InputModule::UpdateHover(PointerEventData& data, SceneObject* over) {
    // The list is kept root first with the hit last, so its back is compared with the new hit.
    if (over && data.pointerEnter.Get() == over && !data.hovered.empty() && data.hovered.back().Get() == over) return;
    // What the pointer is over now, from the hit up to the root. Handlers may change the tree, so the
    // walk holds handles, and a handler's own hover changes are taken as they come.
    std::vector<Ref<SceneObject>> chain;
    for (SceneObject* o = over; o; o = o->Parent()) chain.emplace_back(o);
    // Exits go from the deepest object up. Moving between two buttons of one panel exits the old
    // button and enters the new one, while the panel stays hovered and hears nothing. The bound is
    // tested again because an exit handler may have shortened the list.
    for (size_t i = data.hovered.size(); i-- > 0;) {
        if (i >= data.hovered.size()) continue;
        const Ref<SceneObject> left = data.hovered[i];
        if (left && Contains(chain, left.Get())) continue;
        // Removed before the handler runs, so a hover change made inside it does not send the same
        // exit twice.
        data.hovered.erase(data.hovered.begin() + static_cast<std::ptrdiff_t>(i));
        EventSystem::Execute<IPointerExitHandler>(left.Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
    data.pointerEnter = over;
    // Enters go from the root down, skipping objects that have gone and those still hovered.
    for (size_t i = chain.size(); i-- > 0;) {
        SceneObject* entered = chain[i].Get();
        if (!entered || Contains(data.hovered, entered)) continue;
        data.hovered.push_back(chain[i]);
        EventSystem::Execute<IPointerEnterHandler>(entered, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    }
}

void InputModule::SendMove(PointerEventData& data) {
    if (!data.IsPointerMoving()) return;
    // A copy, because a move handler may change the hovered list during the walk.
    const std::vector<Ref<SceneObject>> hovered = data.hovered;
    for (size_t i = hovered.size(); i-- > 0;)
        EventSystem::Execute<IPointerMoveHandler>(hovered[i].Get(), [&](IPointerMoveHandler& h) { h.OnPointerMove(data); });
}

void InputModule::SendScroll(PointerEventData& data) {
    data.scrollDelta = _scroll;
    if (!data.IsScrolling()) return;
    EventSystem::ExecuteHierarchy<IScrollHandler>(data.pointerCurrentRaycast.object.Get(),
                                                  [&](IScrollHandler& h) { h.OnScroll(data); });
}

void InputModule::Press(PointerState& pointer) {
    PointerEventData& data = pointer.data;
    // A press while the pointer still counts as down means its release was not seen; the old press
    // ends without a click.
    if (pointer.down) Cancel(pointer);
    pointer.down = true;
    data.eligibleForClick = true;
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    const Ref<SceneObject> over = data.pointerCurrentRaycast.object;

    // The selection follows the press: to what the press lands on (or above it) that can be selected,
    // or to nothing. A group that forbids interaction keeps its selectables from being picked.
    SceneObject* selectable = EventSystem::GetEventHandler<ISelectHandler>(over.Get());
    if (selectable && !CanvasGroup::AllowsInteraction(*selectable)) selectable = nullptr;
    if (selectable != _system.CurrentSelectedGameObject()) _system.SetSelectedGameObject(selectable, &data);
    if (!Live()) return;

    SceneObject* pressed = EventSystem::ExecuteHierarchy<IPointerDownHandler>(
        over.Get(), [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // With no down handler the nearest click handler becomes the press target, so an object that
    // handles only clicks can still match in Release.
    if (!pressed) pressed = EventSystem::GetEventHandler<IPointerClickHandler>(over.Get());
    const float now = Time::UnscaledTime();
    // Time is measured from press to press: presses on one object at 10.0, 10.2 and 10.6 seconds
    // count 1, 2 and then 1 again, as 0.4 is past the limit.
    if (pressed && pressed == data.lastPress.Get() && now - data.clickTime < DOUBLE_CLICK_TIME) ++data.clickCount;
    else data.clickCount = 1;
    data.clickTime = now;
    data.pointerPress = pressed;
    data.rawPointerPress = over;
    // What the press landed on may have gone in its handlers; then nothing of it is dragged.
    if (!Live() || !pointer.down || !over || !over->ActiveInHierarchy()) return;

    // The drag target is looked up separately from the press target, so it may be a parent of what
    // was pressed.
    data.pointerDrag = EventSystem::GetEventHandler<IDragHandler>(over.Get());
    EventSystem::Execute<IInitializePotentialDragHandler>(
        data.pointerDrag.Get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void InputModule::Drag(PointerState& pointer) {
    PointerEventData& data = pointer.data;
    if (!pointer.down || !data.pointerDrag || !data.IsPointerMoving()) return;
    if (!data.dragging) {
        const float threshold = static_cast<float>(std::max(0, _system.PixelDragThreshold()));
        const Vector2 moved = data.position - data.pressPosition;
        // Squared lengths save a root: with a threshold of 10, a move of (6, 7) gives 85 and
        // waits, while (6, 8) gives 100 and starts the drag. The distance runs from the press
        // position, so slow movement adds up.
        if (data.useDragThreshold && glm::dot(moved, moved) < threshold * threshold) return;
        data.dragging = true;
        EventSystem::Execute<IBeginDragHandler>(data.pointerDrag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        if (!Live() || !pointer.down) return;
    }
    // A drag taken by something else than the press (a list dragged from one of its buttons) ends the
    // press there, without a click.
    if (data.pointerPress && data.pointerPress.Get() != data.pointerDrag.Get()) {
        EventSystem::Execute<IPointerUpHandler>(data.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        LetGoOfPress(data);
        if (!Live() || !pointer.down) return;
    }
    EventSystem::Execute<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void InputModule::Release(PointerState& pointer) {
    if (!pointer.down) return;
    // Cleared before any handler runs, so a ReleaseAll called from one does not send up a second
    // time. The targets are copied for the same reason: handlers may clear them.
    pointer.down = false;
    PointerEventData& data = pointer.data;
    const Ref<SceneObject> over = data.pointerCurrentRaycast.object;
    const Ref<SceneObject> pressed = data.pointerPress;
    const Ref<SceneObject> dragged = data.pointerDrag;
    const bool dragging = data.dragging;
    EventSystem::Execute<IPointerUpHandler>(pressed.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // A click needs the release over what took the press.
    SceneObject* clickHandler = EventSystem::GetEventHandler<IPointerClickHandler>(over.Get());
    if (pressed && pressed.Get() == clickHandler && data.eligibleForClick) {
        EventSystem::Execute<IPointerClickHandler>(clickHandler, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    } else if (dragged && dragging) {
        EventSystem::ExecuteHierarchy<IDropHandler>(over.Get(), [&](IDropHandler& h) { h.OnDrop(data); });
    }
    data.eligibleForClick = false;
    LetGoOfPress(data);
    if (dragged && dragging)
        EventSystem::Execute<IEndDragHandler>(dragged.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    // Cleared last, so drop and end drag handlers still see the drag and its target.
    data.dragging = false;
    data.pointerDrag = nullptr;
}

// Unlike Release, this clears the press and drag state before the handlers run, and it sends
// neither click nor drop.
void InputModule::Cancel(PointerState& pointer) {
    PointerEventData& data = pointer.data;
    if (pointer.down) {
        pointer.down = false;
        const Ref<SceneObject> pressed = data.pointerPress;
        const Ref<SceneObject> dragged = data.pointerDrag;
        const bool dragging = data.dragging;
        data.eligibleForClick = false;
        data.dragging = false;
        data.pointerDrag = nullptr;
        LetGoOfPress(data);
        EventSystem::Execute<IPointerUpHandler>(pressed.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        if (dragging)
            EventSystem::Execute<IEndDragHandler>(dragged.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    UpdateHover(data, nullptr);
}

void InputModule::LetGoOfPress(PointerEventData& data) {
    // Kept for the double click test in Press; with no press target the earlier one stays.
    if (data.pointerPress) data.lastPress = data.pointerPress;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
}

// ---- selection and navigation ----

bool InputModule::SendUpdateSelected() {
    return SendToSelected<IUpdateSelectedHandler>([](IUpdateSelectedHandler& h, BaseEventData& data) {
        h.OnUpdateSelected(data);
    });
}

void InputModule::Navigate() {
    const Vector2 move(Input::GetAxis(Input::HORIZONTAL), Input::GetAxis(Input::VERTICAL));
    // The length is tested, not each axis: (0.5, 0.4) gives 0.41 against 0.36 and navigates.
    // Written as a negation so that a value that is not a number counts as idle.
    if (!(glm::dot(move, move) >= MOVE_DEAD_ZONE * MOVE_DEAD_ZONE)) {
        _moveIdle = true;
        _consecutiveMoves = 0;
    } else {
        const bool arrowDown = Input::GetKeyDown(Key::LeftArrow) || Input::GetKeyDown(Key::RightArrow) ||
                               Input::GetKeyDown(Key::UpArrow) || Input::GetKeyDown(Key::DownArrow);
        const bool similar = glm::dot(move, _lastMove) > 0.0f;
        const float now = Time::UnscaledTime();
        bool allow = _moveIdle || arrowDown;
        if (!allow) {
            // A direction held from time 0 moves at about 0, 0.5, 0.6 and 0.7 seconds. A turn of
            // 90 degrees or more waits only 0.1 and restarts the count, so the long delay applies
            // again after it.
            const float wait = similar && _consecutiveMoves == 1 ? REPEAT_DELAY : 1.0f / MOVES_PER_SECOND;
            allow = now - _lastMoveTime >= wait;
        }
        _moveIdle = false;
        if (allow) {
            if (!similar) _consecutiveMoves = 0;
            ++_consecutiveMoves;
            _lastMoveTime = now;
            _lastMove = move;
            AxisEventData axis(&_system);
            axis.moveVector = move;
            axis.moveDir = DirectionOf(move);
            axis.SetSelectedObject(_system.CurrentSelectedGameObject());
            EventSystem::Execute<IMoveHandler>(_system.CurrentSelectedGameObject(),
                                               [&](IMoveHandler& h) { h.OnMove(axis); });
            if (!Live()) return;
        }
    }
    // Return (the keypad's Enter reads as it) or Space, which the pad's south button presses in the
    // shipped bindings; Escape, also the pad's start button, cancels.
    if (Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Space))
        SendToSelected<ISubmitHandler>([](ISubmitHandler& h, BaseEventData& data) { h.OnSubmit(data); });
    // SendToSelected reads the selection afresh, so cancel goes to whatever the move and submit
    // handlers left selected.
    if (Input::GetKeyDown(Key::Escape) && Live())
        SendToSelected<ICancelHandler>([](ICancelHandler& h, BaseEventData& data) { h.OnCancel(data); });
}

}  // namespace engine
