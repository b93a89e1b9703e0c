// EMath and ActionTool: the interface frame on narrow and wide screens, screen and world points
// in it, rotation about a centre, and the scale pulse frame by frame.
#include "game/util/EMath.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/RoutineRunner.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "game/util/ActionTool.h"

namespace {

TEST(EMathFrameTest, KeepsReferenceWidthOnNarrowAndHeightOnWideScreens) {
    struct Case {
        float width, height;
        bool isWidth;
        float x, y;
    };
    // Screens narrower than 750 / 1334, about 0.562, keep the width of 750 and gain height: 1080 x
    // 2400 is 0.45 and gives 750 x 1666.67. The others keep the height of 1334 and gain width; the
    // exact reference ratio counts among these.
    const Case cases[] = {
        {1080, 1920, false, 1334.0f / 1920.0f * 1080.0f, 1334},  // 0.5625: just wider
        {1080, 2400, true, 750, 750.0f / 1080.0f * 2400.0f},     // narrower
        {750, 1334, false, 750, 1334},                           // the reference itself
        {1536, 2048, false, 1334.0f / 2048.0f * 1536.0f, 1334},  // tablet
        {1920, 1080, false, 1334.0f / 1080.0f * 1920.0f, 1334},  // landscape
    };
    for (const Case& c : cases) {
        const InterfaceFrame f = InterfaceFrame::For(c.width, c.height);
        EXPECT_EQ(f.isWidth, c.isWidth) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(f.curWindowScaleX, c.x) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(f.curWindowScaleY, c.y) << c.width << "x" << c.height;
        EXPECT_NEAR(f.curWindowScaleX / f.curWindowScaleY, c.width / c.height, 1e-5f);
    }
    // Slightly more than 750, which shows that a 1080 x 1920 screen keeps the height and does not
    // simply fall back to the reference width.
    EXPECT_NEAR(InterfaceFrame::For(1080, 1920).curWindowScaleX, 750.375f, 1e-3f);
}

class EMathScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Camera::SetScreenSize({1080, 2400});
        EMath::Recompute();
    }
    void TearDown() override {
        eng::Camera::SetScreenSize({540, 960});
        EMath::Recompute();
        // EMath holds the canvas pointer beyond a single test, so it is dropped before the scene
        // that owns the canvas is cleared.
        EMath::SetSystemCanvas(nullptr);
        scene.Clear();
    }
    eng::Scene scene;
};

TEST_F(EMathScreenTest, ScreenToUIIsCentredAndReachesHalfTheFrame) {
    const InterfaceFrame& f = EMath::Frame();
    EXPECT_EQ(EMath::ScreenToUI({540, 1200}), glm::vec2(0, 0));
    const glm::vec2 corner = EMath::ScreenToUI({1080, 2400});
    EXPECT_FLOAT_EQ(corner.x, f.curWindowScaleX / 2);
    EXPECT_FLOAT_EQ(corner.y, f.curWindowScaleY / 2);
    const glm::vec2 origin = EMath::ScreenToUI({0, 0});
    // The screen is narrower than the reference, so the frame is 750 wide and its left edge lies
    // at minus half of that.
    EXPECT_FLOAT_EQ(origin.x, -375.0f);
}

// A window resized from a phone's shape to a tablet's: the frame follows without being told.
TEST_F(EMathScreenTest, FrameFollowsAResizedScreen) {
    EXPECT_TRUE(EMath::Frame().isWidth);
    eng::Camera::SetScreenSize({720, 960});
    EXPECT_FALSE(EMath::Frame().isWidth);
    // 720 / 960 is 0.75, so the height is kept and the width becomes 1000.5; the right edge is
    // then at 500.25.
    EXPECT_FLOAT_EQ(EMath::Frame().curWindowScaleX, 1334.0f / 960.0f * 720.0f);
    EXPECT_FLOAT_EQ(EMath::ScreenToUI({720, 960}).x, EMath::Frame().curWindowScaleX / 2);
}

