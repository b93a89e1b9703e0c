// One GLSL program built from a vertex and a fragment source that compile both as GLSL 330 core
// and GLSL ES 3.00: a prelude supplies the version line and precision. A compile or link failure
// is reported with the source's file and line (mapped back from the driver's message).
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include <epoxy/gl.h>

namespace eng::gl {

enum class GlslDialect { Desktop330, Es300 };

// Where a shader's text lives in our sources, so messages can point at it.
struct ShaderSource {
    std::string_view text;
    const char* file;
    int firstLine;  // line of `file` holding the text's first line
};

class GlShader {
public:
    GlShader() = default;
    ~GlShader();
    GlShader(GlShader&& other) noexcept;
    GlShader& operator=(GlShader&& other) noexcept;
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    // The version and precision lines put in front of every source.
    static std::string Prelude(GlslDialect dialect);
    // Compiles and links; false with "file:line: driver message" lines in `error`.
    bool Build(std::string_view name, const ShaderSource& vertex, const ShaderSource& fragment, GlslDialect dialect,
               std::string* error);

    void Use() const { glUseProgram(program_); }
    GLint Uniform(const char* name) const;
    GLuint Program() const { return program_; }

private:
    GLuint program_ = 0;
    mutable std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace eng::gl
