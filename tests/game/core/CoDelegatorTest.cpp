// CoDelegator: routines across frames on the shared runner, stopped by handle, by name, with their
// owner, and with the delegator itself.
#include "game/core/CoDelegator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/RoutineRunner.h"
#include "engine/scene/Scene.h"

namespace {

// Counts before it waits, so the counter reads 1 right after the start and 1 + n after n ticks.
// The loop has no end of its own; the routine stops only from outside, and the counter must live
// as long as it can still be resumed.
eng::Routine CountFrames(int* counter) {
    for (;;) {
        ++*counter;
        co_await eng::NextFrame{};
    }
}

class CoDelegatorTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Scene::SetActive(&scene); }
    // The main runner is shared by the whole process. A routine left in it would be resumed by a
    // later test and write through a pointer to a local that no longer exists, so everything is
    // stopped before the scene goes.
    void TearDown() override {
        eng::RoutineRunner::Main().StopAll();
        scene.Clear();
        eng::Scene::SetActive(nullptr);
    }
    static void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) eng::RoutineRunner::Main().Tick(0.02f, 0.02f);
    }
    eng::Scene scene;
};

// Routine b is never stopped, so it counts 1 at the start plus 2 + 2 ticks, which makes 5, while a
// stays at 3.
TEST_F(CoDelegatorTest, StartRunsAtOnceAndStopByHandleEndsOnlyThatOne) {
    int a = 0, b = 0;
    const eng::RoutineHandle ha = CoDelegator::Start(CountFrames(&a), "a");
    const eng::RoutineHandle hb = CoDelegator::Start(CountFrames(&b), "b");
    EXPECT_EQ(a, 1);  // up to its first wait, inside Start
    Tick(2);
    EXPECT_EQ(a, 3);
    EXPECT_TRUE(CoDelegator::Stop(ha));
    EXPECT_FALSE(CoDelegator::Instance().IsRunning(ha));
    EXPECT_FALSE(CoDelegator::Stop(ha));  // a second stop finds nothing
    Tick(2);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    EXPECT_TRUE(CoDelegator::Instance().IsRunning(hb));
}

TEST_F(CoDelegatorTest, StopByNameEndsEveryRoutineOfThatName) {
    int x = 0, y = 0, z = 0;
    CoDelegator::Start(CountFrames(&x), "blink");
    CoDelegator::Start(CountFrames(&y), "blink");
    CoDelegator::Start(CountFrames(&z), "other");
    // The explicit string_view selects the stop by name, which returns how many routines it ended.
    EXPECT_EQ(CoDelegator::Stop(std::string_view("blink")), 2u);
    Tick();
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(z, 2);
}

TEST_F(CoDelegatorTest, RoutinesEndWithTheirOwnerOrTheDelegator) {
    int owned = 0, plain = 0;
    {
        // Only the first routine is tied to this owner; leaving the block ends it before the next
        // tick, so its count stays at 1.
        eng::RoutineOwner view;
        CoDelegator::Start(CountFrames(&owned), "owned", view.Lifetime());
        CoDelegator::Start(CountFrames(&plain), "plain");
    }
    Tick();
    EXPECT_EQ(owned, 1);  // the view is gone
    EXPECT_EQ(plain, 2);
    // The second routine has no owner of its own and outlives the view. It ends with the
    // delegator's object, which the flush removes before the next tick, leaving the runner empty.
    eng::Destroy(&CoDelegator::Instance().gameObject());
    scene.FlushDestroyed();
    Tick();
    EXPECT_EQ(plain, 2);
    EXPECT_EQ(eng::RoutineRunner::Main().Count(), 0u);
}

}  // namespace
