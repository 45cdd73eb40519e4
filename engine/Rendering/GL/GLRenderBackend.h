#pragma once

#include "engine/Media/Image.h"
#include "engine/Rendering/RenderBackend.h"

namespace engine {

class Window;

// Draws the scene through OpenGL 3.3 core into the window's context.
class GLRenderBackend final : public IRenderBackend {
public:
    // The window's context must be current on this thread, and stay so while the back end lives.
    explicit GLRenderBackend(Window& window);
    ~GLRenderBackend() override;

    void Render(Runtime& runtime) override;
    Image CaptureFrame() override;

private:
    Window& _window;
};

}  // namespace engine
