#pragma once

#include <vector>

#include "engine/Math/Color.h"
#include "engine/Math/Types.h"
#include "engine/Rendering/GL/GLUiBatch.h"
#include "engine/Rendering/UiDrawQueue.h"

namespace engine {

// Textured, tinted quads in target pixels (y down from the top-left corner), one draw per run of quads
// with the same texture, through the interface's triangle batch. The text overlay draws through it. Its
// vertex memory is kept between frames.
class GLQuadBatch {
public:
    // Needs a current OpenGL 3.3 context.
    GLQuadBatch() = default;

    // Starts a batch onto a target of this size in pixels.
    void Begin(int targetWidth, int targetHeight);
    // `coverageOnly`: the texture's red channel is the quad's alpha (glyph atlases); otherwise its RGBA
    // tints the colour. Uvs are the texture's own, v = 0 at the row it stores first.
    void SetTexture(unsigned texture, bool coverageOnly);
    void Add(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const Color& color);
    // Draws what is batched.
    void Flush();

    // A 1x1 white texture, for plain coloured quads.
    unsigned WhiteTexture() const { return _triangles.WhiteTexture(); }

private:
    struct Run {
        GLUiBatch::Sampling sampling;
        uint32_t firstIndex = 0;
    };

    GLUiBatch _triangles;
    UiBatch _batch;
    std::vector<Run> _runs;
    glm::vec2 _target{1.0f};
    GLUiBatch::Sampling _sampling;
};

}  // namespace engine
