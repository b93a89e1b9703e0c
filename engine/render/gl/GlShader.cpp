// Shader compilation and error mapping. Drivers print "0:LINE(COL): error: ..." (Mesa) or
// "ERROR: 0:LINE: ..." (others); both are turned into our file and line.
#include "engine/render/gl/GlShader.h"

#include <regex>
#include <sstream>
#include <vector>

namespace eng::gl {
namespace {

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

GLuint Compile(GLenum stage, const ShaderSource& source, GlslDialect dialect, std::string* error) {
    const std::string prelude = GlShader::Prelude(dialect);
    const std::string text = prelude + std::string(source.text);
    const char* ptr = text.c_str();
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &ptr, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    if (error) *error += MapLog(std::string(log.data()), source, CountLines(prelude));
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlShader::~GlShader() {
    if (program_) glDeleteProgram(program_);
}

GlShader::GlShader(GlShader&& other) noexcept : program_(other.program_), uniforms_(std::move(other.uniforms_)) {
    other.program_ = 0;
}

GlShader& GlShader::operator=(GlShader&& other) noexcept {
    if (this != &other) {
        if (program_) glDeleteProgram(program_);
        program_ = other.program_;
        uniforms_ = std::move(other.uniforms_);
        other.program_ = 0;
    }
    return *this;
}

std::string GlShader::Prelude(GlslDialect dialect) {
    if (dialect == GlslDialect::Es300)
        return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
    return "#version 330 core\n";
}

bool GlShader::Build(std::string_view name, const ShaderSource& vertex, const ShaderSource& fragment,
                     GlslDialect dialect, std::string* error) {
    std::string log;
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, dialect, &log);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, dialect, &log);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        if (error) *error = "shader " + std::string(name) + " does not compile:\n" + log;
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
        glGetProgramInfoLog(program, length, nullptr, text.data());
        if (error)
            *error = "shader " + std::string(name) + " does not link (" + vertex.file + "): " + std::string(text.data());
        glDeleteProgram(program);
        return false;
    }
    if (program_) glDeleteProgram(program_);
    program_ = program;
    uniforms_.clear();
    return true;
}

GLint GlShader::Uniform(const char* name) const {
    const auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    const GLint location = glGetUniformLocation(program_, name);
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace eng::gl
