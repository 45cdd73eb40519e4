#pragma once

#include <vector>

#include "engine/Math/Color.h"
#include "engine/Math/Types.h"
#include "engine/Rendering/GL/GLProgram.h"

namespace engine {

// The 2D layer: textured, tinted quads in target pixels (y down from the top-left corner), batched into
// one draw per texture. The text overlay draws through it; the interface will too. Its vertex memory is
// kept between frames.
class GLQuadBatch {
public:
    // Needs a current OpenGL 3.3 context.
    GLQuadBatch();
    ~GLQuadBatch();
    GLQuadBatch(const GLQuadBatch&) = delete;
    GLQuadBatch& operator=(const GLQuadBatch&) = delete;

    // Starts a batch onto a target of this size in pixels.
    void Begin(int targetWidth, int targetHeight);
    // `coverageOnly`: the texture's red channel is the quad's alpha (glyph atlases); otherwise its RGBA
    // tints the colour. Switching texture or kind draws what is batched so far.
    void SetTexture(unsigned texture, bool coverageOnly);
    void Add(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const Color& color);
    // Draws what is batched.
    void Flush();

    // A 1x1 white texture, for plain coloured quads.
    unsigned WhiteTexture() const { return _white; }

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
    };

    GLProgram _program;
    int _screenSize = -1;
    int _coverageOnly = -1;
    unsigned _vao = 0, _vbo = 0, _white = 0;
    size_t _bufferCapacity = 0;
    unsigned _texture = 0;
    bool _textureIsCoverage = false;
    glm::vec2 _target{1.0f};
    std::vector<Vertex> _vertices;
};

}  // namespace engine
