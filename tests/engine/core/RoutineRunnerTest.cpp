// Routines ticked by hand with fixed steps: wait timing, stopping, owners, nesting, exceptions.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RoutineRunner.h"

namespace {

using eng::NextFrame;
using eng::Routine;
using eng::RoutineHandle;
using eng::RoutineRunner;
using eng::WaitSeconds;
using eng::WaitUnscaledSeconds;
using eng::WaitUntil;

// Sets a flag when destroyed, so a test sees that a stopped routine's frame was torn down.
struct DestroyFlag {
    bool* flag;
    // Locals that live across a wait are kept in the coroutine frame, so this runs when a
    // suspended frame is destroyed as well as when the routine finishes.
    ~DestroyFlag() { *flag = true; }
};

enum class WaitKind { Scaled, Unscaled, Next };

// Stores the number of the frame in which the wait ended. The caller presets -1, which stays if
// the routine never resumes. Next ignores `seconds`.
Routine WaitOnce(WaitKind kind, double seconds, const RoutineRunner* runner,
                 std::int64_t* resumedAt) {
    switch (kind) {
        case WaitKind::Scaled:
            co_await WaitSeconds(seconds);
            break;
        case WaitKind::Unscaled:
            co_await WaitUnscaledSeconds(seconds);
            break;
        case WaitKind::Next:
            co_await NextFrame{};
            break;
    }
    *resumedAt = runner->Frame();
}

struct TimingCase {
    const char* label;
    WaitKind kind;
    double seconds;
    // Unscaled step of one tick; the scaled step passed beside it is this times timeScale.
    float delta;
    float timeScale;
    // The first Tick is frame 1; frame 0 is the time before it, when Start runs.
    std::int64_t expectedFrame;
};

class RoutineTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(RoutineTiming, ResumesInTheFrameItsWaitEnds) {
    const TimingCase& c = GetParam();
    RoutineRunner runner;
    std::int64_t resumedAt = -1;
    runner.Start(WaitOnce(c.kind, c.seconds, &runner, &resumedAt), c.label);
    // The limit of 200 ends the loop for a wait that never finishes; resumedAt is then still -1
    // and the comparison fails.
    for (int frame = 1; frame <= 200 && resumedAt < 0; ++frame) {
        runner.Tick(c.delta * c.timeScale, c.delta);
    }
    EXPECT_EQ(resumedAt, c.expectedFrame);
    // A finished routine leaves the runner in the same tick.
    EXPECT_EQ(runner.Count(), 0u);
}

// A wait ends in the first frame whose summed steps reach it: 0.25 s at 0.1 takes 3 frames, and
// 0.3 s at half speed takes 0.3 / 0.05 = 6. The float 0.02f lies a little below 0.02, so fifty
// steps make about 0.99999998, yet frame 50 is expected: the runner has to tolerate rounding.
// Zero, negative and NaN waits still give up one frame, so a loop around such a wait cannot spin
// within a tick.
INSTANTIATE_TEST_SUITE_P(
    Waits, RoutineTiming,
    ::testing::Values(
        TimingCase{"scaled_0_3s_at_0_1", WaitKind::Scaled, 0.3, 0.1f, 1.0f, 3},
        TimingCase{"scaled_1s_at_0_02", WaitKind::Scaled, 1.0, 0.02f, 1.0f, 50},
        TimingCase{"scaled_half_speed", WaitKind::Scaled, 0.3, 0.1f, 0.5f, 6},
        TimingCase{"scaled_zero_waits_a_frame", WaitKind::Scaled, 0.0, 0.1f, 1.0f, 1},
        TimingCase{"scaled_between_frames", WaitKind::Scaled, 0.25, 0.1f, 1.0f, 3},
        TimingCase{"unscaled_ignores_pause", WaitKind::Unscaled, 0.3, 0.1f, 0.0f, 3},
        TimingCase{"unscaled_ignores_speed", WaitKind::Unscaled, 0.2, 0.02f, 4.0f, 10},
        TimingCase{"next_frame", WaitKind::Next, 0.0, 0.1f, 1.0f, 1},
        TimingCase{"negative_waits_a_frame", WaitKind::Scaled, -5.0, 0.1f, 1.0f, 1},
        TimingCase{"nan_waits_a_frame", WaitKind::Unscaled, std::nan(""), 0.1f, 1.0f, 1}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(RoutineRunner, PausedScaledWaitNeverEnds) {
    RoutineRunner runner;
    std::int64_t resumedAt = -1;
    runner.Start(WaitOnce(WaitKind::Scaled, 0.1, &runner, &resumedAt));
    // Ten unscaled seconds pass while scaled time stands still.
    for (int i = 0; i < 100; ++i) runner.Tick(0.0f, 0.1f);
    EXPECT_EQ(resumedAt, -1);
    EXPECT_EQ(runner.Count(), 1u);
}

// The length of the log shows how far the routine came, and `destroyed` that its frame is gone,
// whether it finished or was stopped.
Routine Steps(std::vector<std::string>* log, bool* destroyed) {
    DestroyFlag guard{destroyed};
    log->push_back("start");
    co_await NextFrame{};
    log->push_back("frame1");
    co_await WaitSeconds(0.5);
    log->push_back("after wait");
}

TEST(RoutineRunner, StartRunsToTheFirstWaitAtOnce) {
    RoutineRunner runner;
    std::vector<std::string> log;
    bool destroyed = false;
    const RoutineHandle h = runner.Start(Steps(&log, &destroyed), "steps");
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    EXPECT_TRUE(runner.IsRunning(h));
    runner.Tick(0.1f, 0.1f);
    EXPECT_EQ(log.back(), "frame1");
    // The 0.5 s wait begins during the first tick, so it takes five more ticks of 0.1.
    for (int i = 0; i < 5; ++i) runner.Tick(0.1f, 0.1f);
    EXPECT_EQ(log.back(), "after wait");
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(runner.IsRunning(h));
    // A handle may outlive its routine: Stop then finds nothing and returns false.
    EXPECT_FALSE(runner.Stop(h));
}

TEST(RoutineRunner, StopByHandleDestroysOnlyThatFrame) {
    RoutineRunner runner;
    std::vector<std::string> logA, logB;
    bool destroyedA = false, destroyedB = false;
    const RoutineHandle a = runner.Start(Steps(&logA, &destroyedA), "a");
    const RoutineHandle b = runner.Start(Steps(&logB, &destroyedB), "b");
    EXPECT_TRUE(runner.Stop(a));
    EXPECT_TRUE(destroyedA);
    EXPECT_FALSE(destroyedB);
    EXPECT_FALSE(runner.IsRunning(a));
    runner.Tick(0.1f, 0.1f);
    // Still only "start": the tick moved b on but no longer reached a.
    EXPECT_EQ(logA.size(), 1u);
    EXPECT_EQ(logB.back(), "frame1");
    EXPECT_TRUE(runner.IsRunning(b));
}

TEST(RoutineRunner, StopByNameStopsEveryRoutineOfThatName) {
    RoutineRunner runner;
    std::vector<std::string> l1, l2, l3;
    bool d1 = false, d2 = false, d3 = false;
    runner.Start(Steps(&l1, &d1), "fly");
    runner.Start(Steps(&l2, &d2), "fly");
    // A longer name with the same beginning, so a prefix match would stop three routines instead
    // of two.
    runner.Start(Steps(&l3, &d3), "flyer");
    EXPECT_EQ(runner.Stop("fly"), 2u);
    EXPECT_TRUE(d1 && d2);
    EXPECT_FALSE(d3);
    EXPECT_EQ(runner.Count(), 1u);
    EXPECT_EQ(runner.Stop("fly"), 0u);
}

TEST(RoutineRunner, DestroyingTheRunnerDestroysItsFrames) {
    std::vector<std::string> log;
    bool destroyed = false;
    {
        // The inner scope ends the runner while the flag and log its routine points to are still
        // alive.
        RoutineRunner runner;
        runner.Start(Steps(&log, &destroyed));
    }
    EXPECT_TRUE(destroyed);
}

TEST(RoutineRunner, OwnerDestroyedEndsItsRoutinesBeforeTheyResume) {
    RoutineRunner runner;
    std::vector<std::string> logOwned, logFree;
    bool destroyedOwned = false, destroyedFree = false;
    // Held by pointer so that the owner can be destroyed while the runner lives on.
    auto owner = std::make_unique<eng::RoutineOwner>();
    runner.Start(Steps(&logOwned, &destroyedOwned), "owned", owner->Lifetime());
    runner.Start(Steps(&logFree, &destroyedFree), "free");
    owner.reset();
    runner.Tick(0.1f, 0.1f);
    EXPECT_TRUE(destroyedOwned);
    // The wait was due in this very tick, so the owner has to be checked before the routine is
    // resumed; otherwise "frame1" would be here as well.
    EXPECT_EQ(logOwned.size(), 1u);
    EXPECT_EQ(logFree.back(), "frame1");
    EXPECT_EQ(runner.Count(), 1u);
}

TEST(RoutineRunner, StopOwnedByEndsOnlyThatOwnersRoutines) {
    RoutineRunner runner;
    eng::RoutineOwner a, b;
    std::vector<std::string> l1, l2, l3;
    bool d1 = false, d2 = false, d3 = false;
    runner.Start(Steps(&l1, &d1), "", a.Lifetime());
    runner.Start(Steps(&l2, &d2), "", b.Lifetime());
    runner.Start(Steps(&l3, &d3), "", a.Lifetime());
    EXPECT_EQ(runner.StopOwnedBy(a.Lifetime()), 2u);
    EXPECT_TRUE(d1 && d3);
    EXPECT_FALSE(d2);
    // A copied owner has its own lifetime.
    eng::RoutineOwner copy = b;
    // The routine of b is still running, so a result of 0 shows that the copy does not share b's
    // lifetime.
    EXPECT_EQ(runner.StopOwnedBy(copy.Lifetime()), 0u);
}

// The scene's objects share a token with an `alive` flag that drops when they are deleted.
struct SceneLikeToken {
    bool alive = true;
};

TEST(RoutineRunner, OwnerCanBeAnyTokenWithAnAliveFlag) {
    RoutineRunner runner;
    auto token = std::make_shared<SceneLikeToken>();
    std::vector<std::string> log;
    bool destroyed = false;
    runner.Start(Steps(&log, &destroyed), "component", token);
    runner.Tick(0.1f, 0.1f);
    EXPECT_EQ(log.back(), "frame1");
    // The test keeps its shared pointer, so the flag alone has to end the routine, not the token's
    // expiry.
    token->alive = false;
    runner.Tick(0.1f, 0.1f);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(log.size(), 2u);
}

Routine Child(std::vector<std::string>* log, double wait) {
    log->push_back("child start");
    co_await WaitSeconds(wait);
    log->push_back("child end");
}

Routine Parent(std::vector<std::string>* log, const RoutineRunner* runner, std::int64_t* endFrame) {
    log->push_back("parent start");
    co_await Child(log, 0.2);
    log->push_back("between");
    // A child with a zero wait still costs one frame, as it does for a routine started directly.
    co_await Child(log, 0.0);
    *endFrame = runner->Frame();
    log->push_back("parent end");
}

// The first child's 0.2 s end in tick 2. In that same tick the parent goes on and runs the second
// child to its wait, so no frame is lost between them. Tick 3 ends the second child and the parent
// with it, which gives endFrame 3.
TEST(RoutineRunner, NestedRoutinesRunInOrderAndTheParentWaitsForEach) {
    RoutineRunner runner;
    std::vector<std::string> log;
    std::int64_t endFrame = -1;
    runner.Start(Parent(&log, &runner, &endFrame), "parent");
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    runner.Tick(0.1f, 0.1f);
    EXPECT_EQ(log.size(), 2u);
    runner.Tick(0.1f, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end", "between",
                                             "child start"}));
    runner.Tick(0.1f, 0.1f);
    EXPECT_EQ(log.back(), "parent end");
    EXPECT_EQ(endFrame, 3);
}

TEST(RoutineRunner, StoppingAParentDestroysTheChildItAwaits) {
    RoutineRunner runner;
    bool childDestroyed = false;
    // The flag comes in as a parameter because parameters are copied into the coroutine frame,
    // while captures would stay in the lambda object.
    auto child = [](bool* flag) -> Routine {
        DestroyFlag guard{flag};
        co_await WaitSeconds(10);
    };
    // Routine is handed over by move, so the suspended parent holds the child and takes it along
    // when its own frame is destroyed.
    auto parent = [](Routine inner) -> Routine { co_await std::move(inner); };
    const RoutineHandle h = runner.Start(parent(child(&childDestroyed)), "p");
    runner.Tick(0.1f, 0.1f);
    EXPECT_FALSE(childDestroyed);
    runner.Stop(h);
    EXPECT_TRUE(childDestroyed);
}

// Throws only after a wait, so the exception surfaces inside Tick and not inside Start.
Routine Thrower(double after) {
    co_await WaitSeconds(after);
    throw std::runtime_error("boom");
}

// Never returns, so it ends only from outside. The count is one from Start plus one for each tick
// it was resumed in.
Routine Counter(int* count) {
    for (;;) {
        ++*count;
        co_await NextFrame{};
    }
}

TEST(RoutineRunner, ExceptionEndsOnlyTheThrowingRoutineAndIsLoggedWithItsName) {
    eng::LogCapture capture;
    RoutineRunner runner;
    int count = 0;
    const RoutineHandle counter = runner.Start(Counter(&count), "counter");
    const RoutineHandle thrower = runner.Start(Thrower(0.1), "StarFlyEffect");
    runner.Tick(0.1f, 0.1f);
    EXPECT_FALSE(runner.IsRunning(thrower));
    EXPECT_TRUE(runner.IsRunning(counter));
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "\"StarFlyEffect\""));
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "boom"));
    runner.Tick(0.1f, 0.1f);
    // One from Start and one from each of the two ticks: the other routine's exception cost this
    // one no frame.
    EXPECT_EQ(count, 3);
}

