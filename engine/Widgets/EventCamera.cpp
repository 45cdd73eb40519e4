/*
 * Goes from the element's rectangle to its canvas and asks that canvas's root for the camera,
 * giving null when either is absent.
 */
#include "engine/Widgets/EventCamera.h"

#include "engine/Widgets/Canvas.h"
#include "engine/Widgets/RectTransform.h"

namespace engine {

const Camera* EventCameraFor(const SceneObject& element) {
    const RectTransform* rect = element.GetComponent<RectTransform>();
    Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    return canvas ? canvas->RootCanvas()->EventCamera() : nullptr;
}

}  // namespace engine
