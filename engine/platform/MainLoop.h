// Drives the app loop in real time until a quit. On the desktop that is AppLoop::Run. A page in a
// browser may not block, so there the browser's animation frames (emscripten_set_main_loop) each
// run one frame and this call never returns: the caller's locals stay alive, and the code after
// the call never runs (a page is closed, not quit; the store is saved as the page hides).
#pragma once

#include <functional>

namespace eng {

class AppLoop;

// Each display frame calls `frame` with the seconds since the previous one (empty: the loop's
// RunFrame), until the loop is asked to quit; then the loop shuts down.
void RunMainLoop(AppLoop& loop, std::function<void(float seconds)> frame = {});

}  // namespace eng
