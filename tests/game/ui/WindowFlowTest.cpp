// Headless end to end: windows of every layer opened, animated and closed frame by frame by the
// app loop with the game paused (tweens on unscaled time), and taps through the real event path
// (scripted pointer, EventSystem, the UI root's ray casters, buttons), masks and empty-area close
// included.
#include <gtest/gtest.h>

#include "engine/core/AppLoop.h"
#include "tests/game/ui/WindowFixture.h"

namespace window_test {
namespace {

class WindowFlowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        loop = std::make_unique<eng::AppLoop>();
        hooks.push_back(eng::TweenManager::Attach(*loop));
        for (auto id : eng::EventSystem::Attach(*loop)) hooks.push_back(id);
        eng::Time::SetTimeScale(0.0f);
    }
    void TearDown() override {
        for (auto id : hooks) loop->Unhook(id);
        loop.reset();
        WindowTest::TearDown();
    }
    void Frames(float seconds) { loop->RunFrames(static_cast<int>(seconds / kStep + 0.5f), kStep); }
    // A tap spread over two frames, as a finger gives it.
    void FrameTap(glm::vec2 at) {
        eng::Input::InjectPointerDown(at);
        loop->RunFrame(kStep);
        eng::Input::InjectPointerUp(at);
        loop->RunFrame(kStep);
    }

    static constexpr float kStep = 0.02f;
    std::unique_ptr<eng::AppLoop> loop;
    std::vector<eng::AppLoop::HookId> hooks;
    WindowMgr& mgr = WindowMgr::Instance();
};

// The fixture windows' button: 80 units below the centre of the 750 x 1334 frame.
constexpr glm::vec2 kButton{375, 587};
constexpr glm::vec2 kEmptyArea{60, 60};

TEST_F(WindowFlowTest, WindowsOfEveryLayerAnimateOnUnscaledTimeAndClose) {
    struct Case {
        BaseWindow* window;
        const char* name;
    };
    const Case cases[] = {{FadeWindow::Instance(), "FadeWindow"},
                          {SlideWindow::Instance(), "SlideWindow"},
                          {TipsWindow::Instance(), "TipsWindow"},
                          {SystemWindow::Instance(), "SystemWindow"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.window, nullptr);
        mgr.OpenWindow(c.name);
        const WindowInfo& info = c.window->windowInfo();
        Frames(info.animTime / 2);
        EXPECT_EQ(Hooks(c.name).back(), "InitMsg");  // still opening
        Frames(info.animTime / 2 + 2 * kStep);
        EXPECT_EQ(Hooks(c.name).back(), "OnOpen");
        EXPECT_FLOAT_EQ(c.window->canvasGroup->Alpha(), 1.0f);
        EXPECT_FLOAT_EQ(c.window->transform().LocalScale().x, 1.0f);
        EXPECT_NEAR(glm::length(c.window->transform().LocalPosition() - info.openPos), 0.0f, 1e-3f);

        mgr.CloseWindow(c.name);
        Frames(info.animTime / 2);
        EXPECT_TRUE(c.window->gameObject().IsActiveSelf());
        Frames(info.animTime / 2 + 2 * kStep);
        EXPECT_EQ(Hooks(c.name).back(), "OnClose");
        EXPECT_FALSE(c.window->gameObject().IsActiveSelf());
    }
    EXPECT_TRUE(mgr.OpenList().empty());
}

TEST_F(WindowFlowTest, TheSlidingWindowTravelsFromItsClosedPosition) {
    mgr.OpenWindow<SlideWindow>();
    SlideWindow* window = SlideWindow::Instance();
    const WindowInfo& info = window->windowInfo();
    EXPECT_EQ(window->transform().LocalPosition(), info.defaultPos);
    Frames(0.1f);
    const float y = window->transform().LocalPosition().y;
    EXPECT_GT(y, info.defaultPos.y);
    EXPECT_LT(y, info.openPos.y);
    // Out-quad: more than a third of the way after a third of the time.
    EXPECT_GT((y - info.defaultPos.y) / (info.openPos.y - info.defaultPos.y), 1.0f / 3.0f);
}

TEST_F(WindowFlowTest, TapsReachTheFrontWindowAndTheMaskShieldsWhatIsBeneath) {
    mgr.OpenWindow<PlainWindow>();
    int plainClicks = 0;
    PlainWindow::Instance()->GetControl<eng::Button>("Root/Btn").Do([&](eng::Button& b) {
        b.onClick.AddListener([&] { ++plainClicks; });
    });
    FrameTap(kButton);
    EXPECT_EQ(plainClicks, 1);

    // A modal window over it, with a mask and an empty-area close button.
    mgr.OpenWindow<SlideWindow>();
    SlideWindow* slide = SlideWindow::Instance();
    int slideClicks = 0;
    slide->GetControl<eng::Button>("Root/Btn").Do([&](eng::Button& b) {
        b.onClick.AddListener([&] { ++slideClicks; });
    });
    Frames(0.4f);
    ASSERT_TRUE(slide->emptyClose);
    EXPECT_EQ(slide->emptyClose->GetSiblingIndex(), 0u);
    ASSERT_TRUE(slide->mask);
    EXPECT_TRUE(slide->mask->ItemGO->IsActiveInHierarchy());

    FrameTap(kButton);
    EXPECT_EQ(slideClicks, 1);
    EXPECT_EQ(plainClicks, 1);
    EXPECT_TRUE(slide->hasOpen);

    // Outside its content the empty-area button closes it; the window beneath hears nothing.
    FrameTap(kEmptyArea);
    EXPECT_FALSE(slide->hasOpen);
    Frames(0.4f);
    EXPECT_FALSE(slide->gameObject().IsActiveSelf());
    EXPECT_FALSE(slide->mask);
    EXPECT_EQ(mgr.OpenList(), (std::vector<std::string>{"PlainWindow"}));

    FrameTap(kButton);
    EXPECT_EQ(plainClicks, 2);
    EXPECT_EQ(slideClicks, 1);
}

TEST_F(WindowFlowTest, AMaskAloneTakesTapsMeantForTheWindowBeneath) {
    mgr.OpenWindow<PlainWindow>();
    int plainClicks = 0;
    PlainWindow::Instance()->GetControl<eng::Button>("Root/Btn").Do([&](eng::Button& b) {
        b.onClick.AddListener([&] { ++plainClicks; });
    });
    mgr.OpenWindow<MaskedWindow>();  // same canvas; its content misses the button, its mask not
    MaskedWindow::Instance()->transform().SetLocalPosition({0, 500, 0});
    FrameTap(kButton);
    EXPECT_EQ(plainClicks, 0);
    mgr.CloseWindow<MaskedWindow>();
    FrameTap(kButton);
    EXPECT_EQ(plainClicks, 1);
}

}  // namespace
}  // namespace window_test
