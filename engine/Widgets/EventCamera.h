#pragma once

namespace engine {

class Camera;
class SceneObject;

// The camera that turns pointer positions into points on the canvas `element` draws in: null for a
// screen-space canvas or outside every canvas.
const Camera* EventCameraFor(const SceneObject& element);

}  // namespace engine
