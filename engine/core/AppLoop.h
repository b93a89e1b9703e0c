// The frame: a fixed sequence of named phases that modules hook into, a fixed-step physics phase,
// focus and quit notifications, and drivers for real time (Run) and headless fixed steps
// (RunFrames, RunUntil). Relies on Time (advanced at the start of every frame) and RoutineRunner.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The order of one frame. Physics runs its hooks once per fixed sub-step (possibly zero times).
enum class FramePhase : std::uint8_t {
    Input,       // platform event pump, pointer state
    Events,      // event system dispatch (pointer events to UI and scene)
    Update,      // scene components, registered updatables
    Routines,    // the main RoutineRunner (hooked by the loop itself)
    Tweens,      // scaled tweens, then unscaled tweens
    Physics,     // fixed sub-steps of FixedStep() seconds
    LateUpdate,  // scene late updates
    EndOfFrame,  // destroy flush, store commit
    Render,
};
inline constexpr std::size_t kFramePhaseCount = 9;
std::string_view ToString(FramePhase phase);

// How a loop steps time; the defaults suit the game.
struct AppLoopDesc {
    float fixedStep = 0.02f;       // seconds of scaled time per physics sub-step
    int maxFixedSteps = 5;         // at most this many sub-steps per frame; the rest is dropped
    float maxDeltaTime = 0.1f;     // clamp of one frame's raw delta before it enters scaled time
    float targetFrameRate = 0;     // Run() sleeps to stay at or below this rate; 0 = no limit
    bool tickMainRoutines = true;  // hook RoutineRunner::Main() into the Routines phase
};

class AppLoop {
public:
    using HookId = std::uint64_t;
    using FrameHook = std::function<void()>;
    using FixedHook = std::function<void(float step)>;

    // Resets Time and becomes Current() until destroyed.
    explicit AppLoop(AppLoopDesc desc = {});
    ~AppLoop();
    AppLoop(const AppLoop&) = delete;
    AppLoop& operator=(const AppLoop&) = delete;

    // The loop constructed last and still alive, or nullptr.
    static AppLoop* Current();

    // Adds `hook` to `phase`; hooks of a phase run by ascending `order`, then in the order added.
    // Not for Physics (use HookFixed). A hook added during a frame first runs in that phase's
    // next pass. The returned id removes it; removing during a frame is safe.
    HookId Hook(FramePhase phase, std::string name, FrameHook hook, int order = 0);
    // Adds a physics hook, called once per fixed sub-step with the step length.
    HookId HookFixed(std::string name, FixedHook hook, int order = 0);
    void Unhook(HookId id);
    // Names of a phase's hooks in running order (for the console and tests).
    std::vector<std::string> HookNames(FramePhase phase) const;

    // One frame of `rawDeltaSeconds` wall-clock seconds: Time::Advance, then every phase. After a
    // frame in which RequestQuit() was called, the quit hooks run (once).
    void RunFrame(float rawDeltaSeconds);
    // Headless drivers with a fixed raw delta. RunFrames returns the frames run (fewer when a quit
    // was requested); RunUntil checks `done` before each frame and returns whether it became true
    // within `maxFrames`.
    int RunFrames(int count, float deltaSeconds);
    bool RunUntil(const std::function<bool()>& done, float deltaSeconds, int maxFrames);
    // Real-time driver: frames measured on the steady clock until a quit is requested.
    void Run();

    void RequestQuit() { quitRequested_ = true; }
    bool IsQuitRequested() const { return quitRequested_; }
    // Runs the quit hooks unless they already ran, and stops the main routines. Idempotent.
    void Shutdown();

    // Focus: the platform reports changes; hooks hear only real changes (true = focused).
    HookId OnFocusChanged(std::function<void(bool focused)> hook);
    void NotifyFocus(bool focused);
    bool IsFocused() const { return focused_; }
    // Quit hooks run once, in the order added, when the loop shuts down.
    HookId OnQuit(FrameHook hook);

    // Profiling seam: while set, called after every frame hook (physics sub-steps included) with
    // its phase, name and wall-clock milliseconds. Unset (the default) nothing is timed.
    using HookTimer = std::function<void(FramePhase phase, std::string_view name, double milliseconds)>;
    void SetHookTimer(HookTimer timer) { hookTimer_ = std::move(timer); }

    float FixedStep() const { return desc_.fixedStep; }
    // Fixed sub-steps run in the last frame, and the scaled time carried to the next frame.
    int FixedStepsLastFrame() const { return fixedStepsLastFrame_; }
    double FixedTimeCarried() const { return fixedAccumulator_; }

private:
    struct Entry;
    void RunPhase(FramePhase phase);
    void RunPhysics();
    HookId Insert(std::size_t slot, std::unique_ptr<Entry> entry);
    void Compact();

    AppLoopDesc desc_;
    // One list per phase, plus two for the focus and quit listeners.
    std::vector<std::unique_ptr<Entry>> hooks_[kFramePhaseCount + 2];
    HookId nextId_ = 0;
    int dispatchDepth_ = 0;
    bool needsCompact_ = false;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    bool focused_ = true;
    double fixedAccumulator_ = 0.0;
    int fixedStepsLastFrame_ = 0;
    AppLoop* previous_ = nullptr;
    HookTimer hookTimer_;
};

}  // namespace eng