TEST(RoutineRunner, ExceptionBeforeTheFirstWaitIsContainedInStart) {
    eng::LogCapture capture;
    RoutineRunner runner;
    auto early = []() -> Routine {
        throw std::logic_error("early");
        // Never reached, but it makes the lambda a coroutine. Without it the throw would leave the
        // call to early() itself, before Start is entered.
        co_return;
    };
    const RoutineHandle h = runner.Start(early(), "early");
    // Start returns a handle even though the routine has already ended; it simply names nothing
    // that runs.
    EXPECT_FALSE(runner.IsRunning(h));
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "early"));
}

Routine CatchChild(std::string* caught) {
    try {
        co_await Thrower(0.1);
    } catch (const std::exception& e) {
        *caught = e.what();
    }
    // C++ allows no co_await inside a catch handler, so the wait follows the block. It shows that
    // the routine carries on normally after catching.
    co_await NextFrame{};
    *caught += " handled";
}

TEST(RoutineRunner, ChildExceptionReachesTheAwaitingRoutine) {
    eng::LogCapture capture;
    RoutineRunner runner;
    std::string caught;
    runner.Start(CatchChild(&caught), "catcher");
    runner.Tick(0.1f, 0.1f);
    EXPECT_EQ(caught, "boom");
    runner.Tick(0.1f, 0.1f);
    EXPECT_EQ(caught, "boom handled");
    // An exception caught by the awaiting routine is not logged as an error.
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 0u);
}

