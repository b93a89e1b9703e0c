// Event pump and presentation. SDL reports mouse positions in window points from the top-left
// and touches as 0..1 of the window; the engine wants framebuffer pixels from the bottom-left.
#include "engine/platform/Platform.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/WebPage.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/scene/Scene.h"

namespace eng {

std::unique_ptr<Platform> Platform::Create(const PlatformDesc& desc, std::string* error) {
    std::unique_ptr<Platform> p(new Platform());
    if (desc.headless) {
        // Clamped per component, so 0x960 becomes 1x960 and nothing later divides by a zero size.
        p->headlessSize_ = glm::max(desc.headlessSize, glm::ivec2(1));
        p->renderer_ = std::make_unique<NullRenderer>();
        Camera::SetScreenSize(p->headlessSize_);
        return p;
    }
    std::string why;
    p->window_ = Window::Create(desc.window, &why);
    if (!p->window_) {
        if (error) *error = why;
        return nullptr;
    }
    // The description wins over the environment, which is read only while the tier is unset. A
    // word that does not parse leaves the tier empty, just as if the variable were missing.
    std::optional<RenderTier> tier = desc.renderTier;
    if (const char* env = std::getenv("TBX_RENDER_TIER"); !tier && env && *env) {
        tier = RenderQuality::ParseTier(env);
        if (!tier) Log::Warning(std::string("Platform: TBX_RENDER_TIER=") + env + " is neither gpu nor software; ignored");
    }
    // Comes after the window because GL calls need its context to be current. On failure the early
    // return destroys the half-built platform, and the window goes with it.
    auto gl = gl::GlRenderer::Create(&why, tier, desc.programCache);
    if (!gl) {
        if (error) *error = why;
        return nullptr;
    }
    Log::Info("Platform: " + p->window_->ContextDescription() + " on " + gl->Description() + " (video driver " +
              p->window_->VideoDriver() + ")");
    p->renderer_ = std::move(gl);
    Camera::SetScreenSize(p->window_->DrawableSize());
    return p;
}

Platform::~Platform() {
    // The hooks capture this platform, so they must go before its members do. An attached loop
    // therefore has to outlive the platform.
    if (loop_) {
        loop_->Unhook(inputHook_);
        loop_->Unhook(renderHook_);
    }
    renderer_.reset();  // GL objects go before their context
    window_.reset();
}

// Meant for one call per platform: the ids are kept singly, and a second call would overwrite
// them, leaving the first pair out of the destructor's reach.
void Platform::Attach(AppLoop& loop) {
    loop_ = &loop;
    // Lower orders run earlier, so at -100 the events are fed in before Input hooks of higher
    // order read them in the same frame.
    inputHook_ = loop.Hook(FramePhase::Input, "platform events", [this] { PumpEvents(); }, -100);
    renderHook_ = loop.Hook(FramePhase::Render, "draw", [this] { Draw(Scene::Active()); });
    WebPage::Attach(loop);
}

glm::ivec2 Platform::DrawableSize() const { return window_ ? window_->DrawableSize() : headlessSize_; }

// Scales points to pixels and flips y. With a 400x300 window on an 800x600 drawable the scale is
// 2, so the point (100, 50) becomes (200, 600 - 100) = (200, 500).
glm::vec2 Platform::WindowToPixels(float x, float y) const {
    const glm::ivec2 points = window_ ? window_->Size() : headlessSize_;
    const glm::vec2 pixels = DrawableSize();
    // The divisor is at least 1, which keeps a window of zero width or height from dividing by
    // zero.
    const glm::vec2 scale = pixels / glm::max(glm::vec2(points), glm::vec2(1));
    return {x * scale.x, pixels.y - y * scale.y};
}

void Platform::PumpEvents() {
    if (!window_) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
}

// Works without an attached loop too: focus and quit are then dropped, while pointer, back key and
// size changes still get through.
void Platform::HandleEvent(const SDL_Event& e) {
    const glm::vec2 pixels = DrawableSize();
    switch (e.type) {
        case SDL_QUIT:
            if (loop_) loop_->RequestQuit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (loop_) loop_->NotifyFocus(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (loop_) loop_->NotifyFocus(true);
                    break;
                // Some window managers minimise without taking the focus first.
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (loop_) loop_->NotifyFocus(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                // SDL can send both events for one resize; setting the same size twice does no
                // harm. The size is asked for afresh because the event carries window points, not
                // pixels.
                case SDL_WINDOWEVENT_RESIZED:
                    Camera::SetScreenSize(DrawableSize());
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    if (loop_) loop_->RequestQuit();
                    break;
                default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            if (loop_) loop_->NotifyFocus(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (loop_) loop_->NotifyFocus(true);
            break;
        case SDL_APP_TERMINATING:
            if (loop_) loop_->RequestQuit();
            break;
        case SDL_KEYDOWN:
            // Key repeats are skipped, so holding Escape or the back button goes back once, not
            // once per repeat.
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                Input::FeedBack();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events SDL made from a touch would press the pointer a second time.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Input::FeedMouseButton(e.type == SDL_MOUSEBUTTONDOWN, WindowToPixels(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::FeedMouseMove(WindowToPixels(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touches are fractions of the window, so they scale by the drawable size directly,
            // with no step through points. A touch a quarter of the way down 800 pixels gives y =
            // 0.75 * 800 = 600.
            const glm::vec2 p{e.tfinger.x * pixels.x, (1.0f - e.tfinger.y) * pixels.y};
            const auto id = static_cast<std::int64_t>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) Input::FeedTouchDown(id, p);
            else if (e.type == SDL_FINGERMOTION) Input::FeedTouchMove(id, p);
            else Input::FeedTouchUp(id, p);
            break;
        }
        default: break;
    }
}

void Platform::Draw(const Scene& scene) {
    using Clock = std::chrono::steady_clock;
    // The clock is read only while someone listens.
    const bool timed = static_cast<bool>(drawTimer_);
    // Gives empty time points when nobody listens; these never reach a caller, as the timer is
    // called only when timed is set.
    const auto now = [timed] { return timed ? Clock::now() : Clock::time_point{}; };
    const auto milliseconds = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double, std::milli>(to - from).count();
    };
    const auto start = now();
    SceneRenderer::CollectMain(scene, DrawableSize(), frame_);
    const auto collected = now();
    // A failed render asks for a quit but does not return: the hook, the swap and the timer still
    // run for this frame.
    if (!renderer_->Render(frame_)) {
        Log::Error("Platform: the renderer failed; quitting");
        if (loop_) loop_->RequestQuit();
    }
    const auto rendered = now();
    if (afterDraw_) afterDraw_(renderer_->LastStats());
    // Read anew after the hook, so the hook's own time falls into none of the three figures.
    const auto presenting = now();
    if (window_) window_->Swap();
    if (timed) drawTimer_({milliseconds(start, collected), milliseconds(collected, rendered), milliseconds(presenting, now())});
    // Told to the page once per platform, and only after the first swap, when there is a picture
    // to show.
    if (!drawn_) {
        drawn_ = true;
        WebPage::Ready();
    }
}

}  // namespace eng
