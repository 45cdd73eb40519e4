#include "engine/Rendering/GL/GLRenderBackend.h"

#include <epoxy/gl.h>

#include "engine/Platform/Window.h"

namespace engine {

GLRenderBackend::GLRenderBackend(Window& window) : _window(window) {}

GLRenderBackend::~GLRenderBackend() = default;

void GLRenderBackend::Render(Runtime&) {
    glViewport(0, 0, _window.DrawableWidth(), _window.DrawableHeight());
    glClearColor(0.45f, 0.62f, 0.85f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

Image GLRenderBackend::CaptureFrame() {
    Image image;
    image.width = _window.DrawableWidth();
    image.height = _window.DrawableHeight();
    image.channels = 3;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, image.width, image.height, GL_RGB, GL_UNSIGNED_BYTE, image.pixels.data());
    // GL's rows start at the bottom; images start at the top.
    const size_t row = static_cast<size_t>(image.width) * 3;
    for (int y = 0; y < image.height / 2; ++y)
        std::swap_ranges(image.pixels.begin() + y * row, image.pixels.begin() + (y + 1) * row,
                         image.pixels.begin() + (image.height - 1 - y) * row);
    return image;
}

}  // namespace engine
