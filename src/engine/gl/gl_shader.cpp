/*
 * Joins the header from ShaderHeader to two shader bodies, compiles and links them, and keeps the
 * result in a move-only Program that deletes it when destroyed. Build swaps the new program in
 * only after a successful link, so a failed build leaves the earlier program and its cached
 * locations usable. Locations belong to one linked program, which is why a successful Build
 * empties the cache that Uniform fills on demand. Building, looking up uniforms and destroying a
 * held program all call GL, so they need a current context.
 */
#include "engine/gl/gl_shader.h"

#include <vector>

#include "engine/core/log.h"

namespace hv::gl {
namespace {
GLuint Compile(GLenum type, const std::string& source, std::string_view name) {
    const GLuint shader = glCreateShader(type);
    const char* src = source.c_str();
    glShaderSource(shader, 1, &src, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so data() is a terminated string even when the driver reports
        // a log length of 0.
        std::vector<char> msg(static_cast<std::size_t>(std::max(len, 1)));
        glGetShaderInfoLog(shader, len, nullptr, msg.data());
        log::Error("shader '{}' ({}) did not compile: {}", name,
                   type == GL_VERTEX_SHADER ? "vertex" : "fragment", msg.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

bool ContextIsGles() {
    return !epoxy_is_desktop_gl();
}

std::string ShaderHeader(bool gles) {
    if (gles)
        return "#version 300 es\n"
               "precision highp float;\n"
               "precision highp int;\n"
               "precision highp sampler2D;\n"
               "precision highp sampler2DShadow;\n";
    return "#version 330 core\n";
}

Program::~Program() {
    if (id_ != 0) glDeleteProgram(id_);
}

Program& Program::operator=(Program&& o) noexcept {
    if (this != &o) {
        if (id_ != 0) glDeleteProgram(id_);
        id_ = o.id_;
        uniforms_ = std::move(o.uniforms_);
        // Zero marks the source as empty, so its destructor does not delete the program that has
        // moved here.
        o.id_ = 0;
    }
    return *this;
}

bool Program::Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
                    bool gles) {
    const std::string header = ShaderHeader(gles);
    const GLuint vs = Compile(GL_VERTEX_SHADER, header + std::string(vertexBody), name);
    // Compiled even if the vertex stage failed, so one Build logs the errors of both.
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, header + std::string(fragmentBody), name);
    if (vs == 0 || fs == 0) {
        if (vs != 0) glDeleteShader(vs);
        if (fs != 0) glDeleteShader(fs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // While attached, the shaders are only flagged for deletion; GL frees them along with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> msg(static_cast<std::size_t>(std::max(len, 1)));
        glGetProgramInfoLog(program, len, nullptr, msg.data());
        log::Error("shader '{}' did not link: {}", name, msg.data());
        glDeleteProgram(program);
        return false;
    }
    if (id_ != 0) glDeleteProgram(id_);
    id_ = program;
    uniforms_.clear();
    return true;
}

GLint Program::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    const GLint loc = glGetUniformLocation(id_, name);
    // A name that is not an active uniform gives -1, which is cached too; glUniform calls silently
    // ignore that location.
    uniforms_.emplace(name, loc);
    return loc;
}

}  // namespace hv::gl
