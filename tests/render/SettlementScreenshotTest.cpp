// Offscreen pictures of the windows after a win, open over level 1 at 540 x 960 and 720 x 960:
// the treasure chest over the settlement window, then the settlement window alone after its
// climb. Every control lies on screen, every text fits its rectangle, the window's blocks do
// not overlap, and the pixels show the parts: the dimmed level around the window, the blue
// collect and green advertisement buttons, the bar's middle segment and the player's row.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "GameScreenshot.h"
#include "e2e/SettlementSession.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/tables/RefHeroNameConfig.h"
#include "game/ui/RankListView.h"
#include "game/ui/UIRanking_board_Child.h"
#include "game/ui/UIRootTwoD.h"

namespace {

// Rectangle in screen pixels with the origin at the bottom left. Overlaps forgives half a pixel,
// so neighbours that touch or round into each other pass: with one ending at x = 100 and the next
// starting at 99.7, 99.7 < 99.5 is false and they count as apart.
struct ScreenRect {
    glm::vec2 min, max;
    glm::vec2 Centre() const { return (min + max) * 0.5f; }
    bool Overlaps(const ScreenRect& o) const {
        return min.x < o.max.x - 0.5f && o.min.x < max.x - 0.5f && min.y < o.max.y - 0.5f &&
               o.min.y < max.y - 0.5f;
    }
};

// Takes the box around the projected corners, so a turned rectangle yields its enclosing box. The
// inverted start values let the first corner set both ends. Gives nullopt when the object has no
// RectTransform or there is no UI root.
std::optional<ScreenRect> RectOnScreen(const eng::GameObject& object) {
    const auto* rect = eng::RectTransform::Of(&object.transform());
    const UIRootTwoD* root = UIRootTwoD::Instance();
    if (!rect || !root) return std::nullopt;
    ScreenRect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const glm::vec3& corner : rect->GetWorldCorners()) {
        const glm::vec2 p = eng::RectTransform::WorldToScreenPoint(root->UICamera.Get(), corner);
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
    }
    return r;
}

// Mean colour over a screen rectangle (origin bottom-left), shrunk by `inset` pixels each side.
glm::vec3 MeanColour(const eng::Texture& picture, ScreenRect r, float inset = 0.0f) {
    // Parts of the rectangle outside the picture are skipped, and -1 in each channel, which no
    // pixel can give, means that nothing was sampled. Picture rows run from the top, so at a
    // height of 960 screen row 0 reads picture row 959.
    glm::dvec3 sum(0.0);
    int n = 0;
    for (int y = static_cast<int>(r.min.y + inset); y < static_cast<int>(r.max.y - inset); ++y)
        for (int x = static_cast<int>(r.min.x + inset); x < static_cast<int>(r.max.x - inset);
             ++x) {
            if (x < 0 || y < 0 || x >= picture.Width() || y >= picture.Height()) continue;
            const glm::u8vec4 p = picture.Pixel(x, picture.Height() - 1 - y);
            sum += glm::dvec3(p.r, p.g, p.b);
            ++n;
        }
    return n ? glm::vec3(sum / static_cast<double>(n)) : glm::vec3(-1.0f);
}

// The weights add up to 1, so the result keeps the 0 to 255 range of the channels and thresholds
// can be read on that scale.
float Luminance(glm::vec3 c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// The longest name the ranking may draw.
std::string LongestName() {
    // Length is counted in bytes, not in drawn width, and the first of several equally long names
    // wins. An empty table gives an empty string, which the test rules out before using it.
    std::string longest;
    for (const auto& [name, row] : RefHeroNameConfig::cacheMap)
        if (name.size() > longest.size()) longest = name;
    return longest;
}

// Names an object in failure messages. The climb stops below the object that carries the
// BaseWindow, so the window's own name is left out.
std::string Path(const eng::GameObject& o) {
    std::string path = o.Name();
    for (const eng::GameObject* p = o.Parent(); p && !p->GetComponent<BaseWindow>();
         p = p->Parent())
        path = p->Name() + "/" + path;
    return path;
}

}  // namespace

