/*
 * Compiles a vertex and a fragment source, links them into a program and owns that program until
 * destruction. A failure at either step is logged and leaves the id at 0, which the other methods
 * read as empty. Construction and destruction both need the OpenGL context to be current.
 */
#include "engine/Rendering/GL/GLProgram.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include "engine/Core/Log.h"

namespace engine {
namespace {

// Returns a shader the caller must delete, or 0 after logging the driver's message and deleting
// the failed one.
GLuint Compile(const std::string& name, GLenum stage, const std::string& source) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char message[2048] = {};
    glGetShaderInfoLog(shader, sizeof message, nullptr, message);
    Log::Error(fmt::format("The {} shader '{}' does not compile: {}", stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
                           name, message));
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GLProgram::GLProgram(const std::string& name, const std::string& vertex, const std::string& fragment) {
    // Both stages are compiled before either result is tested, so one run logs the errors of both.
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertex);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragment);
    if (vs && fs) {
        _id = glCreateProgram();
        glAttachShader(_id, vs);
        glAttachShader(_id, fs);
        glLinkProgram(_id);
        GLint ok = GL_FALSE;
        glGetProgramiv(_id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char message[2048] = {};
            glGetProgramInfoLog(_id, sizeof message, nullptr, message);
            Log::Error(fmt::format("The shader '{}' does not link: {}", name, message));
            glDeleteProgram(_id);
            _id = 0;
        }
    }
    // A shader attached to a program is only marked for deletion here and goes when the program
    // does.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
}

GLProgram::~GLProgram() {
    if (_id) glDeleteProgram(_id);
}

// OpenGL ignores a uniform set at location -1, so callers need not test for it.
int GLProgram::Uniform(const char* name) const { return _id ? glGetUniformLocation(_id, name) : -1; }

}  // namespace engine
