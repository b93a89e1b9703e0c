// The trace's lines: "  41.2 ms  platform up", "frame 2  Update  scene update 9.30 ms",
// "frame 2  draw  collect 0.20 render 13.60 present 0.20 ms", "  94.1 ms  frame 2 drawn", and
// for the last frame traced "  97.0 ms  frame 2 shown" once the driver has drawn it.
#include "StartTrace.h"

#include <cstdio>
#include <string>

StartTrace::StartTrace(int frames, std::chrono::steady_clock::time_point start) : frames_(frames), start_(start) {}

double StartTrace::Now() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
}

void StartTrace::Mark(std::string_view what) const {
    if (!On()) return;
    std::printf("%7.1f ms  %.*s\n", Now(), int(what.size()), what.data());
    std::fflush(stdout);
}

void StartTrace::Attach(eng::AppLoop& loop, eng::Platform& platform) {
    if (!On()) return;
    // Both timers stay set for the run (replacing one from inside the other's call is not safe)
    // and say nothing once frame N is drawn. A frame's count moves on with its first hook, so
    // the draw hook, reported after the draw, still counts as its own frame.
    loop.SetHookTimer([this](eng::FramePhase phase, std::string_view name, double milliseconds) {
        if (drawn_ && phase != eng::FramePhase::Render) {
            drawn_ = false;
            ++frame_;
        }
        if (frame_ > frames_ || milliseconds < 0.05) return;
        const std::string_view phaseName = eng::ToString(phase);
        std::printf("frame %d  %.*s  %.*s %.2f ms\n", frame_, int(phaseName.size()), phaseName.data(), int(name.size()),
                    name.data(), milliseconds);
    });
    platform.SetDrawTimer([this, &platform](const eng::Platform::DrawTimes& t) {
        if (frame_ > frames_) return;
        std::printf("frame %d  draw  collect %.2f render %.2f present %.2f ms\n", frame_, t.collect, t.render,
                    t.present);
        Mark("frame " + std::to_string(frame_) + " drawn");
        // The last frame traced is waited for, so the start's end is a picture, not a queue.
        if (frame_ == frames_) {
            platform.FinishDrawing();
            Mark("frame " + std::to_string(frame_) + " shown");
        }
        drawn_ = true;
    });
}
