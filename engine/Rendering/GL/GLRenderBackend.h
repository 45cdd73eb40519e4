#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Media/Image.h"
#include "engine/Rendering/DrawList.h"
#include "engine/Rendering/FontAtlas.h"
#include "engine/Rendering/RenderBackend.h"
#include "engine/Rendering/RenderTexture.h"

namespace engine {

class Camera;
class GLProgram;
class GLQuadBatch;
class GLUiBatch;
class ImageAsset;
class Material;
class Mesh;
struct UiBatch;
struct UiTexture;
class Window;

// Draws the scene through OpenGL 3.3 core into the window's context. Cameras with a target texture draw
// first, each into its texture; then every other enabled camera, lowest depth first, into an off-screen
// colour target the size of the window's drawable area (the first one clears it to its background
// colour, later ones draw on top). The global post-processing volumes' exposure, colour filter and
// vignette are applied in one full-screen pass into the frame target, the screen-space interface and the
// text overlay are drawn over that, and the frame target is copied to the window. The frame target is
// kept, so CaptureFrame gives the last frame drawn even after the buffers are swapped, hidden window or
// not. It follows the drawable size by itself each frame.
class GLRenderBackend final : public IRenderBackend {
public:
    // The window's context must be current on this thread, and stay so while the back end lives.
    explicit GLRenderBackend(Window& window);
    ~GLRenderBackend() override;

    void Render(Runtime& runtime) override;
    // The last frame drawn, RGB, top row first; black before the first frame.
    Image CaptureFrame() override;

private:
    void ReportGraphicsMemory() const;

    struct GpuMesh {
        uint64_t meshId = 0;
        unsigned vao = 0, vbo = 0, ebo = 0;
    };
    struct GpuTexture {
        Ref<ImageAsset> image;
        unsigned texture = 0;
    };
    struct Target {
        unsigned framebuffer = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    // A render texture's pixels, while the texture lives.
    struct TextureTarget {
        Ref<const RenderTexture> texture;
        Target target;
        // The frame a camera last cleared it in: later cameras that frame draw on top.
        uint64_t clearedFrame = 0;
    };
    // A glyph atlas's coverage, uploaded once per atlas.
    struct GpuCoverage {
        uint64_t atlasId = 0;
        unsigned texture = 0;
        uint64_t usedFrame = 0;
    };
    struct SceneUniforms;

    static void MakeTarget(Target& target, int width, int height, bool withDepth);
    static void ReleaseTarget(Target& target);
    void EnsureTargets(int width, int height);
    void ReleaseTargets();
    void ReleaseUnused();
    void DrawCamera(const Camera& camera, const Target& target, bool clearColor, const RenderTexture* into);
    void DrawItems(size_t first, size_t last);
    void PostProcess();
    void DrawScreenUi();
    void DrawWorldUi(const Camera& camera, const glm::mat4& viewProjection, const RenderTexture* into);
    void DrawUiCommands(size_t slot, const UiBatch& batch, bool screenSpace, const RenderTexture* into);
    void DrawOverlay();
    const GpuMesh* Upload(const Mesh& mesh);
    unsigned TextureFor(const Material& material);
    unsigned ImageTexture(const ImageAsset* image);
    unsigned CoverageTexture(const FontAtlas& atlas);
    // Made or remade (a destroyed texture's address reused) here, never in the middle of a pass.
    TextureTarget& TargetFor(const RenderTexture& texture);
    // Null while a pass draws into `into` itself, or for a texture nothing made a target for.
    const Target* LiveTarget(const RenderTexture* texture, const RenderTexture* into) const;

    Window& _window;
    int _width = 0;
    int _height = 0;
    Target _scene;
    Target _frame;
    unsigned _fullScreenVao = 0;
    std::unique_ptr<GLProgram> _standard;
    std::unique_ptr<GLProgram> _unlit;
    std::unique_ptr<GLProgram> _post;
    std::unique_ptr<SceneUniforms> _standardUniforms;
    std::unique_ptr<SceneUniforms> _unlitUniforms;
    std::unique_ptr<GLQuadBatch> _quads;
    std::unique_ptr<GLUiBatch> _ui;
    FontAtlas _font;
    DrawList _drawList;
    uint64_t _frameNumber = 0;
    // MB of dedicated video memory as the driver tells it; 0 when it does not.
    int _driverGraphicsMemory = 0;
    std::vector<std::pair<float, Camera*>> _cameras;
    // This frame's interface batches as uploaded: the screen-space ones, then the world-space ones.
    std::vector<const UiBatch*> _uiBatches;
    size_t _screenBatches = 0;
    std::unordered_map<const Mesh*, GpuMesh> _meshes;
    std::unordered_map<const ImageAsset*, GpuTexture> _textures;
    std::unordered_map<const FontAtlas*, GpuCoverage> _coverage;
    std::unordered_map<const RenderTexture*, TextureTarget> _textureTargets;
};

}  // namespace engine
