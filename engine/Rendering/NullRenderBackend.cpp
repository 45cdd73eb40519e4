/*
 * Stands in for a renderer without drawing: each frame it consumes the queued work, raises the
 * camera events and counts what would have been drawn. The order matters, since event handlers run
 * before cameras, UI batches and the main camera's draw list are counted, so the counters reflect
 * what the handlers changed. A captured frame is a synthetic gradient that depends on the frame
 * size alone.
 */
#include "engine/Rendering/Camera.h"
#include "engine/Rendering/ReflectionProbe.h"
#include "engine/Rendering/RenderBackend.h"
#include "engine/Rendering/RenderPipeline.h"
#include "engine/Rendering/TextOverlay.h"
#include "engine/Rendering/UiDrawQueue.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace engine {

void NullRenderBackend::Render(Runtime&) {
    UiDrawQueue::Prepare();
    TextOverlay::Clear();
    ++_frames;
    _probeRenders += ReflectionProbe::TakePendingRenders().size();

    // Nothing is drawn, but whoever changes settings per camera sees each pass begin and end. A copy:
    // a handler may enable or disable cameras.
    const std::vector<Camera*> passes = Camera::AllEnabled();
    for (Camera* camera : passes) {
        RenderPipeline::BeginCameraRendering().Raise(*camera);
        RenderPipeline::EndCameraRendering().Raise(*camera);
    }

    // Read again after the events, so cameras that handlers switched on or off are counted as they
    // now stand.
    const auto& cameras = Camera::AllEnabled();
    _targetPasses = static_cast<size_t>(
        std::count_if(cameras.begin(), cameras.end(), [](const Camera* c) { return c->TargetTexture(); }));
    _uiBatches = _uiCommands = _uiTriangles = 0;
    const auto count = [&](const UiBatch& batch) {
        ++_uiBatches;
        for (const UiDrawCommand& command : batch.commands) {
            const uint32_t indices = DrawableIndexCount(batch, command);
            // A command with no drawable indices adds nothing here; one with 12 indices adds one
            // command and four triangles.
            _uiCommands += indices > 0;
            _uiTriangles += indices / 3;
        }
    };
    for (const UiBatch* batch : UiDrawQueue::ScreenSpace()) count(*batch);
    // A world-space batch counts once when at least one enabled camera draws its layer, however
    // many do.
    for (const UiBatch* batch : UiDrawQueue::WorldSpace())
        if (std::any_of(cameras.begin(), cameras.end(), [&](const Camera* c) { return c->DrawsLayer(batch->layer); }))
            count(*batch);

    Camera* main = Camera::Main();
    _lastCamera = main ? main->Name() : std::string();
    // Zeroed before the early return, so a frame without a main camera doesn't keep the previous
    // frame's numbers.
    _renderersDrawn = _shadowCasters = _lightsUsed = 0;
    if (!main) return;
    _drawList.Build(*main, static_cast<float>(_width) / static_cast<float>(_height));
    _renderersDrawn = _drawList.RenderersDrawn();
    _shadowCasters = _drawList.ShadowCasters();
    _lightsUsed = _drawList.Lights().size();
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
            // Red rises from 0 at the left to 255 at the right: with a width of 5, x = 2 gives 2 *
            // 255 / 4 = 127. The max avoids dividing by zero in an image one pixel wide.
            p[0] = static_cast<uint8_t>(x * 255 / std::max(1, _width - 1));
            p[1] = static_cast<uint8_t>(y * 255 / std::max(1, _height - 1));
            p[2] = 96;
        }
    return image;
}

void NullRenderBackend::SetFrameSize(int width, int height) {
    // Render divides by the height and CaptureFrame sizes its buffer from both, so neither may
    // become zero or negative.
    if (width <= 0 || height <= 0) throw std::invalid_argument("a frame needs a positive size");
    _width = width;
    _height = height;
}

}  // namespace engine
