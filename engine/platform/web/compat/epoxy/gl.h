// The renderer's GL loader for the web build: WebGL 2 is OpenGL ES 3.0 with its functions linked
// in, so the loader's queries answer for that context and the few desktop-only calls map onto
// their ES forms. On the include path of the web build alone (cmake/WebDependencies.cmake).
#pragma once

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <cstring>

inline bool epoxy_is_desktop_gl() { return false; }
// The context's version times ten, as libepoxy reports it: WebGL 2 is ES 3.0.
inline int epoxy_gl_version() { return 30; }
inline bool epoxy_has_gl_extension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (ext && std::strcmp(ext, name) == 0) return true;
    }
    return false;
}

inline void glClearDepth(double depth) { glClearDepthf(static_cast<GLfloat>(depth)); }
// Browsers compile shaders in parallel on their own; there is no thread count to give.
inline void glMaxShaderCompilerThreadsKHR(GLuint) {}
inline void glMaxShaderCompilerThreadsARB(GLuint) {}
