// The game window and its GL context (SDL2): portrait by default, resizable, high-DPI aware, vsync.
// With SDL_VIDEODRIVER=offscreen the same code gets a real GL context (Mesa llvmpipe) and no
// display, which render tests and screenshots in CI use. Main thread only.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace eng {

struct WindowDesc {
    std::string title = "Tamblerox";
    glm::ivec2 size{540, 960};  // window size in points
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
};

class Window {
public:
    // Opens the window with the first context that works: OpenGL 3.3 core, then OpenGL ES 3.0,
    // single-sampled (the renderer multisamples in a target of its own where that pays). Nothing when none can be made; `error` names every attempt and SDL's
    // answer to it.
    static std::unique_ptr<Window> Create(const WindowDesc& desc, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Framebuffer size in pixels (larger than the window size on high-DPI screens).
    glm::ivec2 DrawableSize() const;
    // Window size in points, the unit of SDL's mouse coordinates.
    glm::ivec2 Size() const;
    // Presents the frame; on drivers that queue frames without bound (the offscreen driver), first
    // waits until the frame before it is drawn.
    void Swap();
    // Returns once everything handed to the context is drawn (glFinish).
    void Finish();
    void SetTitle(const std::string& title);

    // What was made: "OpenGL 3.3 core, vsync" and the SDL video driver.
    const std::string& ContextDescription() const { return context_; }
    std::string VideoDriver() const;
    SDL_Window* Handle() const { return window_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* gl_ = nullptr;
    bool boundFramesInFlight_ = false;
    void* lastFrameFence_ = nullptr;  // GLsync of the frame presented last
    std::string context_;
};

}  // namespace eng
