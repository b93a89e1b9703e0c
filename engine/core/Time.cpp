// Frame clock state; main thread only, like everything the frame touches.
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Both the starting clamp and the fallback when SetMaxDeltaTime gets zero, a negative or a
// non-finite value.
constexpr float kDefaultMaxDelta = 0.1f;

struct Clock {
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    std::int64_t frame = 0;
    float scale = 1.0f;
    float maxDelta = kDefaultMaxDelta;
};

Clock& State() {
    static Clock clock;
    return clock;
}

// Turns negative, NaN and infinite input into 0. One NaN added to a running sum would otherwise
// stay there until Reset.
float Sanitize(float seconds) {
    return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
}

}  // namespace

float Time::DeltaTime() {
    return State().delta;
}
float Time::UnscaledDeltaTime() {
    return State().unscaledDelta;
}
double Time::TimeSinceStart() {
    return State().time;
}
double Time::UnscaledTimeSinceStart() {
    return State().unscaledTime;
}
std::int64_t Time::FrameCount() {
    return State().frame;
}
float Time::TimeScale() {
    return State().scale;
}
void Time::SetTimeScale(float scale) {
    State().scale = Sanitize(scale);
}
float Time::MaxDeltaTime() {
    return State().maxDelta;
}
void Time::SetMaxDeltaTime(float seconds) {
    const float s = Sanitize(seconds);
    State().maxDelta = s > 0.0f ? s : kDefaultMaxDelta;
}

void Time::Advance(float rawDeltaSeconds) {
    Clock& c = State();
    const float raw = Sanitize(rawDeltaSeconds);
    c.unscaledDelta = raw;
    // The clamp comes before the scale, so the result may exceed maxDelta: a raw 0.5 s with clamp
    // 0.1 and scale 2 gives 0.2 s of scaled time, while the unscaled clock moves the full 0.5 s.
    c.delta = std::min(raw, c.maxDelta) * c.scale;
    c.unscaledTime += raw;
    c.time += c.delta;
    ++c.frame;
}

void Time::Reset() {
    State() = Clock{};
}

}  // namespace eng
