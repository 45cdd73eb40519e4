/*
 * Turns one pointer's drag into two axis values and a knob position. Pressing records the pointer
 * and its landing point, dragging measures from there, and lifting or disabling recentres. Each
 * change of value goes through Set, which keeps the stored value, the axes and the knob in step.
 */
#include "engine/Widgets/OnScreenStick.h"

#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/SceneObject.h"
#include "engine/Input/Input.h"
#include "engine/Input/TouchControls.h"

namespace engine {

CAMPER_DEFINE_FIELDS(OnScreenStick)
CAMPER_REGISTER_TYPE(OnScreenStick)

float OnScreenStick::Radius() const {
    return std::isfinite(_radius) && _radius > 0.0f ? _radius : DEFAULT_RADIUS;
}

bool OnScreenStick::LocalPoint(const PointerEventData& eventData, Vector2& local) const {
    const RectTransform* rect = GetSceneObject().GetComponent<RectTransform>();
    return rect && RectTransform::ScreenPointToLocalPointInRectangle(*rect, eventData.position,
                                                                     eventData.PressEventCamera(), local);
}

void OnScreenStick::OnPointerDown(PointerEventData& eventData) {
    if (_held) return;
    Vector2 at;
    // Without a local point the press is not taken, so another pointer can still claim the stick.
    if (!LocalPoint(eventData, at)) return;
    _held = true;
    _pointer = eventData.pointerId;
    _origin = at;
    Set(Vector2(0.0f));
}

// The stick answers the first pixel of motion: no drag threshold.
void OnScreenStick::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void OnScreenStick::OnDrag(PointerEventData& eventData) {
    Vector2 at;
    if (!_held || eventData.pointerId != _pointer || !LocalPoint(eventData, at)) return;
    // With radius 80, a drag of 40 to the right gives (0.5, 0); one of 120 gives 1.5, which is
    // scaled back to (1, 0).
    const Vector2 offset = (at - _origin) / Radius();
    const float length = glm::length(offset);
    // A length that is not finite leaves the last value in place.
    if (!std::isfinite(length)) return;
    Set(length > 1.0f ? offset / length : offset);
}

void OnScreenStick::OnPointerUp(PointerEventData& eventData) {
    if (_held && eventData.pointerId == _pointer) LetGo();
}

void OnScreenStick::OnDisable() {
    // A stick that is not held leaves the axes untouched.
    if (_held) LetGo();
}

void OnScreenStick::LetGo() {
    _held = false;
    Set(Vector2(0.0f));
}

void OnScreenStick::Set(Vector2 value) {
    _value = value;
    TouchControls::SetAxis(Input::HORIZONTAL, value.x);
    TouchControls::SetAxis(Input::VERTICAL, value.y);
    if (_knob) _knob->SetAnchoredPosition(value * Radius());
}

}  // namespace engine
