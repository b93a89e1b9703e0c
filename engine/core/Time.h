// Frame time of the running app loop: scaled and unscaled deltas, the clocks since start, the time
// scale and the frame count. The loop advances it once at the start of every frame.
#pragma once

#include <cstdint>

namespace eng {

// Process-wide frame clock, read anywhere on the main thread. Values stay constant for a whole
// frame; AppLoop calls Advance() before the first phase runs.
class Time {
public:
    // Scaled seconds of this frame: the raw delta clamped to MaxDeltaTime(), times TimeScale().
    static float DeltaTime();
    // Raw seconds of this frame, unaffected by the time scale and the clamp (negative or NaN
    // deltas from a misbehaving clock count as 0).
    static float UnscaledDeltaTime();
    // Scaled and unscaled seconds since the clock was reset (sums of the deltas above).
    static double TimeSinceStart();
    static double UnscaledTimeSinceStart();
    // Frames advanced since reset; the first frame is frame 1.
    static std::int64_t FrameCount();

    // Game speed; 0 pauses everything that runs on scaled time. Negative values count as 0.
    static float TimeScale();
    static void SetTimeScale(float scale);

    // The largest raw delta a frame may feed into scaled time (default 0.1 s), so a stall does not
    // turn into one huge physics or animation step.
    static float MaxDeltaTime();
    static void SetMaxDeltaTime(float seconds);

    // Starts a new frame of `rawDeltaSeconds` wall-clock seconds.
    static void Advance(float rawDeltaSeconds);
    // Back to frame 0 at time 0, scale 1, default clamp; for tests and a fresh loop.
    static void Reset();
};

}  // namespace eng
