// Each window around a level pictured offscreen over that level, at 540 x 960 and 720 x 960: every
// part of it lies on the screen, each of its texts shows (the pixels in its box change when the
// text is blanked) and stays inside what it is written on, and no two of its buttons overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "GameScreenshot.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/BuyPropWindow.h"
#include "game/ui/RateStarWindow.h"
#include "game/ui/RateWindow.h"
#include "game/ui/RewardWindow.h"
#include "game/ui/SkinWindow.h"
#include "game/ui/UIRootTwoD.h"

namespace {

// Judges a window by its pixels and by the screen boxes of its parts. The test pictures the bare
// level, opens the window and pictures it again, then collects the active graphics, texts and
// buttons under "Root" and projects their corners to the screen. Each text is blanked in turn for
// one more picture, so a text hidden behind something shows up as no difference. The parameter
// carries only a window name and a size; the name leads back to the function that opens the
// window.
struct Box {
    glm::vec2 min{0.0f}, max{0.0f};
    // The slack of one pixel absorbs rounding in the projection.
    bool Inside(const Box& outer, float slack = 1.0f) const {
        return min.x >= outer.min.x - slack && min.y >= outer.min.y - slack &&
               max.x <= outer.max.x + slack && max.y <= outer.max.y + slack;
    }
    float Overlap(const Box& o) const {
        const glm::vec2 lo = glm::max(min, o.min), hi = glm::min(max, o.max);
        // Each side is clamped before multiplying: boxes apart on both axes, say by 3 and 4
        // pixels, would otherwise give -3 * -4 = 12 instead of 0.
        return std::max(0.0f, hi.x - lo.x) * std::max(0.0f, hi.y - lo.y);
    }
};

// A UI object's rectangle on the screen (pixels, origin bottom-left).
Box ScreenBox(const eng::GameObject& object) {
    const eng::RectTransform* rect = eng::RectTransform::Of(&object.transform());
    const UIRootTwoD* root = UIRootTwoD::Instance();
    const eng::Camera* camera = root ? root->UICamera.Get() : nullptr;
    // Starts inside out, so the first corner sets both ends. Going through all corners also gives
    // a turned rectangle its upright bounding box.
    Box box{glm::vec2(1e9f), glm::vec2(-1e9f)};
    if (!rect) return {};
    for (const glm::vec3& corner : rect->GetWorldCorners()) {
        const glm::vec2 p = eng::RectTransform::WorldToScreenPoint(camera, corner);
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    return box;
}

// Mean colour difference over a screen box.
double BoxDifference(const eng::Texture& a, const eng::Texture& b, const Box& box) {
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>(box.min.y); y < static_cast<int>(box.max.y); ++y)
        for (int x = static_cast<int>(box.min.x); x < static_cast<int>(box.max.x); ++x) {
            // Boxes count y from the bottom, picture rows from the top: in a picture 960 high, y =
            // 0 reads row 959.
            const int row = a.Height() - 1 - y;
            // Pixels outside the picture are left out of the count too, so they do not dilute the
            // mean.
            if (x < 0 || row < 0 || x >= a.Width() || row >= a.Height()) continue;
            const glm::ivec4 p = glm::ivec4(a.Pixel(x, row)), q = glm::ivec4(b.Pixel(x, row));
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            ++n;
        }
    // A box without pixels counts as no difference, so a text of zero size fails the check that it
    // shows.
    return n ? sum / n : 0.0;
}

template <class T>
void Collect(eng::GameObject& object, std::vector<T*>& out) {
    // An inactive object cuts off its whole branch, as none of it is drawn.
    if (!object.IsActiveInHierarchy()) return;
    if (T* c = object.GetComponent<T>()) out.push_back(c);
    for (const auto& child : object.Children()) Collect(*child, out);
}

bool IsSurface(const eng::GameObject& o) {
    const auto* image = o.GetComponent<eng::Image>();
    return o.GetComponent<eng::Button>() || (image && image->Type() == eng::ImageType::Sliced);
}

// Also true when both are the same object.
bool IsAncestor(const eng::GameObject* a, const eng::GameObject* b) {
    for (const eng::GameObject* o = b; o; o = o->Parent())
        if (o == a) return true;
    return false;
}

// The name has to be the one WindowMgr knows the window by, since the test asks IsOpen and
// GetWindow with it.
struct WindowCase {
    const char* name;
    std::function<void()> open;
};

// Also called while the tests are being registered, before any game is running. Building the list
// must therefore touch no game object; that is left to the functions, which run after the boot.
std::vector<WindowCase> Windows() {
    return {
        {"BeginWindow", [] { WindowMgr::Instance().OpenWindow<BeginWindow>(); }},
        {"RewardWindow",
         [] {
             App& app = App::Instance();
             RewardWindow::Instance()->OpenThis(CurrencyType::Gold,
                                                app.GetModel<LevelInfoData>().BoxInfoList.at(0));
         }},
        {"BuyPropWindow", [] { BuyPropWindow::Instance()->OpenThis(PropState::Freezing); }},
        {"SkinWindow", [] { WindowMgr::Instance().OpenWindow<SkinWindow>(); }},
        {"RateWindow", [] { RateWindow::Instance()->OpenThis(); }},
        {"RateStarWindow", [] { WindowMgr::Instance().OpenWindow<RateStarWindow>(); }},
    };
}

struct ScreenCase {
    std::string window;
    glm::ivec2 size;
};
// GoogleTest finds this by argument type and uses it to print the parameter in its messages, so it
// must stay in the namespace of ScreenCase.
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.window << " at " << c.size.x << "x" << c.size.y;
}

}  // namespace

