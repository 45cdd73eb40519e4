/*
 * Maps a value between two bounds to a place on a track and back again, driven by drags,
 * navigation steps and setters. Changes after creation go through Set, which clamps, stores, moves
 * the fill and handle and only then notifies, so listeners find value and visuals in agreement.
 * Pointer input travels as a fraction from 0 to 1, flipped for reversed directions both when it is
 * read and when it is drawn.
 */
#include "engine/Widgets/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Widgets/EventCamera.h"
#include "engine/Widgets/RectTransform.h"

namespace engine {

CAMPER_DEFINE_FIELDS(Slider)
CAMPER_REGISTER_TYPE(Slider)

void Slider::OnCreate() {
    // The value is then assigned directly and not through Set, so creation raises no change event;
    // OnEnable places the visuals.
    Selectable::OnCreate();
    // Whatever content held.
    _value = Clamp(_value);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

float Slider::Clamp(float value) const {
    // Sorted because std::clamp needs low not above high, while a minimum of 10 with a maximum of
    // 0 is allowed here.
    const float low = std::min(_minValue, _maxValue), high = std::max(_minValue, _maxValue);
    value = std::clamp(value, low, high);
    if (_wholeNumbers) {
        // The nearest whole number inside the range; a range holding none keeps the clamped value.
        float whole = std::round(value);
        // With a low bound of 1.2, the value 1.2 rounds to 1 and is lifted to 2. In a range of 1.2
        // to 1.8 that 2 is too high and drops to 1, which is too low again, so the unrounded value
        // stays.
        if (whole < low) whole = std::ceil(low);
        if (whole > high) whole = std::floor(high);
        if (whole >= low && whole <= high) value = whole;
    }
    return value;
}

float Slider::Value() const { return _value; }

void Slider::Set(float value, bool notify) {
    // Tested first because NaN would pass through the clamp. Infinities are accepted and end at a
    // bound.
    if (std::isnan(value)) {
        Log::Warning("A slider's value must be a number; it stays as it was.", this);
        return;
    }
    const float clamped = Clamp(value);
    // Compared after clamping, so asking for 5 on a 0 to 1 slider already at 1 raises nothing.
    if (clamped == _value) return;
    _value = clamped;
    UpdateVisuals();
    if (!notify) return;
    // Both calls get the local copy, so a listener that sets the value again does not change what
    // the designer's calls receive.
    onValueChanged.Raise(clamped);
    _onValueChanged.Invoke(clamped);
}

float Slider::NormalizedValue() const {
    // In halves, so bounds near the float range's ends cannot overflow.
    const float span = _maxValue * 0.5f - _minValue * 0.5f;
    // Bounds that are equal or nearly so would make the division meaningless, so the position is
    // the start of the track.
    if (std::abs(span) <= 1e-6f * std::max(1.0f, std::abs(_maxValue))) return 0.0f;
    // The span keeps its sign, so swapped bounds work: with minimum 10, maximum 0 and value 7.5,
    // this is (3.75 - 5) / -5 = 0.25.
    return std::clamp((_value * 0.5f - _minValue * 0.5f) / span, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value) {
    if (std::isnan(value)) {
        Log::Warning("A slider's value must be a number; it stays as it was.", this);
        return;
    }
    const float t = std::clamp(value, 0.0f, 1.0f);
    // Weighted so that bounds near the float range's ends cannot overflow.
    SetValue(_minValue * (1.0f - t) + _maxValue * t);
}

void Slider::SetBound(float& bound, float value) {
    if (!std::isfinite(value)) {
        Log::Warning("A slider's bounds must be finite; they stay as they were.", this);
        return;
    }
    if (value == bound) return;
    bound = value;
    // The bound must be stored first, since the clamp reads it. UpdateVisuals is still needed
    // afterwards: raising the maximum from 10 to 20 leaves a value of 5 alone, so Set returns
    // early, yet its position moves from 0.5 to 0.25.
    SetValue(_value);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    if (whole == _wholeNumbers) return;
    _wholeNumbers = whole;
    // Turning rounding on may move the value, 2.6 to 3 for instance, and notifies; turning it off
    // leaves the value where it is.
    SetValue(_value);
    UpdateVisuals();
}

void Slider::SetDirection(Direction direction) {
    _direction = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    _fillRect = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    _handleRect = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis = Horizontal() ? 0 : 1;
    // Measured from the left or bottom. A reversed slider at 0.25 gives 0.75, so its fill spans
    // 0.75 to 1 and its handle sits at 0.75.
    const float at = Reversed() ? 1.0f - NormalizedValue() : NormalizedValue();
    if (RectTransform* fill = _fillRect.Get()) {
        // From the start of the track to the value; a reversed slider starts at the far end.
        Vector2 low(0.0f), high(1.0f);
        if (Reversed()) low[axis] = at;
        else high[axis] = at;
        fill->SetAnchors(low, high);
    }
    if (RectTransform* handle = _handleRect.Get()) {
        Vector2 low(0.0f), high(1.0f);
        // Both anchors meet at the value along the axis, while across it they keep spanning the
        // whole track.
        low[axis] = high[axis] = at;
        handle->SetAnchors(low, high);
    }
}

// ---- pointer ----

bool Slider::MayDrag(const PointerEventData& eventData) const {
    // Asked again on every drag event, so a slider that stops being interactable in mid-drag stops
    // following the pointer.
    return IsActiveAndEnabled() && IsInteractable() && eventData.button == PointerButton::Left;
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* track = nullptr;
    // The handle's parent takes precedence over the fill's. With neither rectangle set, the
    // pointer cannot change the value.
    if (const RectTransform* handle = _handleRect.Get()) track = handle->ParentRect();
    else if (const RectTransform* fill = _fillRect.Get()) track = fill->ParentRect();
    if (!track) return;
    const int axis = Horizontal() ? 0 : 1;
    const WidgetRect area = track->Rect();
    // Guards the division below against a track with no length, and against NaN.
    if (!(area.Size()[axis] > 0.0f)) return;
    Vector2 local;
    if (!RectTransform::ScreenPointToLocalPointInRectangle(*track, eventData.position, EventCameraFor(GetSceneObject()),
                                                           local))
        return;
    // On a track 200 long, a pointer 130 from its start with a grab offset of 10 gives 120 / 200 =
    // 0.6; a reversed slider then takes 0.4.
    const float t = std::clamp((local - area.Min() - _grabOffset)[axis] / area.Size()[axis], 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    Selectable::OnPointerDown(eventData);
    // Cleared on each press, so an offset left from an earlier handle grab cannot shift a click on
    // the track.
    _grabOffset = Vector2(0.0f);
    const Camera* camera = EventCameraFor(GetSceneObject());
    Vector2 local;
    RectTransform* handle = _handleRect.Get();
    if (handle && RectTransform::RectangleContainsScreenPoint(*handle, eventData.position, camera) &&
        RectTransform::ScreenPointToLocalPointInRectangle(*handle, eventData.position, camera, local)) {
        // Grabbed on the handle: it keeps its place under the pointer.
        _grabOffset = local - handle->Rect().Center();
    } else {
        // On the track: the value jumps there.
        UpdateDrag(eventData);
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (MayDrag(eventData)) UpdateDrag(eventData);
}

// Without the threshold, small movements of the handle count as dragging too.
void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

// ---- navigation ----

float Slider::StepSize() const {
    // The sign follows the bounds, so a positive step heads for the maximum even when that is the
    // smaller number.
    if (_wholeNumbers) return _maxValue >= _minValue ? 1.0f : -1.0f;
    // Each bound is scaled before subtracting, so extreme bounds cannot overflow. A range of 0 to
    // 50 steps by 5.
    return _maxValue * 0.1f - _minValue * 0.1f;
}

bool Slider::StepsOnAutomatic(bool horizontalMove) const {
    return GetNavigation().mode == Navigation::Mode::Automatic && Horizontal() == horizontalMove;
}

void Slider::OnMove(AxisEventData& eventData) {
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        Selectable::OnMove(eventData);
        return;
    }
    // Towards the end of the track is up the range; a reversed slider's end is on the left or bottom.
    const float step = Reversed() ? -StepSize() : StepSize();
    // From right to left over 0 to 1 the step is -0.1, so Left subtracts it, the value rises by
    // 0.1 and the handle moves left. Outside Automatic, a control found along the axis wins over
    // stepping.
    switch (eventData.moveDir) {
        case MoveDirection::Left:
            if (Horizontal() && !FindSelectableOnLeft()) SetValue(_value - step);
            else Selectable::OnMove(eventData);
            break;
        case MoveDirection::Right:
            if (Horizontal() && !FindSelectableOnRight()) SetValue(_value + step);
            else Selectable::OnMove(eventData);
            break;
        case MoveDirection::Up:
            if (!Horizontal() && !FindSelectableOnUp()) SetValue(_value + step);
            else Selectable::OnMove(eventData);
            break;
        case MoveDirection::Down:
            if (!Horizontal() && !FindSelectableOnDown()) SetValue(_value - step);
            else Selectable::OnMove(eventData);
            break;
        default: break;
    }
}

// The null answer is what makes OnMove step the value. In Automatic mode a horizontal slider gives
// it for left and right, while up and down still search for a neighbour.
Selectable* Slider::FindSelectableOnLeft() const {
    return StepsOnAutomatic(true) ? nullptr : Selectable::FindSelectableOnLeft();
}

Selectable* Slider::FindSelectableOnRight() const {
    return StepsOnAutomatic(true) ? nullptr : Selectable::FindSelectableOnRight();
}

Selectable* Slider::FindSelectableOnUp() const {
    return StepsOnAutomatic(false) ? nullptr : Selectable::FindSelectableOnUp();
}

Selectable* Slider::FindSelectableOnDown() const {
    return StepsOnAutomatic(false) ? nullptr : Selectable::FindSelectableOnDown();
}

}  // namespace engine
