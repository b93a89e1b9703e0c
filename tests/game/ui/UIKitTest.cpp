// The shared UI kit nested into a window as the game's windows nest it: the controls sit at the
// paths windows bind, overrides reach inside the parts, and a tap on each button's face, grey cover
// shown or not, reaches that button.
#include <gtest/gtest.h>

#include "tests/game/ui/WindowFixture.h"

namespace window_test {
namespace {

class UIKitTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        WindowMgr::Instance().OpenWindow<KitWindow>();
        window = KitWindow::Instance();
        ASSERT_NE(window, nullptr);
    }
    // Interface units of the centred Root to screen pixels (the test screen is the 750 x 1334
    // reference frame itself, origin bottom-left).
    static glm::vec2 Screen(glm::vec2 local) { return glm::vec2(375.0f, 667.0f) + local; }

    KitWindow* window = nullptr;
};

TEST_F(UIKitTest, PartsSitAtTheBoundPathsWithTheirOverrides) {
    struct Case {
        const char* path;
        const char* text;  // nullptr: no text to check
    };
    for (const Case& c : {Case{"Root/BG/Title/Text", "Out of time"}, Case{"Root/BG/btnBuy/Text", "200"},
                          Case{"Root/BG/btnAds/Text", "×3"}, Case{"Root/BG/num/Text", "0"}}) {
        auto text = window->GetControl<eng::Text>(c.path);
        ASSERT_TRUE(text) << c.path;
        EXPECT_EQ(text.Get()->GetText(), c.text) << c.path;
    }
    for (const char* path : {"Root/BG/btnClose", "Root/BG/btnBuy", "Root/BG/btnAds"})
        EXPECT_TRUE(window->GetControl<eng::Button>(path)) << path;
    auto cover = window->GetControl<eng::Image>("Root/BG/btnBuy/unactive");
    ASSERT_TRUE(cover);
    EXPECT_TRUE(cover.Get()->gameObject().IsActiveSelf());
}

TEST_F(UIKitTest, TapsReachEveryButtonAtItsPlace) {
    struct Case {
        const char* path;
        glm::vec2 at;  // the button's centre in the Root's units
    };
    // The close button sits on the panel's top-right corner, 14 units in from each edge.
    for (const Case& c : {Case{"Root/BG/btnBuy", {0, -140}}, Case{"Root/BG/btnAds", {0, -270}},
                          Case{"Root/BG/btnClose", {310 - 14, 380 - 14}}}) {
        auto button = window->GetControl<eng::Button>(c.path);
        ASSERT_TRUE(button) << c.path;
        int clicks = 0;
        button.Get()->onClick.AddListener([&] { ++clicks; });
        Tap(Screen(c.at));
        EXPECT_EQ(clicks, 1) << c.path;
    }
}

}  // namespace
}  // namespace window_test
