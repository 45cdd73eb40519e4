#pragma once

#include "engine/Math/Types.h"

namespace engine {

class Camera;

// A component that can turn down a pointer hit on its element or any element below it: an alpha test,
// a clipping mask. `eventCamera` is null for screen-space canvases.
class ICanvasRaycastFilter {
public:
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const = 0;

protected:
    ~ICanvasRaycastFilter() = default;
};

}  // namespace engine
