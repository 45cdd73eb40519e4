/*
 * Turns pointer, selection and interactability flags into one visible state, and finds the control
 * a directional move should reach. Event handlers record a flag, then CurrentSelectionState ranks
 * the flags and DoStateTransition fades the target graphic to the matching colour. Requests to
 * select go out through the event system and leave _hasSelection alone; OnSelect and OnDeselect
 * update it when the answer comes back. Navigation scans a list that OnEnable adds to and
 * OnDisable removes from, so overrides of either must call the base.
 */
#include "engine/Widgets/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Runtime.h"
#include "engine/Widgets/CanvasGroup.h"
#include "engine/Widgets/EventSystem.h"
#include "engine/Widgets/Graphic.h"
#include "engine/Widgets/RectTransform.h"

namespace engine {

CAMPER_DEFINE_FIELDS(Selectable)
CAMPER_REGISTER_TYPE(Selectable)

namespace {
// The enabled selectables of the runtime, for navigation.
struct Selectables {
    // Plain pointers that own nothing: OnEnable adds each one and OnDisable takes it out again.
    std::vector<Selectable*> all;
};

// AllSelectables returns a reference, so its empty answer needs storage that outlives the call.
const std::vector<Selectable*>& NoSelectables() {
    static const std::vector<Selectable*> none;
    return none;
}

// The modes work as bits: Automatic (3) is Horizontal (1) plus Vertical (2) and passes for both
// axes. Explicit (4) shares no bit with either, so callers test for it first.
bool Has(Navigation::Mode mode, Navigation::Mode axis) { return (static_cast<int>(mode) & static_cast<int>(axis)) != 0; }

// The point on the rectangle's edge the direction (local) points at, from its centre.
Vector2 PointOnEdge(const WidgetRect& rect, Vector2 direction) {
    // Dividing by the larger component stretches the direction until it touches a side. For a 100
    // by 40 rectangle, (0.6, 0.8) becomes (0.75, 1), which lands 37.5 across and 20 up from the
    // centre.
    const float largest = std::max(std::abs(direction.x), std::abs(direction.y));
    if (largest <= 0.0f) return rect.Center();
    return rect.Center() + rect.Size() * (direction / largest) * 0.5f;
}

Vector3 WorldCenter(const RectTransform& rect) {
    return rect.GetTransform().TransformPoint(Vector3(rect.Rect().Center(), 0.0f));
}
}  // namespace

Selectable::~Selectable() = default;

// The reference is to the live list, so enabling or disabling a control while looping over it
// invalidates the loop's iterators.
const std::vector<Selectable*>& Selectable::AllSelectables() {
    const Selectables* selectables = FindService<Selectables>();
    return selectables ? selectables->all : NoSelectables();
}

void Selectable::OnCreate() {
    // Only fills a gap: a graphic that was already assigned is kept.
    if (!_targetGraphic) _targetGraphic = GetSceneObject().GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    Service<Selectables>().all.push_back(this);
    _registered = true;
    // Read before ShowState, because IsInteractable relies on this cached answer.
    _groupsAllowInteraction = CanvasGroup::AllowsInteraction(GetSceneObject());
    // InstantClearState dropped the flag on the last disable, so a selection the event system
    // already holds on this object is picked up here.
    if (const EventSystem* events = EventSystem::Current(); events && events->CurrentSelectedGameObject() == &GetSceneObject())
        _hasSelection = true;
    ShowState(true);
}

void Selectable::OnDisable() {
    if (_registered)
        if (Selectables* selectables = FindService<Selectables>()) std::erase(selectables->all, this);
    _registered = false;
    // Clearing the flags keeps a control disabled in mid-press from coming back pressed.
    InstantClearState();
}

RectTransform* Selectable::Rect() const { return GetSceneObject().GetComponent<RectTransform>(); }

EventSystem* Selectable::EventsOf(const BaseEventData* eventData) {
    if (eventData && eventData->GetEventSystem()) return eventData->GetEventSystem();
    return EventSystem::Current();
}

void Selectable::SelectThrough(EventSystem& events, SceneObject* object, BaseEventData* eventData) {
    // A request made while the selection is already changing is dropped, not queued, which stops
    // select and deselect handlers from recursing.
    if (events.AlreadySelecting()) return;
    BaseEventData own(&events);
    events.SetSelectedGameObject(object, eventData ? eventData : &own);
}

// ---- settings ----

void Selectable::SetInteractable(bool interactable) {
    if (interactable == _interactable) return;
    _interactable = interactable;
    // The flag is already off here, so a deselect event arriving during this call changes
    // _hasSelection without starting a fade; the ShowState below then fades to the disabled
    // colour.
    if (!interactable)
        if (EventSystem* events = EventSystem::Current(); events && events->CurrentSelectedGameObject() == &GetSceneObject())
            SelectThrough(*events, nullptr);
    ShowState(false);
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    _targetGraphic = graphic;
    ShowState(true);
}

void Selectable::SetTransition(Transition transition) {
    _transition = transition;
    ShowState(true);
}

void Selectable::SetColors(const ColorBlock& colors) {
    _colors = colors;
    ShowState(false);
}

void Selectable::OnCanvasGroupChanged() {
    const bool allows = CanvasGroup::AllowsInteraction(GetSceneObject());
    // An unchanged answer returns early, so a group change that makes no difference here does not
    // restart a fade.
    if (allows == _groupsAllowInteraction) return;
    _groupsAllowInteraction = allows;
    ShowState(false);
}

// ---- state ----

Selectable::SelectionState Selectable::CurrentSelectionState() const {
    // The order is the priority. A control that is selected, pressed and under the pointer shows
    // Pressed; on release it shows Selected, not Highlighted, although the pointer is still over
    // it.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pointerDown) return SelectionState::Pressed;
    if (_hasSelection) return SelectionState::Selected;
    if (_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    // Setters may call this on an inactive control; nothing is shown then, and OnEnable shows the
    // state later.
    if (!IsActiveAndEnabled() || _transition != Transition::ColorTint) return;
    Graphic* graphic = _targetGraphic.Get();
    if (!graphic) return;
    Color tint = _colors.normalColor;
    switch (state) {
        case SelectionState::Highlighted: tint = _colors.highlightedColor; break;
        case SelectionState::Pressed: tint = _colors.pressedColor; break;
        case SelectionState::Selected: tint = _colors.selectedColor; break;
        case SelectionState::Disabled: tint = _colors.disabledColor; break;
        default: break;
    }
    // Not-finite values are caught first because clamp would let NaN through. A multiplier of 0.5
    // becomes 1, 8 becomes 5, and NaN becomes 1.
    const float multiplier = std::isfinite(_colors.colorMultiplier) ? std::clamp(_colors.colorMultiplier, 1.0f, 5.0f) : 1.0f;
    graphic->CrossFadeColor(tint * multiplier, instant ? 0.0f : _colors.fadeDuration, true, true);
}

void Selectable::EvaluateAndTransitionToSelectionState() {
    // While not interactable, the handlers still record their flags but the disabled look stays.
    // The flags count again once interaction returns and ShowState runs.
    if (IsActiveAndEnabled() && IsInteractable()) ShowState(false);
}

void Selectable::InstantClearState() {
    _pointerInside = _pointerDown = _hasSelection = false;
    // Goes straight to the graphic, since DoStateTransition does nothing for a control that is not
    // active and enabled.
    if (_transition == Transition::ColorTint)
        if (Graphic* graphic = _targetGraphic.Get()) graphic->CrossFadeColor(Color::White, 0.0f, true, true);
}

// ---- events ----

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    // A press selects what can be navigated to, so keys carry on from where the pointer left off.
    if (IsInteractable() && _navigation.mode != Navigation::Mode::None)
        if (EventSystem* events = EventsOf(&eventData)) SelectThrough(*events, &GetSceneObject(), &eventData);
    // Set after the selection, so the last transition of a press is to Pressed and not to
    // Selected.
    _pointerDown = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    _pointerDown = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnSelect(BaseEventData&) {
    _hasSelection = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnDeselect(BaseEventData&) {
    _hasSelection = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::Select() {
    if (EventSystem* events = EventSystem::Current()) SelectThrough(*events, &GetSceneObject());
}

// ---- navigation ----

void Selectable::OnMove(AxisEventData& eventData) {
    // The Find calls are virtual, so a derived control can redirect or block a direction without
    // overriding this method.
    switch (eventData.moveDir) {
        case MoveDirection::Left: Navigate(eventData, FindSelectableOnLeft()); break;
        case MoveDirection::Right: Navigate(eventData, FindSelectableOnRight()); break;
        case MoveDirection::Up: Navigate(eventData, FindSelectableOnUp()); break;
        case MoveDirection::Down: Navigate(eventData, FindSelectableOnDown()); break;
        default: break;
    }
}

void Selectable::Navigate(AxisEventData& eventData, Selectable* target) {
    // Explicit targets come straight from the settings and may be disabled, so this is tested here
    // and not only in the search.
    if (!target || !target->IsActiveAndEnabled()) return;
    EventSystem* events = EventsOf(&eventData);
    if (!events) return;
    SelectThrough(*events, &target->GetSceneObject(), &eventData);
    // Reads back what is really selected, which may not be the target if SelectThrough declined.
    eventData.SetSelectedObject(events->CurrentSelectedGameObject());
}

Selectable* Selectable::FindSelectableOnLeft() const {
    // An explicit target that is unset means nowhere; there is no fallback to the search.
    if (_navigation.mode == Navigation::Mode::Explicit) return _navigation.selectOnLeft.Get();
    if (!Has(_navigation.mode, Navigation::Mode::Horizontal)) return nullptr;
    // The direction turns with the control: rotated a quarter turn counterclockwise, its left
    // points down in the world.
    return FindSelectable(GetTransform().Rotation() * Vector3(-1.0f, 0.0f, 0.0f));
}

Selectable* Selectable::FindSelectableOnRight() const {
    if (_navigation.mode == Navigation::Mode::Explicit) return _navigation.selectOnRight.Get();
    if (!Has(_navigation.mode, Navigation::Mode::Horizontal)) return nullptr;
    return FindSelectable(GetTransform().Rotation() * Vector3(1.0f, 0.0f, 0.0f));
}

Selectable* Selectable::FindSelectableOnUp() const {
    if (_navigation.mode == Navigation::Mode::Explicit) return _navigation.selectOnUp.Get();
    // Horizontal (1) has no bit in common with Vertical (2), so up and down lead nowhere in that
    // mode.
    if (!Has(_navigation.mode, Navigation::Mode::Vertical)) return nullptr;
    return FindSelectable(GetTransform().Rotation() * Vector3(0.0f, 1.0f, 0.0f));
}

Selectable* Selectable::FindSelectableOnDown() const {
    if (_navigation.mode == Navigation::Mode::Explicit) return _navigation.selectOnDown.Get();
    if (!Has(_navigation.mode, Navigation::Mode::Vertical)) return nullptr;
    return FindSelectable(GetTransform().Rotation() * Vector3(0.0f, -1.0f, 0.0f));
}

Selectable* Selectable::FindSelectable(Vector3 direction) const {
    const float length = glm::length(direction);
    const RectTransform* own = Rect();
    // Written as a negation so that a NaN length is refused along with a near-zero one, before the
    // division.
    if (!(length > 1e-5f) || !own) return nullptr;
    direction /= length;
    const Transform& transform = GetTransform();
    // The rectangle is in local space, so the world direction is rotated back to find the edge
    // point, which then returns to world space as the start of the search.
    const Vector3 local = glm::inverse(transform.Rotation()) * direction;
    const Vector3 from = transform.TransformPoint(Vector3(PointOnEdge(own->Rect(), Vector2(local)), 0.0f));
    Selectable* best = nullptr;
    float bestScore = 0.0f;
    for (Selectable* candidate : AllSelectables()) {
        if (candidate == this || !candidate->IsInteractable() || candidate->_navigation.mode == Navigation::Mode::None)
            continue;
        const RectTransform* rect = candidate->Rect();
        if (!rect) continue;
        const Vector3 toCandidate = WorldCenter(*rect) - from;
        // The distance along the unit direction. Candidates behind or exactly beside are skipped,
        // which also keeps the squared distance below from being zero.
        const float ahead = glm::dot(direction, toCandidate);
        if (ahead <= 0.0f) continue;
        // Near and straight ahead scores highest.
        const float score = ahead / glm::dot(toCandidate, toCandidate);
        // A centre 100 straight ahead scores 100 / 10000 = 0.01, while one at 60 ahead and 60
        // aside scores 60 / 7200, about 0.0083, and loses although it is closer. On a tie the
        // earlier one in the list stays.
        if (score > bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best;
}

}  // namespace engine