class AroundLevelWindowScreenshotTest : public tbxtest::GameScreenshot,
                             public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(AroundLevelWindowScreenshotTest, WindowOverALevelIsWhollyOnScreenReadableAndUncluttered) {
    const ScreenCase& param = GetParam();
    OpenWindow(param.size);
    // A skip inside a helper only leaves that helper, so the test has to return by itself.
    if (IsSkipped()) return;
    Boot(3);
    ASSERT_TRUE(RunUntil([&] { return Playable(); }, 15.0f));
    Seconds(0.5f);
    // Gold to pay for everything, so no price hides under its grey cover.
    Progress().GoldCount.SetValue(5000);
    // Taken before the window opens: it is the background that the card is compared with.
    const eng::Texture level = Picture();
    const auto cases = Windows();
    const auto it = std::find_if(cases.begin(), cases.end(),
                                 [&](const WindowCase& c) { return param.window == c.name; });
    ASSERT_NE(it, cases.end());
    it->open();
    ASSERT_TRUE(RunUntil([&] { return WindowMgr::Instance().IsOpen(param.window); }, 1.0f));
    Seconds(0.6f);  // past the opening animation
    BaseWindow* window = WindowMgr::Instance().GetWindow(param.window);
    ASSERT_TRUE(window);
    eng::GameObject& root = window->gameObject();
    const eng::Texture shown = Picture();
    const auto file = tbxtest::Keep(shown, param.window + "_" + std::to_string(param.size.x) + "x" +
                                      std::to_string(param.size.y));
    SCOPED_TRACE("picture: " + file.string());

    const Box screen{glm::vec2(0.0f), glm::vec2(param.size)};
    eng::GameObject* content = root.Find("Root");
    ASSERT_TRUE(content);
    // The card: the largest graphic of the window.
    std::vector<eng::Graphic*> graphics;
    Collect(*content, graphics);
    ASSERT_FALSE(graphics.empty());
    Box card{};
    float cardArea = 0.0f;
    for (eng::Graphic* g : graphics) {
        const Box b = ScreenBox(g->gameObject());
        EXPECT_TRUE(b.Inside(screen)) << g->gameObject().Name() << " is cut off";
        const float area = (b.max.x - b.min.x) * (b.max.y - b.min.y);
        if (area > cardArea) {
            cardArea = area;
            card = b;
        }
    }
    // The difference adds up three colour channels, so 20 is roughly 7 per channel, averaged over
    // the card.
    EXPECT_GT(BoxDifference(level, shown, card), 20.0) << "the window does not show over the level";

    std::vector<eng::Text*> texts;
    Collect(*content, texts);
    int checked = 0;
    for (eng::Text* text : texts) {
        if (text->GetText().empty()) continue;
        const Box b = ScreenBox(text->gameObject());
        // Inside what it is written on: the nearest button or card (sliced image) above it.
        for (const eng::GameObject* up = text->gameObject().Parent(); up; up = up->Parent())
            if (IsSurface(*up)) {
                EXPECT_TRUE(b.Inside(ScreenBox(*up)))
                    << "\"" << text->GetText() << "\" sticks out of " << up->Name();
                // Only the nearest surface counts; a label on a button is held to the button, not
                // to the card behind it.
                break;
            }
        // A copy, because the text is emptied next. It is put back before the check, so each blank
        // picture lacks just one text.
        const std::string words = text->GetText();
        text->SetText("");
        const eng::Texture blank = Picture();
        text->SetText(words);
        EXPECT_GT(BoxDifference(shown, blank, b), 4.0) << "\"" << words << "\" does not show";
        ++checked;
    }
    // Without this, a window with no texts would pass unexamined.
    EXPECT_GT(checked, 0);

    std::vector<eng::Button*> buttons;
    Collect(*content, buttons);
    for (std::size_t i = 0; i < buttons.size(); ++i)
        for (std::size_t j = i + 1; j < buttons.size(); ++j) {
            const eng::GameObject& a = buttons[i]->gameObject();
            const eng::GameObject& b = buttons[j]->gameObject();
            // A button nested in another overlaps it by design.
            if (IsAncestor(&a, &b) || IsAncestor(&b, &a)) continue;
            EXPECT_LE(ScreenBox(a).Overlap(ScreenBox(b)), 1.0f)
                << a.Name() << " overlaps " << b.Name();
        }
}

INSTANTIATE_TEST_SUITE_P(
    EachWindowAtTwoSizes, AroundLevelWindowScreenshotTest,
    ::testing::ValuesIn([] {
        std::vector<ScreenCase> cases;
        for (const WindowCase& w : Windows())
            for (glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(720, 960)})
                cases.push_back({w.name, size});
        return cases;
    }()),
    [](const ::testing::TestParamInfo<ScreenCase>& info) {
        // Both sizes are 960 high, so the width alone keeps the names unique, as in
        // "RateWindow_540". A size differing only in height would need its height here.
        return info.param.window + "_" + std::to_string(info.param.size.x);
    });
