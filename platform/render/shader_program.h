// ShaderProgram: a linked GLSL 3.30 program and its uniform locations.
#pragma once

#include <epoxy/gl.h>
#include <string>

namespace render {

class ShaderProgram {
public:
    ShaderProgram() = default;
    /// Compiles and links; throws std::runtime_error with the driver's log on failure.
    ShaderProgram(const char* vertexSource, const char* fragmentSource);
    ~ShaderProgram();
    ShaderProgram(ShaderProgram&& other) noexcept;
    ShaderProgram& operator=(ShaderProgram&& other) noexcept;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    GLuint id() const { return program_; }
    void use() const { glUseProgram(program_); }
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

} // namespace render
