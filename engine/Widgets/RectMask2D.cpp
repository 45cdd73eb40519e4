/*
 * Works out the clip box of an element and filters pointer hits by its rectangle. Enabling and
 * disabling both mark the canvas dirty through the rectangle.
 */
#include "engine/Widgets/RectMask2D.h"

#include <algorithm>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Widgets/Canvas.h"
#include "engine/Widgets/RectTransform.h"

namespace engine {

CAMPER_REGISTER_TYPE(RectMask2D)

Vector4 RectMask2D::ClipRect() const {
    const RectTransform* rect = GetSceneObject().GetComponent<RectTransform>();
    if (!rect) return Vector4(0.0f);
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // Starts from a real corner, since starting at zero would stretch the box to the origin.
    // Taking extremes over all four corners also covers a rotated element, whose box is then
    // larger than its rectangle.
    Vector4 box(corners[0].x, corners[0].y, corners[0].x, corners[0].y);
    for (const Vector3& c : corners) {
        box.x = std::min(box.x, c.x);
        box.y = std::min(box.y, c.y);
        box.z = std::max(box.z, c.x);
        box.w = std::max(box.w, c.y);
    }
    return box;
}

bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
    // A disabled mask, or one without a rectangle, turns down no hits.
    if (!IsActiveAndEnabled()) return true;
    const RectTransform* rect = GetSceneObject().GetComponent<RectTransform>();
    return !rect || RectTransform::RectangleContainsScreenPoint(*rect, screenPoint, eventCamera);
}

void RectMask2D::Changed() {
    if (const RectTransform* rect = GetSceneObject().GetComponent<RectTransform>()) rect->SetCanvasDirty();
}

}  // namespace engine