Routine StopsItself(RoutineRunner* runner, RoutineHandle* self, bool* after, bool* destroyed) {
    DestroyFlag guard{destroyed};
    // Start runs the routine up to here before it returns, so *self is assigned only after this
    // wait has begun.
    co_await NextFrame{};
    // The frame is executing and cannot be destroyed under its own feet. The stop takes effect at
    // the next co_await, still within the same tick.
    runner->Stop(*self);
    co_await NextFrame{};
    *after = true;
}

TEST(RoutineRunner, ARoutineThatStopsItselfEndsAtItsNextWait) {
    RoutineRunner runner;
    RoutineHandle self;
    bool after = false, destroyed = false;
    self = runner.Start(StopsItself(&runner, &self, &after, &destroyed), "self");
    runner.Tick(0.1f, 0.1f);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(runner.IsRunning(self));
    runner.Tick(0.1f, 0.1f);
    EXPECT_FALSE(after);
}

Routine WaitsFor(RoutineHandle other, const RoutineRunner* runner, std::int64_t* at) {
    co_await other;
    *at = runner->Frame();
}

TEST(RoutineRunner, AwaitingAHandleWaitsUntilThatRoutineEndsOrIsStopped) {
    RoutineRunner runner;
    std::int64_t unused = -1, doneAt = -1, stoppedAt = -1, finishedAt = -1;
    // Started before its waiter, so it also ends before the waiter's turn in the pass, and both
    // finish in frame 3.
    const RoutineHandle slow = runner.Start(WaitOnce(WaitKind::Scaled, 0.3, &runner, &unused));
    runner.Start(WaitsFor(slow, &runner, &doneAt));
    const RoutineHandle forever = runner.Start(Thrower(100.0));
    runner.Start(WaitsFor(forever, &runner, &stoppedAt));
    // An empty handle names no routine, so the wait is over at once, inside Start and before the
    // first tick.
    runner.Start(WaitsFor(RoutineHandle{}, &runner, &finishedAt));
    EXPECT_EQ(finishedAt, 0);
    runner.Tick(0.1f, 0.1f);
    // Stopped between ticks 1 and 2, so its waiter goes on in frame 2. Being stopped counts as
    // ended, just like finishing.
    runner.Stop(forever);
    runner.Tick(0.1f, 0.1f);
    EXPECT_EQ(stoppedAt, 2);
    runner.Tick(0.1f, 0.1f);
    EXPECT_EQ(doneAt, 3);  // the awaited routine ended earlier in the same pass
}

