#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/Math/Types.h"
#include "engine/Rendering/GL/GLProgram.h"

namespace engine {

struct UiBatch;

// Tinted, textured triangles: the vertices and indices of UiBatches copied to the GPU in one go, then
// drawn one index range (one command) at a time. Blends by straight alpha, draws both faces, never
// writes depth. Its GPU and staging memory is kept between uploads.
class GLUiBatch {
public:
    // How a draw reads its texture.
    struct Sampling {
        unsigned texture = 0;
        // The red channel is the alpha (glyph coverage); otherwise the texture's RGBA tints the colour.
        bool coverage = false;
        // The texture holds its top row first (images) while uv v = 0 means the bottom row.
        bool flipRows = false;
    };
    // x, y from the target's bottom-left corner, width, height, in pixels.
    struct Scissor {
        int x = 0, y = 0, width = 0, height = 0;
    };

    // Needs a current OpenGL 3.3 context.
    GLUiBatch();
    ~GLUiBatch();
    GLUiBatch(const GLUiBatch&) = delete;
    GLUiBatch& operator=(const GLUiBatch&) = delete;

    // Replaces what was uploaded; a draw names a batch by its place in `batches`. An index past its
    // batch's vertices is drawn as the batch's first vertex, so no draw reads outside the upload.
    void Upload(std::span<const UiBatch* const> batches);
    // Positions go to clip space through `toClip`; `depthTest` tests against the bound target's depth
    // (world space) without writing it.
    void Begin(const glm::mat4& toClip, bool depthTest);
    // `count` indices of an uploaded batch from `firstIndex` (cut to the batch's own), only inside
    // `scissor` when one is given.
    void Draw(size_t batch, uint32_t firstIndex, uint32_t count, const Sampling& sampling,
              const Scissor* scissor = nullptr);
    // Puts back the state the scene passes expect.
    void End();

    // A 1x1 white texture, for plain colours.
    unsigned WhiteTexture() const { return _white; }

private:
    struct Range {
        int baseVertex = 0;
        uint32_t firstIndex = 0;
        // 0 for a batch without vertices, whose indices could name nothing.
        uint32_t indexCount = 0;
    };

    GLProgram _program;
    int _toClip = -1;
    int _coverage = -1;
    int _flipRows = -1;
    unsigned _vao = 0, _vbo = 0, _ebo = 0, _white = 0, _sampler = 0;
    size_t _vertexCapacity = 0;
    size_t _indexCapacity = 0;
    std::vector<Range> _ranges;
    std::vector<uint32_t> _indices;
};

}  // namespace engine
