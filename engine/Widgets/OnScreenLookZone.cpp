#include "engine/Widgets/OnScreenLookZone.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Input/Input.h"

namespace engine {

CAMPER_DEFINE_FIELDS(OnScreenLookZone)
CAMPER_REGISTER_TYPE(OnScreenLookZone)

void OnScreenLookZone::OnPointerDown(PointerEventData& eventData) {
    // Fingers count from 0; the mouse's buttons are below.
    if (_held || eventData.pointerId < 0) return;
    _held = true;
    _pointer = eventData.pointerId;
}

void OnScreenLookZone::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void OnScreenLookZone::OnDrag(PointerEventData& eventData) {
    // Motion that is not finite is refused by the input layer.
    if (_held && eventData.pointerId == _pointer) Input::InjectPointerDelta(eventData.delta * _sensitivity);
}

void OnScreenLookZone::OnPointerUp(PointerEventData& eventData) {
    if (eventData.pointerId == _pointer) _held = false;
}

}  // namespace engine