// The parameter is the window size in pixels. It also serves as the screen bounds in the checks,
// so the opened window, the camera's screen size and the pictures must all agree with it.
class SettlementScreenshotTest : public SettlementSessionOf<tbxtest::GameScreenshot>,
                                 public ::testing::WithParamInterface<glm::ivec2> {
protected:
    void SetUp() override {
        SettlementSessionOf<tbxtest::GameScreenshot>::SetUp();
        OpenWindow(GetParam());
    }

    // The picture, also written to the temporary folder for a look.
    eng::Texture Picture(const std::string& name) {
        // The qualified call is needed because this overload hides the base's Picture(). The width
        // in the file name keeps the two sizes from overwriting each other, as in
        // tbx_level_won_540.png.
        eng::Texture picture = GameScreenshot::Picture();
        const auto file = std::filesystem::temp_directory_path() /
                          ("tbx_" + name + "_" + std::to_string(GetParam().x) + ".png");
        std::string why;
        EXPECT_TRUE(picture.WritePng(file.string(), &why)) << why;
        return picture;
    }

    // Every shown graphic under `root` (but the list's recycled rows, which its mask cuts) lies on
    // screen, and every shown text fits its rectangle.
    void CheckOnScreenAndTextsFit(const eng::GameObject& root) {
        // The assertion in the loop ends only this helper, not the calling test. The climb for the
        // list starts at the parent, so a graphic on the list's own object is still checked.
        const glm::vec2 screen(GetParam());
        for (const eng::Graphic* g : root.GetComponentsInChildren<eng::Graphic>()) {
            const eng::GameObject& o = g->gameObject();
            bool inList = false;
            for (const eng::GameObject* p = o.Parent(); p; p = p->Parent())
                if (p->GetComponent<RankListView>()) inList = true;
            if (inList) continue;
            const auto r = RectOnScreen(o);
            ASSERT_TRUE(r) << Path(o);
            EXPECT_GE(r->min.x, -1.0f) << Path(o) << " is cut off on the left";
            EXPECT_GE(r->min.y, -1.0f) << Path(o) << " is cut off at the bottom";
            EXPECT_LE(r->max.x, screen.x + 1.0f) << Path(o) << " is cut off on the right";
            EXPECT_LE(r->max.y, screen.y + 1.0f) << Path(o) << " is cut off at the top";
            if (const auto* text = dynamic_cast<const eng::Text*>(g)) {
                const auto* rect = eng::RectTransform::Of(&o.transform());
                // Both sizes are taken from the text and its own rectangle rather than from screen
                // corners, with half a unit of slack for rounding.
                const glm::vec2 need = text->PreferredSize(1.0f);
                const glm::vec2 have(rect->GetRect().width, rect->GetRect().height);
                EXPECT_LE(need.x, have.x + 0.5f)
                    << Path(o) << " \"" << text->GetText() << "\" is wider than its rectangle";
                EXPECT_LE(need.y, have.y + 0.5f)
                    << Path(o) << " \"" << text->GetText() << "\" is taller than its rectangle";
            }
        }
    }

    // No two of the named children of `parent` overlap on screen.
    void CheckApart(const eng::GameObject& parent, const std::vector<std::string>& names) {
        std::vector<std::pair<std::string, ScreenRect>> rects;
        for (const std::string& name : names) {
            const eng::GameObject* child = parent.Find(name);
            ASSERT_TRUE(child) << name;
            const auto r = RectOnScreen(*child);
            ASSERT_TRUE(r) << name;
            rects.emplace_back(name, *r);
        }
        // Each pair is compared once: five names make ten comparisons. A missing child has already
        // ended the helper above, so a renamed object fails instead of going unchecked.
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(rects[i].second.Overlaps(rects[j].second))
                    << rects[i].first << " overlaps " << rects[j].first;
    }

    // Reports a missing component or rectangle as a non-fatal failure and hands back a default
    // rectangle, because a fatal assertion needs a void function.
    ScreenRect RectOf(const eng::Component* c) {
        const auto r = c ? RectOnScreen(c->gameObject()) : std::nullopt;
        EXPECT_TRUE(r);
        return r.value_or(ScreenRect{});
    }
};

