// Physics and the event system hooked into a real app loop: fixed steps move bodies, scripted
// taps given between frames reach their objects in the next frame.
#include <gtest/gtest.h>

#include "engine/core/AppLoop.h"
#include "engine/physics/RigidBody.h"
#include "tests/engine/input/PointerScene.h"

namespace eng {
namespace {

class FrameLoopTest : public testing::PointerScene {};

TEST_F(FrameLoopTest, HookedPhysicsAndEventsRunEachFrame) {
    AppLoop loop;
    const auto physicsHook = Physics::Attach(loop);
    const auto eventHooks = EventSystem::Attach(loop);
    GameObject& ball = scene.CreateObject("ball");
    ball.transform().SetPosition({0, 10, 0});
    ball.AddComponent<SphereCollider>(0.5f);
    ball.AddComponent<RigidBody>();
    Box("item", {-3, 0, 0}, 1.0f, true);

    loop.RunFrames(50, 0.02f);  // one second, one fixed step per frame
    EXPECT_EQ(loop.FixedStepsLastFrame(), 1);
    // Free fall: 10 - g/2 ~ 5.1 after one second (within the step's integration error).
    EXPECT_NEAR(ball.transform().Position().y, 10.0f - 0.5f * 9.81f, 0.15f);

    const glm::vec2 at = camera->WorldToScreenPoint({-3, 0, -0.5f});
    Input::InjectPointerDown(at);
    Input::InjectPointerUp(at);
    EXPECT_TRUE(log.empty());
    loop.RunFrames(1, 0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"item:PointerEnter", "item:PointerDown", "item:InitDrag",
                                             "item:PointerUp", "item:PointerClick", "item:PointerExit"}));
    EXPECT_FALSE(Input::GetPointerDown());  // the frame's flags were cleared at its end

    loop.Unhook(physicsHook);
    for (auto id : eventHooks) loop.Unhook(id);
    const float y = ball.transform().Position().y;
    loop.RunFrames(10, 0.02f);
    EXPECT_FLOAT_EQ(ball.transform().Position().y, y);
}

}  // namespace
}  // namespace eng