Routine UntilFlag(const bool* flag, int* checksAfter) {
    co_await WaitUntil([flag] { return *flag; });
    ++*checksAfter;
}

TEST(RoutineRunner, WaitUntilGoesOnAtOnceOrInTheFirstFrameItHolds) {
    RoutineRunner runner;
    bool yes = true, later = false;
    int a = 0, b = 0;
    runner.Start(UntilFlag(&yes, &a));
    // The condition is tested at the co_await itself, so one that already holds costs no frame.
    EXPECT_EQ(a, 1);
    runner.Start(UntilFlag(&later, &b));
    runner.Tick(0.1f, 0.1f);
    EXPECT_EQ(b, 0);
    later = true;
    runner.Tick(0.1f, 0.1f);
    EXPECT_EQ(b, 1);
}

TEST(RoutineRunner, ThrowingWaitConditionEndsThatRoutine) {
    eng::LogCapture capture;
    RoutineRunner runner;
    auto r = []() -> Routine {
        int calls = 0;
        co_await WaitUntil([&calls]() -> bool {
            // The first call happens inside Start and returns false. The second comes from Tick,
            // so the exception is raised while the runner tests the condition, and is treated as
            // if the routine had thrown it.
            if (++calls > 1) throw std::runtime_error("bad condition");
            return false;
        });
    };
    const RoutineHandle h = runner.Start(r(), "cond");
    runner.Tick(0.1f, 0.1f);
    EXPECT_FALSE(runner.IsRunning(h));
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "bad condition"));
}

Routine Spawner(RoutineRunner* runner, std::vector<std::string>* log, bool* d) {
    co_await NextFrame{};
    // Adds a routine while the runner is in the middle of its pass over the running ones.
    runner->Start(Steps(log, d), "spawned");
}

TEST(RoutineRunner, RoutineStartedDuringAPassFirstResumesNextFrame) {
    RoutineRunner runner;
    std::vector<std::string> log;
    bool destroyed = false;
    runner.Start(Spawner(&runner, &log, &destroyed));
    runner.Tick(0.1f, 0.1f);
    // The new routine ran to its first wait during the pass but was not resumed by that same pass,
    // although it waits only for the next frame.
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    runner.Tick(0.1f, 0.1f);
    EXPECT_EQ(log.back(), "frame1");
}

}  // namespace
