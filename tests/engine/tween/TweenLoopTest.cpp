// Tweens and routines driven by the app loop, with scene objects: the Tweens phase, paused game
// time, and routines owned by a component (whose liveness token the runner watches).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/AppLoop.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tweens.h"

namespace {

using tween_test::TweenFixture;

class TweenLoop : public TweenFixture {};

TEST_F(TweenLoop, UnscaledWindowTweenRunsWhileTheGameIsPaused) {
    eng::AppLoop loop;
    eng::TweenManager::Attach(loop);
    eng::Transform& window = MakeObject("window");
    eng::Transform& item = MakeObject("item");
    window.SetLocalScale(glm::vec3(0.0f));
    std::vector<std::string> order;
    loop.Hook(eng::FramePhase::Routines, "before", [&] { order.push_back("routines"); });
    loop.HookFixed("after", [&](float) { order.push_back("physics"); });
    eng::Tweens::Scale(window, 1.0f, 0.2f).SetUnscaled().OnComplete([&] {
        order.push_back("opened");
    });
    eng::Tweens::LocalMove(item, {1, 0, 0}, 0.2f);
    eng::Time::SetTimeScale(0.0f);
    loop.RunFrames(10, 0.02f);
    EXPECT_EQ(window.LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(item.LocalPosition(), glm::vec3(0.0f));
    // Completion callbacks run inside the Tweens phase, between routines and physics (paused,
    // so no physics step ran at all).
    ASSERT_GE(order.size(), 11u);
    EXPECT_EQ(order[9], "routines");
    EXPECT_EQ(order[10], "opened");
    eng::Time::SetTimeScale(1.0f);
}

// A view that runs a routine tied to itself.
class Blinker : public eng::Component {
public:
    int blinks = 0;
    void Begin(eng::RoutineRunner& runner) {
        runner.Start(Blink(&blinks), "blink", LivenessToken());
    }

private:
    static eng::Routine Blink(int* count) {
        for (;;) {
            ++*count;
            co_await eng::WaitSeconds(0.1);
        }
    }
};

TEST_F(TweenLoop, RoutineOwnedByAComponentEndsWhenItIsDeleted) {
    eng::RoutineRunner runner;
    eng::GameObject& go = scene.CreateObject("view");
    Blinker& blinker = go.AddComponent<Blinker>();
    blinker.Begin(runner);
    for (int i = 0; i < 3; ++i) runner.Tick(0.1f, 0.1f);
    EXPECT_EQ(blinker.blinks, 4);
    eng::Destroy(&go);
    scene.FlushDestroyed();
    runner.Tick(0.1f, 0.1f);
    EXPECT_EQ(runner.Count(), 0u);
}

}  // namespace
