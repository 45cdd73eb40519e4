#pragma once

#include <string>

namespace engine {

// A linked OpenGL shader program from GLSL 330 core sources; a source that fails to compile or link is
// logged with the driver's message and leaves the program empty (it draws nothing).
class GLProgram {
public:
    GLProgram() = default;
    GLProgram(const std::string& name, const std::string& vertex, const std::string& fragment);
    ~GLProgram();
    GLProgram(const GLProgram&) = delete;
    GLProgram& operator=(const GLProgram&) = delete;

    unsigned Id() const { return _id; }
    bool Valid() const { return _id != 0; }
    // -1 for a uniform the program does not use.
    int Uniform(const char* name) const;

private:
    unsigned _id = 0;
};

}  // namespace engine
