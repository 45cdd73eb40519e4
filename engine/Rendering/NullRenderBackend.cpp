#include "engine/Rendering/Camera.h"
#include "engine/Rendering/RenderBackend.h"

namespace engine {

void NullRenderBackend::Render(Runtime&) {
    ++_frames;
    Camera* main = Camera::Main();
    _lastCamera = main ? main->Name() : std::string();
}

}  // namespace engine
