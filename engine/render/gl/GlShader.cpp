// Shader compilation and error mapping. Drivers print "0:LINE(COL): error: ..." (Mesa) or
// "ERROR: 0:LINE: ..." (others); both are turned into our file and line.
#include "engine/render/gl/GlShader.h"

#include "engine/render/gl/GlProgramCache.h"

#include <regex>
#include <sstream>
#include <vector>

namespace eng::gl {
namespace {

// Builds a GL program in two phases and keeps its uniform locations. Start joins prelude, defines
// and source, then either takes a linked program from the cache or hands both stages to the
// driver, leaving the handles in `pending_`. Finish empties `pending_`, checks the result and
// passes a good program to Adopt, or frees everything through Discard and leaves the program
// already in use untouched. The handles are plain GL names owned by this object, so the code that
// moves or drops them needs the context current.
int CountLines(std::string_view s) {
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

std::string MapLog(const std::string& log, const ShaderSource& source, int preludeLines) {
    static const std::regex mesa(R"(^\s*\d+:(\d+)\(\d+\):\s*(.*)$)");
    static const std::regex other(R"(^\s*(?:ERROR|WARNING):\s*\d+:(\d+):\s*(.*)$)");
    std::istringstream in(log);
    std::string line, out;
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_match(line, m, mesa) || std::regex_match(line, m, other)) {
            const int shaderLine = std::stoi(m[1].str());
            const int fileLine = source.firstLine + shaderLine - 1 - preludeLines;
            out += std::string(source.file) + ":" + std::to_string(fileLine) + ": " + m[2].str() + "\n";
        } else if (!line.empty()) {
            out += std::string(source.file) + ": " + line + "\n";
        }
    }
    return out;
}

// The info log of a shader or program object.
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminator and is 0 when there is no log; at least one zeroed
    // char keeps the string conversion below terminated.
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    if (program) glGetProgramInfoLog(object, length, nullptr, log.data());
    else glGetShaderInfoLog(object, length, nullptr, log.data());
    return std::string(log.data());
}

GLuint StartCompile(GLenum stage, const std::string& text) {
    const char* ptr = text.c_str();
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &ptr, nullptr);
    glCompileShader(shader);
    return shader;
}

// Asking for the status makes the driver finish the compile, so Start must not call this.
bool Compiled(GLuint shader) {
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok == GL_TRUE;
}

}  // namespace

GlShader::~GlShader() {
    Discard(pending_);
    if (program_) glDeleteProgram(program_);
}

GlShader::GlShader(GlShader&& other) noexcept
    : program_(other.program_),
      fromCache_(other.fromCache_),
      pending_(std::move(other.pending_)),
      uniforms_(std::move(other.uniforms_)) {
    // Moving a Pending only copies its GL names; without this reset both objects would delete the
    // same shaders and programs.
    other.program_ = 0;
    other.pending_ = Pending{};
}

GlShader& GlShader::operator=(GlShader&& other) noexcept {
    if (this != &other) {
        Discard(pending_);
        if (program_) glDeleteProgram(program_);
        program_ = other.program_;
        fromCache_ = other.fromCache_;
        pending_ = std::move(other.pending_);
        uniforms_ = std::move(other.uniforms_);
        other.program_ = 0;
        other.pending_ = Pending{};
    }
    return *this;
}

// `#version` has to come before everything else in the shader, so this goes first, ahead of the
// defines. ES needs the precision lines because its fragment stage has no default for float, nor
// does sampler2DShadow. The two preludes differ in length (4 lines against 1), which is why Start
// counts them.
std::string GlShader::Prelude(GlslDialect dialect) {
    if (dialect == GlslDialect::Es300)
        return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
    return "#version 330 core\n";
}

bool GlShader::Build(std::string_view name, const ShaderSource& vertex, const ShaderSource& fragment,
                     GlslDialect dialect, std::string* error) {
    Start(name, vertex, fragment, dialect);
    return Finish(error);
}

