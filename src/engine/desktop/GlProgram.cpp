/*
 * Compiles a vertex and a fragment stage, links them, and gives back either a usable program or a
 * readable error. Sources arrive without a version line, and Compile puts the platform's own in
 * front. Build swaps the held program only after a successful link, so a failed rebuild leaves the
 * earlier one in place.
 */
#include "engine/desktop/GlProgram.h"

#include <vector>

namespace brv {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one zero byte, so that a missing log reads as an empty string.
    std::vector<char> text(size_t(length > 0 ? length : 1), '\0');
    if (isProgram) glGetProgramInfoLog(object, GLsizei(text.size()), nullptr, text.data());
    else glGetShaderInfoLog(object, GLsizei(text.size()), nullptr, text.data());
    return text.data();
}

// The one line the two GL dialects differ in, and the precisions ES asks for.
#ifdef __EMSCRIPTEN__
constexpr const char* kVersionPrefix =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
#else
constexpr const char* kVersionPrefix = "#version 330 core\n";
#endif

GLuint Compile(GLenum stage, const char* body, std::string* error) {
    // GLSL wants the version directive ahead of everything else, so a body must not bring its own.
    const std::string text = kVersionPrefix + std::string(body);
    const char* source = text.c_str();
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        if (error) *error = (stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program) glDeleteProgram(program);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string* error) {
    std::string detail;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, &detail);
    // Skipped when the vertex stage failed, so that the detail keeps the first error.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource, &detail) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (error) *error = std::string(name) + " " + detail;
        return false;
    }
    GLuint linked = glCreateProgram();
    glAttachShader(linked, vs);
    glAttachShader(linked, fs);
    glLinkProgram(linked);
    // An attached shader is only marked for deletion here and goes away with its program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(linked, GL_LINK_STATUS, &ok);
    if (!ok) {
        if (error) *error = std::string(name) + " link: " + InfoLog(linked, true);
        glDeleteProgram(linked);
        return false;
    }
    // Uniform locations taken from the old program have to be looked up again after this.
    if (program) glDeleteProgram(program);
    program = linked;
    return true;
}

}  // namespace brv
