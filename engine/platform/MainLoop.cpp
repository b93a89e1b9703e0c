/*
 * Drives frames in real time until a quit is asked for, with one of two builds of the same
 * function. In a browser a static state is handed to an animation-frame callback; elsewhere a
 * while loop on the steady clock does the work. With a frame function given, both pass it the
 * seconds since the previous frame and shut the app loop down after the quit.
 */
#include "engine/platform/MainLoop.h"

#include <chrono>
#include <utility>

#include "engine/core/AppLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {

#ifdef __EMSCRIPTEN__

namespace {

struct BrowserLoop {
    AppLoop* loop = nullptr;
    std::function<void(float)> frame;
    double lastMs = 0;
};

void BrowserFrame(void* arg) {
    auto& state = *static_cast<BrowserLoop*>(arg);
    const double now = emscripten_get_now();
    const auto seconds = static_cast<float>((now - state.lastMs) / 1000.0);
    state.lastMs = now;
    if (state.frame) state.frame(seconds);
    else state.loop->RunFrame(seconds);
    // Looked at after the frame, so a quit asked for during it stops the callbacks before another
    // one comes.
    if (state.loop->IsQuitRequested()) {
        emscripten_cancel_main_loop();
        state.loop->Shutdown();
    }
}

}  // namespace

void RunMainLoop(AppLoop& loop, std::function<void(float seconds)> frame) {
    // Lives as long as the page: the browser calls the frame until the page goes.
    static BrowserLoop state;
    state.loop = &loop;
    state.frame = std::move(frame);
    // Set last before the callbacks start: left at 0, the first frame would get the clock's whole
    // reading as its step.
    state.lastMs = emscripten_get_now();
    // 0 frames per second: the browser's animation frames, which follow the display.
    emscripten_set_main_loop_arg(&BrowserFrame, &state, 0, true);
}

#else

void RunMainLoop(AppLoop& loop, std::function<void(float seconds)> frame) {
    if (!frame) {
        loop.Run();
        return;
    }
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!loop.IsQuitRequested()) {
        const auto now = Clock::now();
        frame(std::chrono::duration<float>(now - last).count());
        // Takes the time read before the frame, so the frame's own work counts in the next step:
        // starts at 10 ms and 26 ms give 0.016 s.
        last = now;
    }
    loop.Shutdown();
}

#endif

}  // namespace eng
