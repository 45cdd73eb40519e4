#pragma once

#include <cstdint>
#include <string>

#include "engine/Core/FrameRenderer.h"
#include "engine/Media/Image.h"
#include "engine/Rendering/DrawList.h"

namespace engine {

class Runtime;

// What draws a frame. The window front end supplies a real one; headless runs and tests use the
// null back end, which keeps no pixels and only records what it was asked to draw.
class IRenderBackend : public IFrameRenderer {
public:
    // The last drawn frame's pixels, RGB.
    virtual Image CaptureFrame() = 0;
};

class NullRenderBackend final : public IRenderBackend {
public:
    void Render(Runtime& runtime) override;
    // A frame of the configured size: a plain gradient, since nothing is drawn.
    Image CaptureFrame() override;
    void SetFrameSize(int width, int height);

    uint64_t FramesRendered() const { return _frames; }
    // The object name of the camera the last frame was seen through; empty when there was none.
    const std::string& LastCameraName() const { return _lastCamera; }
    // What the last frame would have drawn through that camera, from the same draw list the GL back end
    // builds: enabled renderers with a material on a layer the camera sees and in its view (shadow-only
    // ones cast but are not drawn), those on a visible layer casting shadows, and the enabled lights with
    // some intensity the frame shades with. All 0 without a camera.
    size_t RenderersDrawn() const { return _renderersDrawn; }
    size_t ShadowCasters() const { return _shadowCasters; }
    size_t LightsUsed() const { return _lightsUsed; }
    // Enabled cameras that drew into a (live) target texture last frame.
    size_t TargetPassesDrawn() const { return _targetPasses; }
    // The interface of the last frame: the screen-space batches, and the world-space ones some enabled
    // camera sees (each once); of their commands, those with triangles to draw, and those triangles.
    size_t UiBatchesDrawn() const { return _uiBatches; }
    size_t UiCommandsDrawn() const { return _uiCommands; }
    size_t UiTrianglesDrawn() const { return _uiTriangles; }
    // Reflection-probe captures taken so far (one per probe and frame however often it was asked).
    uint64_t ProbeRendersDone() const { return _probeRenders; }

private:
    DrawList _drawList;
    uint64_t _frames = 0;
    int _width = 320;
    int _height = 180;
    std::string _lastCamera;
    size_t _renderersDrawn = 0;
    size_t _shadowCasters = 0;
    size_t _lightsUsed = 0;
    size_t _targetPasses = 0;
    size_t _uiBatches = 0;
    size_t _uiCommands = 0;
    size_t _uiTriangles = 0;
    uint64_t _probeRenders = 0;
};

}  // namespace engine
