// The platform the app runs on: a window with the OpenGL renderer, or headless with the null
// renderer and no window. It pumps SDL events into the engine (pointer, focus, quit, resize) in
// the loop's Input phase and draws the active scene in its Render phase. Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/AppLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Renderer.h"

union SDL_Event;

namespace eng {

class Scene;

struct PlatformDesc {
    bool headless = false;        // null renderer, no window, no SDL video
    glm::ivec2 headlessSize{540, 960};  // the screen size reported when headless
    WindowDesc window;
    // The renderer's quality tier; unset: TBX_RENDER_TIER ("gpu" or "software") if set, else the
    // one the context's renderer calls for.
    std::optional<RenderTier> renderTier;
    // Where linked shader programs are kept between runs; empty: compiled at every start.
    std::filesystem::path programCache;
};

class Platform {
public:
    // Headless always succeeds. Otherwise nothing when no window, context or renderer can be
    // made; `error` says what was tried (contexts, shader file and line).
    static std::unique_ptr<Platform> Create(const PlatformDesc& desc, std::string* error);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // Hooks the event pump into the Input phase and drawing (of Scene::Active()) into the Render
    // phase of `loop`; unhooked when the platform goes.
    void Attach(AppLoop& loop);

    // Handles every waiting SDL event: pointer to eng::Input, window focus and quit to the app
    // loop, size changes to the camera's screen size.
    void PumpEvents();
    // One SDL event; public for tests that push their own.
    void HandleEvent(const SDL_Event& event);
    // Draws `scene` through its main camera and presents it.
    void Draw(const Scene& scene);

    bool IsHeadless() const { return !window_; }
    Renderer& GetRenderer() { return *renderer_; }
    Window* GetWindow() { return window_.get(); }
    glm::ivec2 DrawableSize() const;
    // Waits until the frames presented so far are drawn, not only handed over (nothing to wait for
    // when headless): what "the frame is on the screen" means on a driver that draws behind.
    void FinishDrawing() {
        if (window_) window_->Finish();
    }
    // Pixels of the last drawn frame (nothing when headless).
    std::optional<Texture> Screenshot() { return renderer_->ReadPixels(); }
    // Called after every Draw, before the frame is presented (so Screenshot() sees it), with the
    // frame's stats (the --stats line, screenshots, benchmarks).
    void SetAfterDraw(std::function<void(const RenderStats&)> hook) { afterDraw_ = std::move(hook); }
    // Where a Draw's wall-clock time went, in milliseconds: gathering the scene, the renderer's
    // work (on a software rasterizer most of it: vertex work, set-up, waits for the frame in
    // flight), and presenting (the swap, and the wait for the frame before on the offscreen
    // driver). Reported at the end of every Draw while set (--trace-start).
    struct DrawTimes {
        double collect = 0, render = 0, present = 0;
    };
    void SetDrawTimer(std::function<void(const DrawTimes&)> timer) { drawTimer_ = std::move(timer); }

private:
    Platform() = default;
    glm::vec2 WindowToPixels(float x, float y) const;

    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    glm::ivec2 headlessSize_{540, 960};
    AppLoop* loop_ = nullptr;
    AppLoop::HookId inputHook_ = 0, renderHook_ = 0;
    RenderFrame frame_;
    std::function<void(const RenderStats&)> afterDraw_;
    std::function<void(const DrawTimes&)> drawTimer_;
    bool drawn_ = false;
};

}  // namespace eng
