// The frame's phase order, hook management, the fixed physics step, the frame clock, quit and
// focus notifications, and routines driven by the loop; all headless with fixed deltas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AppLoop.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/Time.h"

namespace {

using eng::AppLoop;
using eng::FramePhase;

// The hooks are added out of phase order, so the result can only come from the phases. Within
// Update, order -1 puts "update a" ahead of the two with the default order, which keep their order
// of arrival. EndOfFrame comes before Render, hence "flush" before "render". The 0.02 s frame is
// one fixed step long, so "physics" appears once.
TEST(AppLoop, PhasesRunInFrameOrderAndHooksByOrderThenArrival) {
    AppLoop loop;
    std::vector<std::string> seen;
    // The returned closure holds its own copy of the text, since the argument is gone by the time
    // the hook runs.
    auto note = [&seen](std::string s) { return [&seen, s] { seen.push_back(s); }; };
    loop.Hook(FramePhase::Render, "render", note("render"));
    loop.Hook(FramePhase::EndOfFrame, "flush", note("flush"));
    loop.Hook(FramePhase::LateUpdate, "late", note("late"));
    loop.HookFixed("physics", [&seen](float) { seen.push_back("physics"); });
    loop.Hook(FramePhase::Tweens, "tweens", note("tweens"));
    loop.Hook(FramePhase::Update, "update b", note("update b"));
    loop.Hook(FramePhase::Update, "update a", note("update a"), -1);
    loop.Hook(FramePhase::Update, "update c", note("update c"));
    loop.Hook(FramePhase::Events, "events", note("events"));
    loop.Hook(FramePhase::Input, "input", note("input"));
    loop.RunFrame(0.02f);
    EXPECT_EQ(seen, (std::vector<std::string>{"input", "events", "update a", "update b", "update c",
                                              "tweens", "physics", "late", "flush", "render"}));
    // The loop adds this hook itself; the test did not.
    EXPECT_EQ(loop.HookNames(FramePhase::Routines), std::vector<std::string>{"routines"});
}

TEST(AppLoop, TheHookTimerHearsEveryHookWithItsPhaseUntilAHookTakesItAway) {
    AppLoop loop;
    std::vector<std::string> timed;
    const auto timer = [&timed](FramePhase phase, std::string_view name, double ms) {
        EXPECT_GE(ms, 0.0);
        timed.push_back(std::string(eng::ToString(phase)) + " " + std::string(name));
    };
    loop.Hook(FramePhase::Update, "update", [] {});
    loop.HookFixed("physics", [](float) {});
    // Removes the timer in each frame, the first one included, so the timer has to be set after
    // that frame for the second to be timed.
    loop.Hook(FramePhase::Render, "render", [&] { loop.SetHookTimer(nullptr); });
    loop.RunFrame(0.02f);  // no timer: nothing heard
    EXPECT_TRUE(timed.empty());
    loop.SetHookTimer(timer);
    loop.RunFrame(0.02f);
    // The render hook removed the timer while it ran: it is not reported, and the next frame is
    // not timed at all.
    EXPECT_EQ(timed, (std::vector<std::string>{"Update update", "Routines routines", "Physics physics"}));
    loop.RunFrame(0.02f);
    // Still the three entries of the second frame.
    EXPECT_EQ(timed.size(), 3u);
}

// In frame 1 "first" removes "second" before its turn and adds a hook with an earlier order.
// Neither runs in that frame, so the removal acts at once while the addition waits for the next
// frame.
TEST(AppLoop, HooksAddedOrRemovedMidFrameTakeEffectSafely) {
    AppLoop loop;
    std::vector<std::string> seen;
    AppLoop::HookId second = 0;
    loop.Hook(FramePhase::Update, "first", [&] {
        seen.push_back("first");
        // Zero marks that there is nothing to remove. The test resets second before frame 2, so
        // the same hook is not removed twice.
        if (second) loop.Unhook(second);
        loop.Hook(
            FramePhase::Update, "added", [&] { seen.push_back("added"); }, -5);
    });
    second = loop.Hook(FramePhase::Update, "second", [&] { seen.push_back("second"); });
    loop.RunFrame(0.02f);
    EXPECT_EQ(seen, std::vector<std::string>{"first"});
    seen.clear();
    second = 0;
    loop.RunFrame(0.02f);
    // The hook added in frame 1 runs in frame 2, sorted by its order before "first".
    EXPECT_EQ(seen.front(), "added");
    // Frame 2 adds another "added" hook, which again has to wait a frame.
    EXPECT_EQ(seen[1], "first");
}

// A run of frames with the same delta at one time scale; expectedSteps is the total over the whole
// run, not per frame.
struct FixedCase {
    const char* label;
    float delta;
    float timeScale;
    int frames;
    int expectedSteps;
};

class AppLoopFixedStep : public ::testing::TestWithParam<FixedCase> {};

TEST_P(AppLoopFixedStep, RunsWholeSubStepsOfScaledTime) {
    const FixedCase& c = GetParam();
    AppLoop loop;
    // The scale is global state in Time and not a member of the loop, so it is set separately for
    // each case.
    eng::Time::SetTimeScale(c.timeScale);
    int steps = 0;
    float lastStep = 0.0f;
    loop.HookFixed("count", [&](float step) {
        ++steps;
        lastStep = step;
    });
    loop.RunFrames(c.frames, c.delta);
    EXPECT_EQ(steps, c.expectedSteps);
    // The paused case takes no step and leaves lastStep at 0, so the step size is checked only if
    // the hook ran.
    if (steps > 0) {
        // Time scale changes how many steps run, not how long a step is.
        EXPECT_FLOAT_EQ(lastStep, 0.02f);
    }
}

// The totals follow from scaled time: 60 frames of 1/60 s make 1 s, or 50 steps of 0.02 s. The
// first of those frames is shorter than a step, so this works only if the remainder is carried
// over. At double speed a 0.02 s frame counts as 0.04 s, two steps, so 10 frames give 20.
INSTANTIATE_TEST_SUITE_P(
    Steps, AppLoopFixedStep,
    ::testing::Values(FixedCase{"one_per_frame", 0.02f, 1.0f, 50, 50},
                      FixedCase{"sixty_hz_carries_remainder", 1.0f / 60.0f, 1.0f, 60, 50},
                      FixedCase{"thirty_hz", 1.0f / 30.0f, 1.0f, 30, 50},
                      FixedCase{"paused", 0.02f, 0.0f, 50, 0},
                      FixedCase{"double_speed", 0.02f, 2.0f, 10, 20},
                      // A 2 s stall is clamped to 0.1 s of scaled time: five sub-steps, not 100.
                      FixedCase{"stall_is_clamped", 2.0f, 1.0f, 1, 5}),
    [](const auto& info) { return std::string(info.param.label); });

// A 0.1 s frame holds five steps of 0.02 s, but the budget allows two. The other three are
// dropped: less than one step is carried, and the next 0.02 s frame runs one step instead of
// catching up. That makes 2 + 1 = 3 in total.
TEST(AppLoop, SubStepsBeyondTheBudgetAreDroppedNotOwed) {
    AppLoop loop(eng::AppLoopDesc{.fixedStep = 0.02f, .maxFixedSteps = 2, .maxDeltaTime = 0.1f});
    int steps = 0;
    loop.HookFixed("count", [&](float) { ++steps; });
    loop.RunFrame(0.1f);
    EXPECT_EQ(loop.FixedStepsLastFrame(), 2);
    EXPECT_LT(loop.FixedTimeCarried(), 0.02);
    loop.RunFrame(0.02f);
    EXPECT_EQ(loop.FixedStepsLastFrame(), 1);
    EXPECT_EQ(steps, 3);
}

// The delta is clamped first and scaled afterwards: 1.0 s becomes 0.1 s and then 0.05 s at half
// speed. Scaling first would give 0.5 s, clamped to 0.1 s. Unscaled time keeps the full second.
TEST(AppLoop, FrameClockClampsScaledTimeButNotUnscaledTime) {
    AppLoop loop;
    eng::Time::SetTimeScale(0.5f);
    loop.RunFrame(0.04f);
    EXPECT_FLOAT_EQ(eng::Time::DeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(eng::Time::UnscaledDeltaTime(), 0.04f);
    loop.RunFrame(1.0f);
    EXPECT_FLOAT_EQ(eng::Time::DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(eng::Time::UnscaledDeltaTime(), 1.0f);
    // A negative delta counts as zero, so time does not run backwards, but the frame is still
    // counted.
    loop.RunFrame(-3.0f);
    EXPECT_EQ(eng::Time::DeltaTime(), 0.0f);
    EXPECT_EQ(eng::Time::FrameCount(), 3);
    // Scaled time adds up to 0.02 + 0.05 + 0, unscaled time to 0.04 + 1.0 + 0.
    EXPECT_NEAR(eng::Time::TimeSinceStart(), 0.07, 1e-6);
    EXPECT_NEAR(eng::Time::UnscaledTimeSinceStart(), 1.04, 1e-6);
    // A negative scale is clamped to 0, which pauses instead of reversing.
    eng::Time::SetTimeScale(-2.0f);
    EXPECT_EQ(eng::Time::TimeScale(), 0.0f);
}

// The result tells whether the condition was met. The first call stops at frame 7 of at most 100;
// the second uses up its 5 frames, which brings the count to 12.
TEST(AppLoop, RunUntilStopsWhenTheConditionHoldsOrFramesRunOut) {
    AppLoop loop;
    int frames = 0;
    loop.Hook(FramePhase::Update, "count", [&] { ++frames; });
    EXPECT_TRUE(loop.RunUntil([&] { return frames == 7; }, 0.02f, 100));
    EXPECT_EQ(frames, 7);
    EXPECT_FALSE(loop.RunUntil([] { return false; }, 0.02f, 5));
    EXPECT_EQ(frames, 12);
}

TEST(AppLoop, QuitHooksRunOnceAtTheEndOfTheFrameThatAskedForIt) {
    AppLoop loop;
    std::vector<std::string> seen;
    loop.OnQuit([&] { seen.push_back("quit"); });
    loop.Hook(FramePhase::Update, "asks", [&] {
        // Asked for during Update of frame 3, so the later phases of that frame still have to run.
        if (eng::Time::FrameCount() == 3) loop.RequestQuit();
    });
    loop.Hook(FramePhase::Render, "render", [&] { seen.push_back("render"); });
    // Returns the frames actually run, 3 of the 10 asked for.
    EXPECT_EQ(loop.RunFrames(10, 0.02f), 3);
    EXPECT_EQ(seen.back(), "quit");
    // Three renders and one quit: the render of frame 3 came before the quit hook.
    EXPECT_EQ(seen.size(), 4u);
    // After quitting, neither Shutdown nor another RunFrame may call the quit hook again, and the
    // render hook stays silent too.
    loop.Shutdown();
    loop.RunFrame(0.02f);
    EXPECT_EQ(seen.size(), 4u);
}

TEST(AppLoop, RunEndsWithTheFrameThatAskedToQuitWithoutWaitingOutItsBudget) {
    // One frame every 1,000 s: waiting out the budget would hang the test well past its timeout.
    eng::AppLoopDesc desc;
    desc.targetFrameRate = 0.001f;
    AppLoop loop(desc);
    int frames = 0, quits = 0;
    loop.OnQuit([&] { ++quits; });
    loop.Hook(FramePhase::Update, "asks", [&] {
        // Asks in the first frame alone, so a loop that missed the request would keep running
        // instead of being asked again.
        if (++frames == 1) loop.RequestQuit();
    });
    loop.Run();
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(quits, 1);
}

// The loop starts out focused, so the first NotifyFocus(true) is no change and goes unheard. The
// repeated false is dropped for the same reason.
TEST(AppLoop, FocusHooksHearOnlyChanges) {
    AppLoop loop;
    std::vector<bool> heard;
    const auto id = loop.OnFocusChanged([&](bool f) { heard.push_back(f); });
    loop.NotifyFocus(true);
    loop.NotifyFocus(false);
    loop.NotifyFocus(false);
    loop.NotifyFocus(true);
    // Focus hooks are removed by the same Unhook as phase hooks. The last change is then not
    // heard, but the loop still records it, as IsFocused shows.
    loop.Unhook(id);
    loop.NotifyFocus(false);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_FALSE(loop.IsFocused());
}

// Notes the frame in which each wait ends. The vector is passed by pointer and must outlive the
// routine, which writes to it across several frames.
eng::Routine WaitFromUpdate(std::vector<std::int64_t>* frames) {
    co_await eng::NextFrame{};
    frames->push_back(eng::Time::FrameCount());
    co_await eng::WaitSeconds(0.1);
    frames->push_back(eng::Time::FrameCount());
}

TEST(AppLoop, RoutineStartedInUpdateCountsItsWaitsFromThatFrame) {
    AppLoop loop;
    // The main runner is shared by the whole process, so routines left by another test are cleared
    // first.
    eng::RoutineRunner::Main().StopAll();
    std::vector<std::int64_t> frames;
    loop.Hook(FramePhase::Update, "starter", [&] {
        // Update comes before the Routines phase of the same frame. NextFrame must not be
        // satisfied by that phase of frame 2, or the first entry would be 2 instead of 3.
        if (eng::Time::FrameCount() == 2) eng::RoutineRunner::Main().Start(WaitFromUpdate(&frames));
    });
    loop.RunFrames(20, 0.02f);
    // Next frame after frame 2 is frame 3; 0.1 s at 0.02 s frames later is frame 8.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{3, 8}));
}

TEST(AppLoop, ShutdownStopsTheMainRoutines) {
    AppLoop loop;
    bool ended = false;
    // The flag is a parameter and not a capture: a coroutine copies its parameters into its own
    // frame, while captures stay in the lambda object.
    auto forever = [](bool* flag) -> eng::Routine {
        // The loop below has no exit, so this destructor runs only when the suspended coroutine is
        // destroyed. That is how the test sees the routine being stopped.
        struct Flag {
            bool* f;
            ~Flag() { *f = true; }
        } guard{flag};
        for (;;) co_await eng::NextFrame{};
    };
    eng::RoutineRunner::Main().Start(forever(&ended), "forever");
    loop.RunFrames(3, 0.02f);
    loop.RequestQuit();
    // The request takes effect at the end of this frame, and the shutdown that follows must
    // destroy the routine without an explicit Shutdown call.
    loop.RunFrame(0.02f);
    EXPECT_TRUE(ended);
}

}  // namespace
