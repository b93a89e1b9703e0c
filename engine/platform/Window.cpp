// SDL window and GL context creation with fallbacks.
#include "engine/platform/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstring>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr GLuint64 kFenceWaitNs = 1'000'000'000;

struct Attempt {
    const char* name;
    int profile;
    int major, minor;
};

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowDesc& desc, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("SDL video could not start: ") + SDL_GetError();
        return nullptr;
    }
    // Touches arrive as touch events only: no mouse events made from them (the pump also drops
    // any that come anyway), and no touch events made from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // No multisampling on the window's own framebuffer: the renderer picks it once it knows
    // whether the context's rasterizer is a GPU, and resolves its own target into this one.
#ifdef __EMSCRIPTEN__
    // The page sizes the canvas (the whole viewport); the window takes that size in CSS pixels,
    // and SDL sets the canvas's pixels to it times the device pixel ratio, now and on each resize.
    WindowDesc sized = desc;
    double cssWidth = 0, cssHeight = 0;
    if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) == EMSCRIPTEN_RESULT_SUCCESS &&
        cssWidth >= 1 && cssHeight >= 1)
        sized.size = {int(cssWidth), int(cssHeight)};
    sized.resizable = true;
    sized.fullscreen = false;
    const WindowDesc& wanted = sized;
    // WebGL 2 is OpenGL ES 3.0; there is nothing else to fall back to.
    const std::vector<Attempt> attempts = {
        {"WebGL 2", SDL_GL_CONTEXT_PROFILE_ES, 3, 0},
    };
#else
    const WindowDesc& wanted = desc;
    const std::vector<Attempt> attempts = {
        {"OpenGL 3.3 core", SDL_GL_CONTEXT_PROFILE_CORE, 3, 3},
        {"OpenGL ES 3.0", SDL_GL_CONTEXT_PROFILE_ES, 3, 0},
    };
#endif
    std::string tried;
    for (const Attempt& a : attempts) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
#ifdef __EMSCRIPTEN__
        // WebGL resolves a multisampled target into the canvas only when their formats match: the
        // renderer's target is RGBA8, and a canvas without alpha is RGB8.
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
#endif
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        if (wanted.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (wanted.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_Window* window = SDL_CreateWindow(wanted.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                              wanted.size.x, wanted.size.y, flags);
        if (!window) {
            tried += std::string("\n  ") + a.name + ": window: " + SDL_GetError();
            continue;
        }
        SDL_GLContext gl = SDL_GL_CreateContext(window);
        if (!gl) {
            tried += std::string("\n  ") + a.name + ": context: " + SDL_GetError();
            SDL_DestroyWindow(window);
            continue;
        }
        std::unique_ptr<Window> w(new Window());
        w->window_ = window;
        w->gl_ = gl;
#ifdef __EMSCRIPTEN__
        // The browser's animation frames are the display's; a swap interval needs a main loop
        // that does not exist yet (RunMainLoop makes it).
        const bool vsync = true;
#else
        const bool vsync = wanted.vsync && SDL_GL_SetSwapInterval(1) == 0;
#endif
        // The offscreen driver's swap neither waits nor flushes: llvmpipe queues frame after
        // frame (hundreds of megabytes of them) and stalls for a second every so often, and a
        // flush alone only queues them sooner. A fence after each swap, waited for one swap
        // later, keeps one frame drawing while the next is built.
        const char* driver = SDL_GetCurrentVideoDriver();
        w->boundFramesInFlight_ = driver && std::strcmp(driver, "offscreen") == 0;
        w->context_ = std::string(a.name) + (vsync ? ", vsync" : ", no vsync") +
                      (w->boundFramesInFlight_ ? ", one frame in flight" : "");
        return w;
    }
    if (error)
        *error = std::string("no OpenGL context could be made (video driver ") +
                 (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none") + "); tried:" + tried;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
}

Window::~Window() {
    if (lastFrameFence_) glDeleteSync(static_cast<GLsync>(lastFrameFence_));
    if (gl_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(gl_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::Size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
    if (!boundFramesInFlight_) return;
    // One frame in flight: wait for the one before this to be drawn, then hand this one over.
    if (lastFrameFence_) {
        auto fence = static_cast<GLsync>(lastFrameFence_);
        glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kFenceWaitNs);
        glDeleteSync(fence);
    }
    lastFrameFence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
}

void Window::Finish() { glFinish(); }

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

std::string Window::VideoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "none";
}

}  // namespace eng
