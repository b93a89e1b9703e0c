// --trace-start N: where a start-up's time goes, printed on stdout as it happens. Moments of the
// start (from the entry of main: options read, platform up, game built), then for each of the
// first N frames every hook that took 0.05 ms or more and the draw's split (collect, render,
// present), the moment frame N is drawn on screen ("frame N shown", after waiting for the
// driver), and the shutdown. After frame N nothing more is printed.
#pragma once

#include <chrono>
#include <string_view>

#include "engine/core/AppLoop.h"
#include "engine/platform/Platform.h"

class StartTrace {
public:
    // `frames` 0: off (every call does nothing). Times count from `start` (the entry of main).
    StartTrace(int frames, std::chrono::steady_clock::time_point start);

    bool On() const { return frames_ > 0; }
    // One line: the milliseconds since the trace began and `what`.
    void Mark(std::string_view what) const;
    // Times the loop's hooks and the platform's draws until frame N is drawn.
    void Attach(eng::AppLoop& loop, eng::Platform& platform);

private:
    double Now() const;

    int frames_;
    int frame_ = 1;
    bool drawn_ = false;  // the frame's draw is done; the next frame's first hook moves the count on
    std::chrono::steady_clock::time_point start_;
};
