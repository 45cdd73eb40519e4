#include "engine/Rendering/GL/GLQuadBatch.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace engine {
namespace {

const char* const QUAD_VERTEX = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screenSize;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    vec2 ndc = a_position / u_screenSize * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

const char* const QUAD_FRAGMENT = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform bool u_coverageOnly;
out vec4 o_color;
void main() {
    vec4 t = texture(u_texture, v_uv);
    o_color = u_coverageOnly ? vec4(v_color.rgb, v_color.a * t.r) : v_color * t;
}
)";

}  // namespace

GLQuadBatch::GLQuadBatch() : _program("Overlay", QUAD_VERTEX, QUAD_FRAGMENT) {
    _screenSize = _program.Uniform("u_screenSize");
    _coverageOnly = _program.Uniform("u_coverageOnly");
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);

    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    _texture = _white;
}

GLQuadBatch::~GLQuadBatch() {
    glDeleteTextures(1, &_white);
    glDeleteBuffers(1, &_vbo);
    glDeleteVertexArrays(1, &_vao);
}

void GLQuadBatch::Begin(int targetWidth, int targetHeight) {
    _vertices.clear();
    _target = glm::vec2(static_cast<float>(targetWidth), static_cast<float>(targetHeight));
    _texture = _white;
    _textureIsCoverage = false;
}

void GLQuadBatch::SetTexture(unsigned texture, bool coverageOnly) {
    if (texture == _texture && coverageOnly == _textureIsCoverage) return;
    Flush();
    _texture = texture;
    _textureIsCoverage = coverageOnly;
}

void GLQuadBatch::Add(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const Color& color) {
    const glm::vec4 c = color.ToVector4();
    const Vertex corners[4] = {{min, uvMin, c},
                               {{max.x, min.y}, {uvMax.x, uvMin.y}, c},
                               {max, uvMax, c},
                               {{min.x, max.y}, {uvMin.x, uvMax.y}, c}};
    for (int i : {0, 1, 2, 0, 2, 3}) _vertices.push_back(corners[i]);
}

void GLQuadBatch::Flush() {
    if (_vertices.empty() || !_program.Valid()) {
        _vertices.clear();
        return;
    }
    glUseProgram(_program.Id());
    glUniform2f(_screenSize, _target.x, _target.y);
    glUniform1i(_coverageOnly, _textureIsCoverage ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const size_t bytes = _vertices.size() * sizeof(Vertex);
    if (bytes > _bufferCapacity) {
        _bufferCapacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_bufferCapacity), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _vertices.data());
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    _vertices.clear();
}

}  // namespace engine
