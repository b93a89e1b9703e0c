// One pointer over mouse and touch: the platform layer feeds mouse buttons, mouse motion and
// fingers; tests inject presses, moves and releases at screen points. Only one source drives the
// pointer at a time: the first finger down (others are ignored until it lifts), or the left mouse
// button, and mouse input is ignored while a finger is down (SDL mirrors touches as mouse events).
// Samples queue up in order until the EventSystem takes them, so a press and release within one
// frame both arrive. Positions are pixels, origin bottom-left, y up (see Camera.h). Main thread.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

enum class PointerPhase { Down, Move, Up };
enum class PointerSource { Mouse, Touch, Scripted };

struct PointerSample {
    PointerPhase phase = PointerPhase::Move;
    glm::vec2 position{0.0f};
    bool pressed = false;  // whether the pointer is held after this sample
    // A mouse keeps hovering after its release; a finger (or a script) leaves.
    PointerSource source = PointerSource::Scripted;
};

class Input {
public:
    // At most this many samples wait for the EventSystem; older ones are dropped beyond it.
    static constexpr std::size_t kMaxQueuedSamples = 512;

    // ---- platform feed ----
    static void FeedMouseButton(bool down, const glm::vec2& position);
    static void FeedMouseMove(const glm::vec2& position);
    static void FeedTouchDown(std::int64_t fingerId, const glm::vec2& position);
    static void FeedTouchMove(std::int64_t fingerId, const glm::vec2& position);
    // A cancelled touch counts as lifted.
    static void FeedTouchUp(std::int64_t fingerId, const glm::vec2& position);
    // The back key: Escape on a keyboard, the system back button on Android.
    static void FeedBack();

    // ---- scripted input (tests, demo, console): a finger of its own ----
    static void InjectPointerDown(const glm::vec2& position);
    static void InjectPointerMove(const glm::vec2& position);
    static void InjectPointerUp(const glm::vec2& position);
    static void InjectBack();

    // ---- state ----
    static glm::vec2 PointerPosition();
    static bool IsPointerHeld();
    // Pressed / released during this frame: since the last EndFrame, which the app loop calls at
    // the end of every frame (so scripted input given between frames counts for the next one).
    static bool GetPointerDown();
    static bool GetPointerUp();
    // The back key was pressed during this frame (same frame rule as above).
    static bool GetBackDown();
    static void EndFrame();

    // Takes every queued sample, oldest first.
    static std::vector<PointerSample> TakeSamples();
    static bool HasSamples();
    // Forgets the pointer, the queue and the frame flags (tests; focus loss).
    static void Reset();
};

}  // namespace eng
