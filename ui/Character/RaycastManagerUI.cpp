/*
 * Answers which interface object lies under a screen point, and reports the pointer's position and
 * direction. OnCreate prepares the raycaster, the pointer event and the result list that later
 * queries reuse, so each query overwrites the results of the one before.
 */
#include "ui/Character/RaycastManagerUI.h"

#include <cmath>
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

#include "engine/Core/Runtime.h"
#include "engine/Input/Input.h"

CAMPER_REGISTER_TYPE(RaycastManagerUI)

CAMPER_DEFINE_FIELDS(RaycastManagerUI)

namespace {

struct RaycastManagerInstance {
    engine::Ref<RaycastManagerUI> instance;
};

}  // namespace

RaycastManagerUI::~RaycastManagerUI() = default;

RaycastManagerUI* RaycastManagerUI::Instance() {
    const RaycastManagerInstance* state = engine::FindService<RaycastManagerInstance>();
    return state ? state->instance.Get() : nullptr;
}

void RaycastManagerUI::OnCreate() {
    _raycaster = GetSceneObject().GetComponent<engine::GraphicRaycaster>();
    // The event system is read once here; setting another one later does not reach this pointer
    // event.
    _pointerEventData = std::make_unique<engine::PointerEventData>(_eventSystem.Get());
    _raycastResults.reserve(8);
    RaycastManagerInstance& state = engine::Service<RaycastManagerInstance>();
    // Later managers work as usual but are not returned by Instance().
    if (!state.instance) state.instance = this;
}

void RaycastManagerUI::OnDestroy() {
    if (RaycastManagerInstance* state = engine::FindService<RaycastManagerInstance>();
        state && state->instance.Get() == this)
        state->instance = nullptr;
}

engine::Vector2 RaycastManagerUI::GetCursorPosition() const {
    return engine::Input::PointerPosition();
}

engine::Vector2 RaycastManagerUI::GetCursorDelta() const {
    const engine::Vector2 delta(engine::Input::GetAxis("Mouse X"), engine::Input::GetAxis("Mouse Y"));
    const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    // Motion of (3, 4) has length 5 and gives (0.6, 0.8); the threshold avoids dividing by zero
    // when the pointer rests.
    return length > 0.00001f ? delta / length : engine::Vector2(0.0f);
}

engine::SceneObject* RaycastManagerUI::RaycastAtCursorPosition() {
    return Raycast(GetCursorPosition());
}

engine::SceneObject* RaycastManagerUI::Raycast(engine::Vector2 position) {
    // Cleared before the early return, so no hit from an earlier query can be reported.
    _raycastResults.clear();
    // The event does not exist until OnCreate has run.
    if (!_pointerEventData) return nullptr;
    _pointerEventData->position = position;
    if (engine::GraphicRaycaster* raycaster = _raycaster.Get())
        raycaster->Raycast(*_pointerEventData, _raycastResults);
    return _raycastResults.empty() ? nullptr : _raycastResults.front().object.Get();
}
