#pragma once

#include "engine/Core/Event.h"

namespace engine {

class Camera;

// What the drawing back ends tell the game around each camera they draw: the window renderer around
// every pass it makes, the null one for every enabled camera, in the same order. A handler may change
// the scene-wide render settings for that camera alone (fog for a map view) and put them back at the end.
class RenderPipeline {
public:
    static Event<Camera&>& BeginCameraRendering();
    static Event<Camera&>& EndCameraRendering();
};

}  // namespace engine
