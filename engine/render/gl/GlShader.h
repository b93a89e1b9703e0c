// One GLSL program built from a vertex and a fragment source that compile both as GLSL 330 core
// and GLSL ES 3.00: a prelude supplies the version line and precision. A compile or link failure
// is reported with the source's file and line (mapped back from the driver's message).
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include <epoxy/gl.h>

namespace eng::gl {

class GlProgramCache;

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
    // Build in two steps, so several programs compile at once where the driver can
    // (KHR_parallel_shader_compile): Start hands the sources to the driver and asks nothing back;
    // Finish waits for the result and reports as Build does. Every Start needs its Finish.
    // `defines` ("#define NAME VALUE" lines) follow the prelude in both stages: what is fixed for
    // the renderer's life is better a constant than a uniform, since a software rasterizer runs
    // both sides of a branch on a uniform. With a `cache`, a program filed there for the same
    // sources is taken as it is, and one compiled here is filed by Finish.
    void Start(std::string_view name, const ShaderSource& vertex, const ShaderSource& fragment,
               GlslDialect dialect, std::string_view defines = {}, GlProgramCache* cache = nullptr);
    bool Finish(std::string* error);
    // Whether the program in use came from a cache rather than the compiler.
    bool FromCache() const { return fromCache_; }

    void Use() const { glUseProgram(program_); }
    GLint Uniform(const char* name) const;
    GLuint Program() const { return program_; }

private:
    struct Pending {
        std::string name;
        ShaderSource vertex, fragment;
        int preludeLines = 0;
        GLuint vs = 0, fs = 0, program = 0;
        GlProgramCache* cache = nullptr;
        std::string cacheKey;  // the whole text of both stages
        bool fromCache = false;
    };
    void Discard(Pending& p);
    void Adopt(GLuint program, bool fromCache);

    GLuint program_ = 0;
    bool fromCache_ = false;
    Pending pending_;
    mutable std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace eng::gl
