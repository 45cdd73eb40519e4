#include "engine/Rendering/Camera.h"
#include "engine/Rendering/Light.h"
#include "engine/Rendering/Renderer.h"
#include "engine/Rendering/RenderBackend.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

void NullRenderBackend::Render(Runtime&) {
    ++_frames;
    Camera* main = Camera::Main();
    _lastCamera = main ? main->Name() : std::string();
    _renderersDrawn = _shadowCasters = _lightsUsed = 0;
    if (!main) return;
    const uint32_t mask = main->CullingMask();
    for (const Renderer* renderer : Renderer::AllEnabled()) {
        if (!(mask & (1u << renderer->GetSceneObject().Layer()))) continue;
        const auto& materials = renderer->SharedMaterials();
        if (std::none_of(materials.begin(), materials.end(), [](const auto& m) { return static_cast<bool>(m); }))
            continue;
        const ShadowCastingMode shadows = renderer->ShadowCasting();
        if (shadows != ShadowCastingMode::Off) ++_shadowCasters;
        if (shadows != ShadowCastingMode::ShadowsOnly) ++_renderersDrawn;
    }
    for (const Light* light : Light::AllEnabled())
        if (light->Intensity() > 0.0f) ++_lightsUsed;
}

Image NullRenderBackend::CaptureFrame() {
    Image image;
    image.width = _width;
    image.height = _height;
    image.channels = 3;
    image.pixels.resize(static_cast<size_t>(_width) * _height * 3);
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            uint8_t* p = &image.pixels[(static_cast<size_t>(y) * _width + x) * 3];
            p[0] = static_cast<uint8_t>(x * 255 / std::max(1, _width - 1));
            p[1] = static_cast<uint8_t>(y * 255 / std::max(1, _height - 1));
            p[2] = 96;
        }
    return image;
}

void NullRenderBackend::SetFrameSize(int width, int height) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("a frame needs a positive size");
    _width = width;
    _height = height;
}

}  // namespace engine