void GlShader::Start(std::string_view name, const ShaderSource& vertex,
                     const ShaderSource& fragment, GlslDialect dialect, std::string_view defines,
                     GlProgramCache* cache) {
    // A Start that never got its Finish would otherwise leak its shaders and program.
    Discard(pending_);
    const std::string prelude = Prelude(dialect) + std::string(defines);
    pending_.name = std::string(name);
    pending_.vertex = vertex;
    pending_.fragment = fragment;
    pending_.preludeLines = CountLines(prelude);
    const std::string vertexText = prelude + std::string(vertex.text);
    const std::string fragmentText = prelude + std::string(fragment.text);
    if (cache) {
        pending_.cache = cache;
        // The key holds the prelude and defines too, so another dialect or a changed constant
        // never picks up a program built for different text.
        pending_.cacheKey = vertexText + "\n// fragment stage\n" + fragmentText;
        // On a hit `vs` and `fs` stay 0 and nothing is compiled; the loaded program is owned here
        // from now on. On a miss the cache pointer is used again in Finish, so the cache must live
        // until then.
        if (const GLuint program = cache->Load(pending_.cacheKey)) {
            pending_.program = program;
            pending_.fromCache = true;
            return;
        }
    }
    pending_.vs = StartCompile(GL_VERTEX_SHADER, vertexText);
    pending_.fs = StartCompile(GL_FRAGMENT_SHADER, fragmentText);
    // Linking before asking whether the stages compiled lets the driver keep working on all of
    // them; a stage that failed makes the link fail, and Finish then reports the stage's log.
    pending_.program = glCreateProgram();
    // Some drivers keep a program's binary only when told before the link.
    if (cache) glProgramParameteri(pending_.program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glAttachShader(pending_.program, pending_.vs);
    glAttachShader(pending_.program, pending_.fs);
    glLinkProgram(pending_.program);
}

bool GlShader::Finish(std::string* error) {
    // Taken out first, so every return leaves `pending_` empty and a second Finish gets the
    // "without Start" error. Pending has no destructor, so each failing path below must call
    // Discard itself.
    Pending p = std::move(pending_);
    pending_ = Pending{};
    if (!p.program) {
        if (error) *error = "shader: Finish without Start";
        return false;
    }
    if (p.fromCache) {
        Adopt(p.program, true);
        return true;
    }
    std::string log;
    // Both stages are asked before reporting, so one run shows the errors of both. A stage that
    // failed with an empty log falls through to the link check, which fails as well.
    if (!Compiled(p.vs)) log += MapLog(InfoLog(p.vs, false), p.vertex, p.preludeLines);
    if (!Compiled(p.fs)) log += MapLog(InfoLog(p.fs, false), p.fragment, p.preludeLines);
    if (!log.empty()) {
        if (error) *error = "shader " + p.name + " does not compile:\n" + log;
        Discard(p);
        return false;
    }
    GLint ok = GL_FALSE;
    glGetProgramiv(p.program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (error)
            *error = "shader " + p.name + " does not link (" + p.vertex.file + "): " + InfoLog(p.program, true);
        Discard(p);
        return false;
    }
    // A deleted shader lives on while attached to a program; detaching first lets the driver free
    // it now. The linked program no longer needs it.
    glDetachShader(p.program, p.vs);
    glDetachShader(p.program, p.fs);
    glDeleteShader(p.vs);
    glDeleteShader(p.fs);
    if (p.cache) p.cache->Save(p.cacheKey, p.program);
    Adopt(p.program, false);
    return true;
}

void GlShader::Adopt(GLuint program, bool fromCache) {
    if (program_) glDeleteProgram(program_);
    program_ = program;
    fromCache_ = fromCache;
    // Locations belong to one program; those of the previous one could name other uniforms in this
    // one.
    uniforms_.clear();
}

// Zero handles are skipped and the struct is reset, so discarding an empty or already discarded
// Pending does nothing.
void GlShader::Discard(Pending& p) {
    if (p.vs) glDeleteShader(p.vs);
    if (p.fs) glDeleteShader(p.fs);
    if (p.program) glDeleteProgram(p.program);
    p = Pending{};
}

GLint GlShader::Uniform(const char* name) const {
    const auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    const GLint location = glGetUniformLocation(program_, name);
    // A name the program lacks, or whose uniform the compiler dropped, is stored as -1 as well, so
    // it is asked for once; GL ignores uniform calls on location -1.
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace eng::gl
