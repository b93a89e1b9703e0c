// The UI root from its template: four layer canvases in a distinct drawing order, windows sorted
// under the canvas of their type, and the single-root rule.
#include <gtest/gtest.h>

#include "tests/game/ui/WindowFixture.h"

namespace window_test {
namespace {

using UIRootTwoDTest = WindowTest;

TEST_F(UIRootTwoDTest, WindowsGoUnderTheCanvasOfTheirTypeNamedAfterTheirClass) {
    struct Case {
        BaseWindow* window;
        eng::Canvas* canvas;
    };
    const Case cases[] = {{PlainWindow::Instance(), root->normalCanvas.Get()},
                          {SlideWindow::Instance(), root->modalCanvas.Get()},
                          {TipsWindow::Instance(), root->tipCanvas.Get()},
                          {SystemWindow::Instance(), root->systemCanvas.Get()}};
    for (const Case& c : cases) {
        ASSERT_NE(c.window, nullptr);
        ASSERT_NE(c.canvas, nullptr);
        EXPECT_EQ(c.window->gameObject().Parent(), &c.canvas->gameObject())
            << c.window->WindowName();
        EXPECT_EQ(c.window->gameObject().Name(), "Win_" + c.window->WindowName());
    }
    // Distinct drawing order, normal below modal below tips below system.
    EXPECT_LT(root->normalCanvas->EffectiveSortingOrder(),
              root->modalCanvas->EffectiveSortingOrder());
    EXPECT_LT(root->modalCanvas->EffectiveSortingOrder(), root->tipCanvas->EffectiveSortingOrder());
    EXPECT_LT(root->tipCanvas->EffectiveSortingOrder(),
              root->systemCanvas->EffectiveSortingOrder());
}

TEST_F(UIRootTwoDTest, ASecondUIRootDestroysItselfAndTheFirstStays) {
    eng::LogCapture log;
    auto second = LocalAssetMgr::Instance().Database().Load<eng::Template>("ui/UIRootTwoD");
    ASSERT_TRUE(second);
    eng::GameObject& copy = second->Instantiate(scene);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, " UIRoot2D Already Awaked !!! "));
    EXPECT_EQ(UIRootTwoD::Instance(), root);
    EXPECT_TRUE(copy.IsDestroying());
    scene.FlushDestroyed();
    EXPECT_EQ(UIRootTwoD::Instance(), root);
    EXPECT_EQ(UIRootTwoD::Ensure(), root);
}

}  // namespace
}  // namespace window_test