TEST_P(SettlementScreenshotTest, TreasureThenSettlementOverTheLevel) {
    Boot(1);
    // Screen points are used below as pixel positions in the pictures, so the screen size has to
    // match the window's.
    eng::Camera::SetScreenSize(GetParam());
    // Set ahead of the win, since the test goes on to require the treasure window over the
    // settlement.
    Progress().TreasuerProgress.SetValue(4);
    ASSERT_TRUE(WinLevel());
    // The level as it stands when the windows open, for the dimming around them.
    const eng::Texture level = Picture("level_won");
    // A strip 8 pixels wide along the left edge, over the full height. The same strip is read in
    // all three pictures, so only the dimming should change it: a level mean of 100 must drop
    // below 80.
    const ScreenRect edge{{0.0f, 0.0f}, {8.0f, static_cast<float>(GetParam().y)}};
    AccountWindow* settlement = AwaitSettlement();
    ASSERT_TRUE(settlement);
    TreasureWindow* chest = TreasureWindow::Instance();
    ASSERT_TRUE(chest && WindowMgr::Instance().IsOpen("TreasureWindow"));
    Seconds(1.0f);

    const eng::Texture withChest = Picture("treasure_window");
    const eng::GameObject* chestRoot = chest->gameObject().Find("Root");
    ASSERT_TRUE(chestRoot);
    CheckOnScreenAndTextsFit(*chestRoot);
    CheckApart(*chestRoot, {"chest", "Image", "Image (2)", "btnAds", "Text (1)"});
    EXPECT_LT(Luminance(MeanColour(withChest, edge)), Luminance(MeanColour(level, edge)) - 20.0f)
        << "the level around the windows is not dimmed";
    const glm::vec3 panel =
        MeanColour(withChest, RectOf(chestRoot->GetComponent<eng::Graphic>()), 40);
    EXPECT_GT(Luminance(panel), 150.0f) << "the chest's card is not the light panel";
    // The button checks compare channels instead of exact colours. A white or grey label raises
    // all channels about equally, so a mean of (90, 180, 80) still reads as green. The inset keeps
    // the button's border out.
    const glm::vec3 ad = MeanColour(withChest, RectOf(chest->btnDouble.Get()), 8);
    EXPECT_GT(ad.g, ad.r + 20.0f) << "the advertisement button is not green";
    const glm::vec3 collect = MeanColour(withChest, RectOf(chest->btnCollect.Get()), 8);
    EXPECT_GT(collect.b, collect.r + 20.0f) << "the collect button is not blue";

    // Collecting comes before the settlement checks: the ranking has to finish its climb first, or
    // rows would still be moving while their rectangles and pixels are compared.
    ASSERT_TRUE(TapControl(chest->btnCollect.Get()));
    ASSERT_TRUE(RunUntil([&] { return !settlement->IsRankAnimating(); }, 5.0f));
    Seconds(0.5f);
    ASSERT_TRUE(settlement->btn_OK.Get()->gameObject().IsActiveInHierarchy());

    // Every name shown is the longest of the table, so the layout is checked for all of them.
    const std::string longest = LongestName();
    ASSERT_GE(longest.size(), 8u);
    for (const auto& name : settlement->RankNamelist)
        name.Do([&](eng::Text& t) { t.SetText(longest); });
    RankListView* list = settlement->rankListView.Get();
    ASSERT_TRUE(list);
    // Both ends of the visible range are included. The player's row keeps its own name, and the
    // texts are replaced before the picture so that the pixels and the fit checks see the same
    // layout.
    for (int i = list->FirstVisibleIndex(); i <= list->LastVisibleIndex(); ++i)
        if (auto* board = list->RowFor(i)->GetComponent<UIRanking_board_Child>())
            if (!board->IsPlayerLook()) board->lb_name.Get()->SetText(longest);
    const eng::Texture alone = Picture("account_window");
    const eng::GameObject* root = settlement->gameObject().Find("Root");
    ASSERT_TRUE(root);
    CheckOnScreenAndTextsFit(*root);
    CheckApart(*root, {"light", "bg", "Timing", "btnAds", "btnComplete"});
    CheckApart(*root->Find("bg"), {"boxbg", "rank1", "rank2", "rank3", "Viewport"});
    // Repeated without the chest: the settlement window must dim the level by itself.
    EXPECT_LT(Luminance(MeanColour(alone, edge)), Luminance(MeanColour(level, edge)) - 20.0f);
    const glm::vec3 plain = MeanColour(alone, RectOf(settlement->btn_OK.Get()), 8);
    EXPECT_GT(plain.b, plain.r + 20.0f) << "the collect button is not blue";
    const glm::vec3 double_ = MeanColour(alone, RectOf(settlement->btn_AD.Get()), 8);
    EXPECT_GT(double_.g, double_.r + 20.0f) << "the advertisement button is not green";
    const eng::GameObject* middle = root->Find("Timing/seg2");
    ASSERT_TRUE(middle);
    // Orange needs red well above blue: a mean of (250, 150, 40) passes, as 250 > 120.
    const glm::vec3 five = MeanColour(alone, *RectOnScreen(*middle), 3);
    EXPECT_GT(five.r, five.b + 80.0f) << "the x5 segment is not orange";

    // The player's row in the list: yellow, where the others are dark blue.
    int players = 0, others = 0;
    for (int i = list->FirstVisibleIndex(); i <= list->LastVisibleIndex(); ++i) {
        const eng::GameObject* row = list->RowFor(i);
        const auto* board = row ? row->GetComponent<UIRanking_board_Child>() : nullptr;
        ASSERT_TRUE(board);
        const auto r = RectOnScreen(*row);
        ASSERT_TRUE(r);
        const ScreenRect view = RectOf(list);
        EXPECT_GE(r->min.x, view.min.x - 1.0f) << "row " << i << " is wider than the list";
        EXPECT_LE(r->max.x, view.max.x + 1.0f) << "row " << i << " is wider than the list";
        // A row cut at the top or bottom of the list is left out after its width check, because
        // its rectangle also covers pixels that are not the row's. It counts neither as the
        // player's nor as another's.
        if (r->min.y < view.min.y || r->max.y > view.max.y) continue;
        const glm::vec3 c = MeanColour(alone, *r, 4);
        // The general fit check passes over everything inside the list, so the rows' texts are
        // measured here, by width only.
        for (const eng::Text* text : row->GetComponentsInChildren<eng::Text>())
            EXPECT_LE(text->PreferredSize(1.0f).x,
                      eng::RectTransform::Of(&text->transform())->GetRect().width + 0.5f)
                << "row " << i << " \"" << text->GetText() << "\" is wider than its rectangle";
        // A mean of (220, 190, 60) passes as yellow, since 60 < 150. For the others (40, 70, 150)
        // passes: blue exceeds green and the luminance is about 70.
        if (board->IsPlayerLook()) {
            EXPECT_GT(c.r, 150.0f);
            EXPECT_GT(c.g, 130.0f);
            EXPECT_LT(c.b, c.g - 40.0f) << "the player's row is not yellow";
            ++players;
        } else {
            EXPECT_GT(c.b, c.g) << "row " << i << " is not the others' blue";
            EXPECT_LT(Luminance(c), 140.0f) << "row " << i;
            ++others;
        }
    }
    // Together these need at least four whole rows in view, exactly one of them the player's, so a
    // list that shows nothing cannot pass.
    EXPECT_EQ(players, 1);
    EXPECT_GE(others, 3);
}

// The height stays the same and only the width changes, so the layout is tried at two aspect
// ratios. The names come out as 540x960 and 720x960, using only letters and digits as GoogleTest
// requires.
INSTANTIATE_TEST_SUITE_P(Sizes, SettlementScreenshotTest,
                         ::testing::Values(glm::ivec2(540, 960), glm::ivec2(720, 960)),
                         [](const auto& info) {
                             return std::to_string(info.param.x) + "x" +
                                    std::to_string(info.param.y);
                         });