TEST_F(EMathScreenTest, WorldPosToUILandsOnTheSystemCanvas) {
    eng::GameObject& cam = scene.CreateObject("camera");
    cam.transform().SetPosition({0, 0, -10});
    eng::Camera& camera = cam.AddComponent<eng::Camera>();
    // The camera's axis meets the screen centre, so the world origin is the frame's origin.
    EXPECT_NEAR(glm::length(EMath::WorldPosToUI({0, 0, 0}, camera)), 0.0f, 1e-3f);

    eng::GameObject& canvas = scene.CreateObject("systemCanvas");
    canvas.transform().SetPosition({100, 50, 0});
    // Neither the offset nor the scale is neutral, so leaving out either one would show in the
    // result.
    canvas.transform().SetLocalScale(glm::vec3(0.5f));
    EMath::SetSystemCanvas(&canvas.transform());
    const glm::vec3 screen = camera.WorldToScreenPoint({1, 2, 0});
    const glm::vec2 ui = EMath::ScreenToUI({screen.x, screen.y});
    const glm::vec3 world = EMath::WorldPosToUI({1, 2, 0}, camera);
    // The interface point is taken as local to the canvas: scaled by 0.5, then moved by the canvas
    // position. A ui.x of 40 would land at 120.
    EXPECT_NEAR(world.x, 100 + ui.x * 0.5f, 1e-3f);
    EXPECT_NEAR(world.y, 50 + ui.y * 0.5f, 1e-3f);
    EXPECT_NEAR(world.z, 0.0f, 1e-4f);
}

TEST(EMathRotTest, RotatesAboutTheAxisKeepingTheCentresCoordinate) {
    struct Case {
        glm::vec3 pos, centre;
        float angle;
        bool yAxis;
        glm::vec3 expected;
    };
    // The coordinate along the axis comes from the centre, not from the point. In the third case
    // the offset (2, 0) turns by 180 degrees to (-2, 0), giving x = -1 and y = 2, while z becomes
    // the centre's 4 instead of 9. About the y axis, a positive angle turns x towards z.
    const Case cases[] = {
        {{1, 0, 5}, {0, 0, 0}, 90, false, {0, 1, 0}},
        {{1, 7, 0}, {0, 0, 0}, 90, true, {0, 0, 1}},
        {{3, 2, 9}, {1, 2, 4}, 180, false, {-1, 2, 4}},
        {{2, 5, 1}, {1, -3, 1}, -90, true, {1, -3, 0}},
        {{1, 1, 1}, {1, 1, 1}, 37, false, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        const glm::vec3 got = EMath::GetRotPos(c.pos, c.centre, c.angle, c.yAxis);
        EXPECT_NEAR(got.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(got.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(got.z, c.expected.z, 1e-5f);
    }
}

class ScaleOnesActionTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Time::Reset(); }
    void TearDown() override {
        // Routines are stopped first because they work on transforms owned by the scene.
        runner.StopAll();
        scene.Clear();
        eng::Time::Reset();
    }
    // One frame of `dt` seconds: the clock, then the routines.
    void Frame(float dt) {
        // The clock moves before the routines resume, so they see the time of this frame and not
        // of the last one.
        eng::Time::Advance(dt);
        runner.Tick(dt, dt);
    }
    eng::Scene scene;
    eng::RoutineRunner runner;
};

TEST_F(ScaleOnesActionTest, GrowsThenShrinksOneStepPerFrame) {
    eng::GameObject& label = scene.CreateObject("combo");
    eng::Time::Advance(0.1f);  // the frame the pulse starts in
    const auto handle =
        runner.Start(ActionTool::ShowScaleOnesAction(&label.transform(), 0.5f, 1.4f));
    // half = 0.25 s at 0.1 s per frame: growth at t = 0.1, 0.2, 0.3 (p capped at 1), then the
    // shrink starts in the frame after: t = 0.1, 0.2, 0.3.
    std::vector<float> scales{label.transform().LocalScale().x};
    for (int i = 0; i < 6; ++i) {
        Frame(0.1f);
        scales.push_back(label.transform().LocalScale().x);
    }
    // Growth adds 0.4 * t / 0.25 to 1, so t = 0.1 gives 1.16, t = 0.2 gives 1.32, and t = 0.3 is
    // capped at 1.4. Shrinking takes the same steps off 1.4. The first value is there before any
    // Frame call, since Start already runs the first step; the last is a spare frame that must
    // leave the scale at 1.
    const std::vector<float> expected{1.16f, 1.32f, 1.4f, 1.24f, 1.08f, 1.0f, 1.0f};
    ASSERT_EQ(scales.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(scales[i], expected[i], 1e-5f) << i;
    EXPECT_FALSE(runner.IsRunning(handle));
}

TEST_F(ScaleOnesActionTest, StopsQuietlyWhenTheNodeGoes) {
    eng::GameObject& label = scene.CreateObject("combo");
    eng::Time::Advance(0.1f);
    const auto handle =
        runner.Start(ActionTool::ShowScaleOnesAction(&label.transform(), 0.5f, 1.4f));
    eng::Destroy(&label);
    // Makes the node really disappear while the routine is still halfway through its pulse.
    scene.FlushDestroyed();
    // The next tick has to notice the missing node and end the routine instead of scaling it.
    Frame(0.1f);
    EXPECT_FALSE(runner.IsRunning(handle));
}

}  // namespace
