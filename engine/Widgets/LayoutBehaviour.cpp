/*
 * Passes layout requests from layout components to the rebuilder, using the object's rectangle,
 * and screens out numbers that would spoil a layout.
 */
#include "engine/Widgets/LayoutBehaviour.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/Core/Log.h"
#include "engine/Widgets/LayoutRebuilder.h"

namespace engine {

RectTransform& LayoutBehaviour::GetRectTransform() const {
    SceneObject& object = GetSceneObject();
    RectTransform* rect = object.GetComponent<RectTransform>();
    return rect ? *rect : *object.AddComponent<RectTransform>();
}

void LayoutBehaviour::RebuildLayout() {
    if (IsActiveAndEnabled()) LayoutRebuilder::ForceRebuildLayoutImmediate(GetRectTransform());
}

void LayoutBehaviour::SetDirty() {
    if (IsActiveAndEnabled()) LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

void LayoutBehaviour::OnDisable() {
    // SetDirty would skip a component that no longer counts as enabled, so the rebuild is marked
    // directly. The rectangle is only looked up, since GetRectTransform would add a missing one.
    if (RectTransform* rect = GetSceneObject().GetComponent<RectTransform>()) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

bool LayoutBehaviour::RefusedNotFinite(float value, const char* what) const {
    if (std::isfinite(value)) return false;
    Log::Warning(fmt::format("A layout's {} must be finite; it stays as it was.", what), this);
    return true;
}

bool LayoutBehaviour::RefusedNotFinite(Vector2 value, const char* what) const {
    // Stops at the first bad axis, so one refused vector logs one warning.
    return RefusedNotFinite(value.x, what) || RefusedNotFinite(value.y, what);
}

}  // namespace engine
