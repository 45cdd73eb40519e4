/*
 * Copies the vertices and indices of a frame's interface batches into one vertex and one index
 * buffer, then draws ranges of them with a single shader for both pictures and glyph coverage.
 * Upload records where each batch's data starts, and Draw adds those starts to the caller's
 * batch-relative numbers. Draw relies on the program, vertex array, sampler and blending that
 * Begin binds, so the order is Upload, Begin, the draws, End. When the program is not valid, Begin
 * and Draw do nothing.
 */
#include "engine/Rendering/GL/GLUiBatch.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <type_traits>

#include "engine/Rendering/UiDrawQueue.h"

namespace engine {
namespace {

// The three locations have to match the attribute numbers set in the constructor. Flipping turns v
// = 0.25 into 0.75.
const char* const UI_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_toClip;
uniform bool u_flipRows;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = u_flipRows ? vec2(a_uv.x, 1.0 - a_uv.y) : a_uv;
    v_color = a_color;
    gl_Position = u_toClip * vec4(a_position, 1.0);
}
)";

const char* const UI_FRAGMENT = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform bool u_coverage;
out vec4 o_color;
void main() {
    vec4 t = texture(u_texture, v_uv);
    o_color = u_coverage ? vec4(v_color.rgb, v_color.a * t.r) : v_color * t;
}
)";

// The vertices go to the GPU as the widgets wrote them.
static_assert(std::is_standard_layout_v<UiVertex>);
// Three floats of position, two of uv and four of colour; padding or an extra field would break
// this count.
static_assert(sizeof(UiVertex) == 9 * sizeof(float));

}  // namespace

GLUiBatch::GLUiBatch() : _program("Interface", UI_VERTEX, UI_FRAGMENT) {
    _toClip = _program.Uniform("u_toClip");
    _coverage = _program.Uniform("u_coverage");
    _flipRows = _program.Uniform("u_flipRows");
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ebo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);

    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter wants mipmaps; with its single level this texture would be
    // incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // Interface pictures are smooth and never repeat, whatever the scene's texture cache set on the
    // same image for meshes; without mipmaps, so targets and atlases that have none read as well.
    glGenSamplers(1, &_sampler);
    glSamplerParameteri(_sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(_sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(_sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(_sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GLUiBatch::~GLUiBatch() {
    glDeleteSamplers(1, &_sampler);
    glDeleteTextures(1, &_white);
    glDeleteBuffers(1, &_ebo);
    glDeleteBuffers(1, &_vbo);
    glDeleteVertexArrays(1, &_vao);
}

void GLUiBatch::Upload(std::span<const UiBatch* const> batches) {
    _ranges.clear();
    _indices.clear();
    size_t vertexCount = 0;
    for (const UiBatch* batch : batches) {
        // With batches of 4 vertices and 6 indices, then 8 and 12, the second range has base
        // vertex 4, first index 6 and count 12. Empty batches get a range too, so a batch's number
        // stays its place in the span.
        Range range{static_cast<int>(vertexCount), static_cast<uint32_t>(_indices.size()), 0};
        const size_t vertices = batch->vertices.size();
        if (vertices > 0) {
            range.indexCount = static_cast<uint32_t>(batch->indices.size());
            for (uint32_t index : batch->indices) _indices.push_back(index < vertices ? index : 0);
        }
        vertexCount += vertices;
        _ranges.push_back(range);
    }

    // The index buffer binding belongs to the vertex array, so this has to be bound before the
    // index upload below.
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const size_t vertexBytes = vertexCount * sizeof(UiVertex);
    // Grows to twice the need and never shrinks: 1000 bytes ask for 2000, in which a later 1500
    // still fit.
    if (vertexBytes > _vertexCapacity) _vertexCapacity = vertexBytes * 2;
    // A fresh store each frame, so the upload never waits for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertexCapacity), nullptr, GL_STREAM_DRAW);
    size_t offset = 0;
    for (const UiBatch* batch : batches) {
        const size_t bytes = batch->vertices.size() * sizeof(UiVertex);
        if (bytes > 0)
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes),
                            batch->vertices.data());
        offset += bytes;
    }
    const size_t indexBytes = _indices.size() * sizeof(uint32_t);
    if (indexBytes > _indexCapacity) _indexCapacity = indexBytes * 2;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indexCapacity), nullptr, GL_STREAM_DRAW);
    if (indexBytes > 0) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), _indices.data());
    glBindVertexArray(0);
}

void GLUiBatch::Begin(const glm::mat4& toClip, bool depthTest) {
    if (!_program.Valid()) return;
    glUseProgram(_program.Id());
    glUniformMatrix4fv(_toClip, 1, GL_FALSE, &toClip[0][0]);
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Straight alpha over what is there; the target's own alpha only grows, so a render texture that was
    // opaque stays so.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, _sampler);
    glBindVertexArray(_vao);
}

void GLUiBatch::Draw(size_t batch, uint32_t firstIndex, uint32_t count, const Sampling& sampling,
                     const Scissor* scissor) {
    if (!_program.Valid() || batch >= _ranges.size()) return;
    const Range& range = _ranges[batch];
    // Tested before the subtraction, which would wrap round on unsigned numbers. With 12 indices,
    // first 6 and count 100, only 6 are drawn.
    if (firstIndex >= range.indexCount) return;
    count = std::min(count, range.indexCount - firstIndex);
    if (count == 0) return;
    if (scissor) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(scissor->x, scissor->y, scissor->width, scissor->height);
    } else {
        // Without this, a draw with no scissor would keep the previous draw's rectangle.
        glDisable(GL_SCISSOR_TEST);
    }
    glUniform1i(_coverage, sampling.coverage ? 1 : 0);
    glUniform1i(_flipRows, sampling.flipRows ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, sampling.texture ? sampling.texture : _white);
    // A batch start of 6 plus a first index of 6 gives 12, times 4 bytes is offset 48. The base
    // vertex is added during the draw, so the stored indices stay batch-relative.
    glDrawElementsBaseVertex(
        GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<uintptr_t>(range.firstIndex + firstIndex) * sizeof(uint32_t)),
        range.baseVertex);
}

// The sampler has to go, or later textures on unit 0 would be read with its settings. Depth writes
// have to return because clearing the depth buffer obeys the mask too. Depth testing and culling
// stay as Begin set them.
void GLUiBatch::End() {
    glBindVertexArray(0);
    glBindSampler(0, 0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
