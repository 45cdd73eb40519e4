/*
 * Converts between screen pixels and world space through the camera's projection and view
 * matrices, taking the pixel scale and the aspect ratio from the same screen size in both
 * directions.
 */
#include "engine/Widgets/ScreenPoints.h"

#include <algorithm>

#include "engine/Rendering/Camera.h"
#include "engine/Rendering/DisplaySettings.h"

namespace engine {

// At least 1 each way, so the divisions by the size hold with no display size.
Vector2 ScreenSizeFor(const Camera&) {
    return {static_cast<float>(std::max(1, DisplaySettings::Width())),
            static_cast<float>(std::max(1, DisplaySettings::Height()))};
}

Ray ScreenPointToRay(const Camera& camera, Vector2 screenPoint) {
    const Vector2 size = ScreenSizeFor(camera);
    const glm::mat4 inverse = glm::inverse(camera.ProjectionMatrix(size.x / size.y) * camera.ViewMatrix());
    // Pixels become -1..1: x = 480 on a width of 1920 gives -0.5.
    const Vector2 ndc = screenPoint / size * 2.0f - 1.0f;
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return Ray(Vector3(nearPoint), Vector3(farPoint - nearPoint));
}

Vector3 WorldToScreenPoint(const Camera& camera, const Vector3& world) {
    const Vector2 size = ScreenSizeFor(camera);
    const glm::vec4 view = camera.ViewMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = camera.ProjectionMatrix(size.x / size.y) * view;
    // Such a point has no projection; only its depth is reported.
    if (clip.w == 0.0f) return {0.0f, 0.0f, view.z};
    const Vector2 ndc = Vector2(clip) / clip.w;
    return {(ndc.x + 1.0f) * 0.5f * size.x, (ndc.y + 1.0f) * 0.5f * size.y, view.z};
}

}  // namespace engine
