#pragma once
// A linked GLSL program, and the compile/link error text when it fails.
#include "engine/desktop/GlApi.h"
#include <string>

namespace brv {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string* error);
    GLuint Id() const { return program; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program, name); }
    void Use() const { glUseProgram(program); }

private:
    GLuint program = 0;
};

}  // namespace brv
