#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include <epoxy/gl.h>

namespace hv::gl {

// Whether the current context is OpenGL ES; decides the shader header.
bool ContextIsGles();
// "#version 330 core" or "#version 300 es" with default precisions: every shader body is written to
// compile under both.
std::string ShaderHeader(bool gles);

// A linked program with its uniform locations looked up once and cached.
class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    Program(Program&& o) noexcept { *this = std::move(o); }
    Program& operator=(Program&& o) noexcept;

    // Compiles and links; on failure logs the driver's message with `name` and returns false.
    bool Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody, bool gles);
    bool ok() const { return id_ != 0; }
    GLuint id() const { return id_; }
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name);

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace hv::gl
