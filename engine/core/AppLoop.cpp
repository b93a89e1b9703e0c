// Phase dispatch with hooks that may be added or removed while a frame runs: removal marks an
// entry and the lists are compacted once no dispatch is running. Main thread only.
#include "engine/core/AppLoop.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/RoutineRunner.h"
#include "engine/core/Time.h"

namespace eng {
namespace {

// Runs each frame as a fixed sequence of phases, calling the hooks registered for each in order,
// with physics repeated in fixed steps. Every hook is an entry in one of several lists: one list
// per phase, plus two more for focus and quit. While hooks are being called, dispatchDepth_ is
// above zero and the lists may only grow or have entries marked; Compact erases and sorts them
// afterwards. A quit request lets the current frame finish, then Shutdown calls the quit hooks
// once and later frames do nothing.
constexpr std::size_t kFocusSlot = kFramePhaseCount;
constexpr std::size_t kQuitSlot = kFramePhaseCount + 1;
// Tolerance in seconds, so that rounding which leaves the accumulator a hair short of a step does
// not delay that step by a frame.
constexpr double kStepSlack = 1e-6;

AppLoop*& CurrentLoop() {
    static AppLoop* current = nullptr;
    return current;
}

// Without a timer the clock is not read at all, so untimed hooks cost only the call.
template <typename Call>
void RunTimed(const AppLoop::HookTimer& timer, FramePhase phase, const std::string& name, const Call& call) {
    if (!timer) {
        call();
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    call();
    // The hook may have taken the timer away.
    if (timer) timer(phase, name, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
}

}  // namespace

// One registered hook. Of the three callbacks only the one that fits its list is set: fixed for
// physics, focus for focus changes, frame for the rest. The dispatch loops test the callback
// before calling it, so an empty one is skipped.
struct AppLoop::Entry {
    HookId id = 0;
    std::string name;
    int order = 0;
    FrameHook frame;
    FixedHook fixed;
    std::function<void(bool)> focus;
    bool removed = false;
};

std::string_view ToString(FramePhase phase) {
    switch (phase) {
        case FramePhase::Input:
            return "Input";
        case FramePhase::Events:
            return "Events";
        case FramePhase::Update:
            return "Update";
        case FramePhase::Routines:
            return "Routines";
        case FramePhase::Tweens:
            return "Tweens";
        case FramePhase::Physics:
            return "Physics";
        case FramePhase::LateUpdate:
            return "LateUpdate";
        case FramePhase::EndOfFrame:
            return "EndOfFrame";
        case FramePhase::Render:
            return "Render";
    }
    return "?";
}

// Remembers the loop that was current before, so that a nested loop can hand the role back when it
// is destroyed.
AppLoop::AppLoop(AppLoopDesc desc) : desc_(desc), previous_(CurrentLoop()) {
    assert(desc_.fixedStep > 0.0f && desc_.maxFixedSteps >= 0 &&
           "AppLoopDesc: fixedStep must be positive and maxFixedSteps not negative");
    Time::Reset();
    Time::SetMaxDeltaTime(desc_.maxDeltaTime);
    CurrentLoop() = this;
    if (desc_.tickMainRoutines) {
        // Hooked before any caller can add hooks, so among equal orders in this phase the routines
        // run first.
        Hook(FramePhase::Routines, "routines", [] { RoutineRunner::Main().ResumeDue(); });
    }
}

AppLoop::~AppLoop() {
    // A loop that is no longer the current one leaves the pointer alone, so it does not displace a
    // newer loop.
    if (CurrentLoop() == this) CurrentLoop() = previous_;
}

AppLoop* AppLoop::Current() {
    return CurrentLoop();
}

AppLoop::HookId AppLoop::Insert(std::size_t slot, std::unique_ptr<Entry> entry) {
    entry->id = ++nextId_;
    const HookId id = entry->id;
    auto& list = hooks_[slot];
    // After every entry of the same or a lower order: equal orders keep the order they came in.
    auto at = std::upper_bound(list.begin(), list.end(), entry->order,
                               [](int order, const auto& e) { return order < e->order; });
    if (dispatchDepth_ > 0) {
        // Inserting mid-dispatch would shift the running index; new hooks go to the end of the
        // list now and into their sorted place at the next compaction.
        list.push_back(std::move(entry));
        needsCompact_ = true;
    } else {
        list.insert(at, std::move(entry));
    }
    return id;
}

AppLoop::HookId AppLoop::Hook(FramePhase phase, std::string name, FrameHook hook, int order) {
    // RunPhysics calls only the fixed callback, so a frame hook placed in that list would never
    // run.
    assert(phase != FramePhase::Physics && "physics hooks take the step: use AppLoop::HookFixed");
    auto e = std::make_unique<Entry>();
    e->name = std::move(name);
    e->order = order;
    e->frame = std::move(hook);
    return Insert(static_cast<std::size_t>(phase), std::move(e));
}

AppLoop::HookId AppLoop::HookFixed(std::string name, FixedHook hook, int order) {
    auto e = std::make_unique<Entry>();
    e->name = std::move(name);
    e->order = order;
    e->fixed = std::move(hook);
    return Insert(static_cast<std::size_t>(FramePhase::Physics), std::move(e));
}

AppLoop::HookId AppLoop::OnFocusChanged(std::function<void(bool focused)> hook) {
    auto e = std::make_unique<Entry>();
    e->name = "focus";
    e->focus = std::move(hook);
    return Insert(kFocusSlot, std::move(e));
}

AppLoop::HookId AppLoop::OnQuit(FrameHook hook) {
    auto e = std::make_unique<Entry>();
    e->name = "quit";
    e->frame = std::move(hook);
    return Insert(kQuitSlot, std::move(e));
}

// During a dispatch this only marks the entry, and Compact returns at once. A hook can therefore
// remove itself while its own function is still running, and a removed hook later in the list is
// skipped in the same pass.
void AppLoop::Unhook(HookId id) {
    for (auto& list : hooks_)
        for (auto& e : list)
            if (e->id == id) e->removed = true;
    needsCompact_ = true;
    Compact();
}

// Called during a dispatch, this lists hooks added in that dispatch last, whatever their order,
// until the lists are sorted.
std::vector<std::string> AppLoop::HookNames(FramePhase phase) const {
    std::vector<std::string> names;
    for (auto& e : hooks_[static_cast<std::size_t>(phase)])
        if (!e->removed) names.push_back(e->name);
    return names;
}

void AppLoop::Compact() {
    if (dispatchDepth_ > 0 || !needsCompact_) return;
    for (auto& list : hooks_) {
        std::erase_if(list, [](const auto& e) { return e->removed; });
        // The sort must be stable to keep equal orders in registration order. With orders 0 and 10
        // in the list and a 5 appended during a dispatch, the result is 0, 5, 10.
        std::stable_sort(list.begin(), list.end(),
                         [](const auto& a, const auto& b) { return a->order < b->order; });
    }
    needsCompact_ = false;
}

void AppLoop::RunPhase(FramePhase phase) {
    auto& list = hooks_[static_cast<std::size_t>(phase)];
    ++dispatchDepth_;
    // The count is fixed up front, so a hook added during the phase first runs the next time the
    // phase does.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Refers to the entry itself, not its slot: an append may reallocate the list, but the
        // entry stays where it is on the heap.
        Entry& e = *list[i];
        if (!e.removed && e.frame) RunTimed(hookTimer_, phase, e.name, e.frame);
    }
    --dispatchDepth_;
    Compact();
}

void AppLoop::RunPhysics() {
    const float step = desc_.fixedStep;
    fixedAccumulator_ += Time::DeltaTime();
    int steps = 0;
    auto& list = hooks_[static_cast<std::size_t>(FramePhase::Physics)];
    while (fixedAccumulator_ + kStepSlack >= step && steps < desc_.maxFixedSteps) {
        // The slack can admit a step slightly before it is fully due, so the result is held at
        // zero rather than going negative.
        fixedAccumulator_ = std::max(0.0, fixedAccumulator_ - step);
        ++steps;
        ++dispatchDepth_;
        // Counted anew for each step, so a hook added in one step already runs in the next step of
        // the same frame.
        const std::size_t count = list.size();
        for (std::size_t i = 0; i < count; ++i) {
            Entry& e = *list[i];
            if (!e.removed && e.fixed) RunTimed(hookTimer_, FramePhase::Physics, e.name, [&] { e.fixed(step); });
        }
        --dispatchDepth_;
    }
    // Time beyond the sub-step budget is dropped rather than owed to later frames, which would
    // make a slow machine fall further behind every frame.
    if (steps == desc_.maxFixedSteps && fixedAccumulator_ >= step) {
        // Keeps only the part below one step: with a step of 0.02 and at most 5 steps, 0.33
        // accumulated runs 0.10, and the remaining 0.23 is cut to about 0.01.
        fixedAccumulator_ = std::fmod(fixedAccumulator_, static_cast<double>(step));
    }
    fixedStepsLastFrame_ = steps;
    Compact();
}

void AppLoop::RunFrame(float rawDeltaSeconds) {
    if (shutDown_) return;
    // Time moves first, because the routines, the physics accumulator and the hooks all read this
    // frame's delta.
    Time::Advance(rawDeltaSeconds);
    if (desc_.tickMainRoutines) {
        RoutineRunner::Main().BeginFrame(Time::DeltaTime(), Time::UnscaledDeltaTime());
    }
    RunPhase(FramePhase::Input);
    RunPhase(FramePhase::Events);
    RunPhase(FramePhase::Update);
    RunPhase(FramePhase::Routines);
    RunPhase(FramePhase::Tweens);
    RunPhysics();
    RunPhase(FramePhase::LateUpdate);
    RunPhase(FramePhase::EndOfFrame);
    RunPhase(FramePhase::Render);
    // Checked only here, so a quit requested in an early phase still lets the remaining phases
    // run, Render included.
    if (quitRequested_) Shutdown();
}

int AppLoop::RunFrames(int count, float deltaSeconds) {
    int ran = 0;
    while (ran < count && !quitRequested_) {
        RunFrame(deltaSeconds);
        ++ran;
    }
    return ran;
}

// The condition is tested before each frame and once more at the end, so a result reached in the
// last allowed frame counts, and with maxFrames 0 it is still tested once.
bool AppLoop::RunUntil(const std::function<bool()>& done, float deltaSeconds, int maxFrames) {
    for (int i = 0; i < maxFrames && !quitRequested_; ++i) {
        if (done()) return true;
        RunFrame(deltaSeconds);
    }
    return done();
}

void AppLoop::Run() {
    using Clock = std::chrono::steady_clock;
    // The first frame gets a delta close to zero, as last is taken just before the loop starts.
    auto last = Clock::now();
    const auto budget = desc_.targetFrameRate > 0
                            ? std::chrono::duration<double>(1.0 / desc_.targetFrameRate)
                            : std::chrono::duration<double>(0);
    while (!quitRequested_) {
        const auto now = Clock::now();
        RunFrame(std::chrono::duration<float>(now - last).count());
        last = now;
        // A frame that asked to quit ends the loop at once, without waiting out its budget.
        if (budget.count() > 0 && !quitRequested_) std::this_thread::sleep_until(now + budget);
    }
    Shutdown();
}

void AppLoop::Shutdown() {
    if (shutDown_) return;
    // Set before the hooks run, so a quit hook that calls Shutdown or RunFrame returns at once
    // instead of recursing.
    shutDown_ = true;
    quitRequested_ = true;
    // Keeps Compact from erasing entries if a quit hook unhooks something.
    ++dispatchDepth_;
    const std::size_t count = hooks_[kQuitSlot].size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *hooks_[kQuitSlot][i];
        if (!e.removed && e.frame) e.frame();
    }
    --dispatchDepth_;
    // Comes after the quit hooks, which can still find the main routines in place.
    if (desc_.tickMainRoutines) RoutineRunner::Main().StopAll();
}

void AppLoop::NotifyFocus(bool focused) {
    // Hooks hear only changes, so repeating the current state calls nothing. The new state is
    // stored before they run, so a nested call with the same value also stops here.
    if (focused == focused_) return;
    focused_ = focused;
    ++dispatchDepth_;
    const std::size_t count = hooks_[kFocusSlot].size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *hooks_[kFocusSlot][i];
        if (!e.removed && e.focus) e.focus(focused);
    }
    --dispatchDepth_;
    Compact();
}

}  // namespace eng
