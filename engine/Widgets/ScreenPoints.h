#pragma once

#include "engine/Math/Ray.h"
#include "engine/Math/Types.h"

namespace engine {

class Camera;

// Screen pixels (from the bottom-left, y up) against a camera's view of a screen this size: the size
// of the display unless the camera draws into a texture, which then gives its own.
Vector2 ScreenSizeFor(const Camera& camera);
// The ray from the near plane through a screen point.
Ray ScreenPointToRay(const Camera& camera, Vector2 screenPoint);
// Where a world point shows on screen; z is the distance along the view (negative behind the camera).
Vector3 WorldToScreenPoint(const Camera& camera, const Vector3& world);

}  // namespace engine
