/*
 * Keeps the begin and end camera events together in one runtime service, so each runtime has its
 * own set of handlers.
 */
#include "engine/Rendering/RenderPipeline.h"

#include "engine/Core/Runtime.h"

namespace engine {
namespace {

struct CameraEvents {
    Event<Camera&> begin;
    Event<Camera&> end;
};

CameraEvents& Events() { return Service<CameraEvents>(); }

}  // namespace

Event<Camera&>& RenderPipeline::BeginCameraRendering() { return Events().begin; }
Event<Camera&>& RenderPipeline::EndCameraRendering() { return Events().end; }

}  // namespace engine
