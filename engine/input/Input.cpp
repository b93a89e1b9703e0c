// The pointer state machine over its sources and the sample queue; see Input.h.
#include "engine/input/Input.h"

#include <deque>

#include "engine/core/Log.h"

namespace eng {

namespace {

// Merges mouse, touch and scripted input into one pointer and queues its samples until TakeSamples
// collects them. The feed and inject methods go through Press, Move and Release, which let only
// the source and finger that hold the pointer drive it. Push records the position and queues the
// sample. The frame flags live apart from the queue: EndFrame clears the flags and leaves the
// samples, while TakeSamples does the opposite.
enum class Source { None, Mouse, Touch, Scripted };

PointerSource ToPublic(Source s) {
    switch (s) {
        case Source::Mouse: return PointerSource::Mouse;
        case Source::Touch: return PointerSource::Touch;
        default: return PointerSource::Scripted;
    }
}

// A source of None means that nothing holds the pointer; fingerId matters only while something
// does, and mouse and script use 0.
struct PointerState {
    Source source = Source::None;
    std::int64_t fingerId = 0;
    glm::vec2 position{0.0f};
    bool downThisFrame = false;
    bool upThisFrame = false;
    bool backThisFrame = false;
    bool overflowReported = false;
    std::deque<PointerSample> queue;
};

PointerState& State() {
    static PointerState state;
    return state;
}

void Push(PointerPhase phase, const glm::vec2& position, Source from) {
    PointerState& s = State();
    // The position is updated as input arrives, so PointerPosition can be ahead of the samples
    // still waiting in the queue.
    s.position = position;
    if (s.queue.size() >= Input::kMaxQueuedSamples) {
        // Dropping one before adding one holds the queue at kMaxQueuedSamples. The warning is
        // given once until TakeSamples or Reset rearms it.
        s.queue.pop_front();
        if (!s.overflowReported) {
            Log::Warning("Input: pointer samples are not being taken (no EventSystem?); "
                         "dropping the oldest");
            s.overflowReported = true;
        }
    }
    // The pressed flag is read from the current source, so Press and Release must change the
    // source before they call Push: a Down sample then carries true and an Up sample false.
    s.queue.push_back({phase, position, s.source != Source::None, ToPublic(from)});
}

void Press(Source source, std::int64_t finger, const glm::vec2& position) {
    PointerState& s = State();
    if (s.source != Source::None) return;  // another source holds the pointer
    s.source = source;
    s.fingerId = finger;
    s.downThisFrame = true;
    Push(PointerPhase::Down, position, source);
}

void Move(Source source, std::int64_t finger, const glm::vec2& position) {
    PointerState& s = State();
    if (s.source == Source::None) {
        // Only a mouse hovers; a finger or script moving without a press has no meaning.
        if (source == Source::Mouse) Push(PointerPhase::Move, position, source);
        return;
    }
    if (s.source != source || s.fingerId != finger) return;
    Push(PointerPhase::Move, position, source);
}

void Release(Source source, std::int64_t finger, const glm::vec2& position) {
    PointerState& s = State();
    // Only the holder can release. If finger 1 holds and finger 2 lands and lifts, both of finger
    // 2's events are ignored. If finger 1 lifts first, finger 2 does not take over; it must press
    // again.
    if (s.source != source || s.fingerId != finger) return;
    s.source = Source::None;
    s.upThisFrame = true;
    Push(PointerPhase::Up, position, source);
}

}  // namespace

void Input::FeedMouseButton(bool down, const glm::vec2& position) {
    if (down)
        Press(Source::Mouse, 0, position);
    else
        Release(Source::Mouse, 0, position);
}

void Input::FeedMouseMove(const glm::vec2& position) {
    const Source held = State().source;
    if (held == Source::Touch || held == Source::Scripted) return;
    Move(Source::Mouse, 0, position);
}

void Input::FeedTouchDown(std::int64_t fingerId, const glm::vec2& position) {
    Press(Source::Touch, fingerId, position);
}

void Input::FeedTouchMove(std::int64_t fingerId, const glm::vec2& position) {
    Move(Source::Touch, fingerId, position);
}

void Input::FeedTouchUp(std::int64_t fingerId, const glm::vec2& position) {
    Release(Source::Touch, fingerId, position);
}

void Input::InjectPointerDown(const glm::vec2& position) { Press(Source::Scripted, 0, position); }
void Input::InjectPointerMove(const glm::vec2& position) { Move(Source::Scripted, 0, position); }
void Input::InjectPointerUp(const glm::vec2& position) { Release(Source::Scripted, 0, position); }

glm::vec2 Input::PointerPosition() { return State().position; }
bool Input::IsPointerHeld() { return State().source != Source::None; }
bool Input::GetPointerDown() { return State().downThisFrame; }
bool Input::GetPointerUp() { return State().upThisFrame; }

void Input::EndFrame() {
    // A press and release within one frame leave both flags set until this point, so a quick tap
    // is still seen by code that polls.
    State().downThisFrame = false;
    State().upThisFrame = false;
    State().backThisFrame = false;
}

void Input::FeedBack() { State().backThisFrame = true; }

void Input::InjectBack() { FeedBack(); }

bool Input::GetBackDown() { return State().backThisFrame; }

std::vector<PointerSample> Input::TakeSamples() {
    PointerState& s = State();
    std::vector<PointerSample> out(s.queue.begin(), s.queue.end());
    s.queue.clear();
    s.overflowReported = false;
    return out;
}

bool Input::HasSamples() { return !State().queue.empty(); }

// Replaces the whole state, including a held pointer, without queuing an Up sample.
void Input::Reset() { State() = PointerState{}; }

}  // namespace eng
