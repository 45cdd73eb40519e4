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

namespace engine {

class Camera;
class GLProgram;
class GLQuadBatch;
class ImageAsset;
class Material;
class Mesh;
class Window;

// Draws the scene through OpenGL 3.3 core into the window's context. Every enabled camera draws, lowest
// depth first, into an off-screen colour target the size of the window's drawable area (the first one
// clears it to its background colour, later ones draw on top); the global post-processing volumes'
// exposure, colour filter and vignette are applied in one full-screen pass into the frame target, the
// text overlay is drawn over that, and the frame target is copied to the window. The frame target is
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
    };
    struct SceneUniforms;

    void EnsureTargets(int width, int height);
    void ReleaseTargets();
    void DrawCamera(const Camera& camera, bool clearColor);
    void DrawItems(size_t first, size_t last);
    void PostProcess();
    void DrawOverlay();
    const GpuMesh* Upload(const Mesh& mesh);
    unsigned TextureFor(const Material& material);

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
    FontAtlas _font;
    unsigned _fontTexture = 0;
    DrawList _drawList;
    std::vector<std::pair<float, Camera*>> _cameras;
    std::unordered_map<const Mesh*, GpuMesh> _meshes;
    std::unordered_map<const ImageAsset*, GpuTexture> _textures;
};

}  // namespace engine
