// RangeWithMax: the inclusive integer range, also at the top of the int range.
#include "game/util/ToolMgr.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/core/Random.h"

namespace {

// Sets of drawn values are compared with the whole expected range, so a missing end fails as
// surely as a value outside it. The delay tests then feed ticks by hand, scaled time first and
// unscaled second, so no real waiting is involved. A delay does nothing until a runner has started
// it and leaves the runner after its call.
TEST(ToolMgrTest, RangeWithMaxIncludesMax) {
    struct Case {
        int min, max;
        std::set<int> values;
    };
    // At INT_MAX a plain max + 1 would overflow. The reversed pair 5, 4 gives its min, 5.
    const Case cases[] = {
        {1, 3, {1, 2, 3}},
        {0, 0, {0}},
        {-1, 1, {-1, 0, 1}},
        {INT_MAX - 1, INT_MAX, {INT_MAX - 1, INT_MAX}},
        {5, 4, {5}},
    };
    eng::Random::Seed(17);
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) seen.insert(ToolMgr::RangeWithMax(c.min, c.max));
        EXPECT_EQ(seen, c.values) << c.min << ".." << c.max;
    }
}

TEST(ToolMgrTest, WholeDegreeAngleCoversZeroTo360) {
    eng::Random::Seed(23);
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) seen.insert(ToolMgr::RangeWithMax(0, 360));
    // 361 distinct values with ends 0 and 360 leave no room for a gap.
    EXPECT_EQ(seen.size(), 361u);
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 360);
}

}  // namespace

namespace {

TEST(ToolMgrDelayTest, CallsOnceAfterTheDelayOfGameTime) {
    eng::RoutineRunner runner;
    int calls = 0;
    runner.Start(ToolMgr::CoDelayCallBack([&] { ++calls; }, 0.5f));
    runner.Tick(0.2f, 0.2f);
    EXPECT_EQ(calls, 0);
    runner.Tick(0.0f, 1.0f);  // paused game: unscaled time does not count
    EXPECT_EQ(calls, 0);
    // Scaled time is now 0.2 + 0 + 0.35 = 0.55, past the 0.5 delay.
    runner.Tick(0.35f, 0.35f);
    EXPECT_EQ(calls, 1);
    runner.Tick(1.0f, 1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(runner.Count(), 0u);
}

TEST(ToolMgrDelayTest, NoCallIsFineAndNothingRunsUntilStarted) {
    eng::RoutineRunner runner;
    int calls = 0;
    {
        auto unstarted = ToolMgr::CoDelayCallBack([&] { ++calls; }, 0.0f);
        runner.Tick(1.0f, 1.0f);
    }
    EXPECT_EQ(calls, 0);
    runner.Start(ToolMgr::CoDelayCallBack(nullptr, 0.1f));
    runner.Tick(0.2f, 0.2f);
    EXPECT_EQ(runner.Count(), 0u);
}

TEST(ToolMgrDelayTest, DelayCallBackRunsOnTheSharedRunnerAndRespectsItsOwner) {
    eng::RoutineRunner& runner = eng::RoutineRunner::Main();
    int kept = 0, dropped = 0;
    const auto handle = ToolMgr::DelayCallBack([&] { ++kept; }, 0.1f);
    {
        eng::RoutineOwner owner;
        // The owner dies at the closing brace, before any tick, so this call is dropped while the
        // ownerless one survives.
        ToolMgr::DelayCallBack([&] { ++dropped; }, 0.1f, owner.Lifetime());
    }
    EXPECT_TRUE(runner.IsRunning(handle));
    runner.Tick(0.2f, 0.2f);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(dropped, 0);
}

}  // namespace
