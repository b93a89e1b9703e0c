// Offscreen pictures of what teaches and talks to the player, at 540 x 960 and 720 x 960: the
// first level's guide finger shows over the cabinet, the settings window over a level keeps every
// text inside its panel with no two rows overlapping, and the praise word stands out from the
// lightest wall (its dark ring against the wall, its gold against the ring, at least 3:1).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "GameScreenshot.h"
#include "engine/render/Material.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/guide/GuideWindow.h"
#include "game/guide/TutorialMgr.h"
#include "game/progress/LevelDesignData.h"
#include "game/scene/BoxCtrlView.h"
#include "game/tables/RefDataMgr.h"
#include "game/tables/RefSkinConfig.h"
#include "game/ui/MainWindow.h"
#include "game/ui/SettingsWindow.h"
#include "game/ui/UIRootTwoD.h"
#include "game/util/LocalAssetMgr.h"

namespace {

struct ScreenRect {
    glm::vec2 min, max;
    bool Inside(const ScreenRect& outer, float slack = 1.0f) const {
        return min.x >= outer.min.x - slack && min.y >= outer.min.y - slack &&
               max.x <= outer.max.x + slack && max.y <= outer.max.y + slack;
    }
    bool Overlaps(const ScreenRect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    glm::vec2 Centre() const { return (min + max) * 0.5f; }
};

// A UI rect on the screen, in pixels, through the interface camera.
ScreenRect OnScreen(const eng::RectTransform& rect) {
    const eng::Camera* ui = UIRootTwoD::Instance()->UICamera.Get();
    ScreenRect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const glm::vec3& corner : rect.GetWorldCorners()) {
        const glm::vec2 p = eng::RectTransform::WorldToScreenPoint(ui, corner);
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
    }
    return r;
}

// Relative luminance of an 8-bit sRGB colour (WCAG), and the contrast of two of them.
double Luminance(glm::u8vec4 c) {
    auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

glm::u8vec4 PixelAt(const eng::Texture& t, glm::vec2 p) {
    return t.Pixel(static_cast<int>(p.x), t.Height() - 1 - static_cast<int>(p.y));
}

}  // namespace

using tbxtest::Difference;

class TeachingScreenshotTest : public tbxtest::GameScreenshot,
                               public ::testing::WithParamInterface<glm::ivec2> {
protected:
    void SetUp() override {
        screenSize_ = GetParam();
        OpenWindow(screenSize_);
    }
    std::string Name(const std::string& what) const {
        return what + "_" + std::to_string(screenSize_.x) + "x" + std::to_string(screenSize_.y);
    }
    ScreenRect Screen() const { return {glm::vec2(0.0f), glm::vec2(screenSize_)}; }
};

TEST_P(TeachingScreenshotTest, GuideFingerShowsOverTheFirstLevel) {
    Boot(1);
    auto shown = [] {
        GuideWindow* w = GuideWindow::Instance();
        return w && w->View() && w->View()->IsFingerShown();
    };
    ASSERT_TRUE(RunUntil(shown, 12.0f));
    Seconds(0.6f);  // partway along its slide
    eng::GameObject* finger = GuideWindow::Instance()->View()->finger.Get();
    const ScreenRect hand = OnScreen(*eng::RectTransform::Of(&finger->transform()));
    EXPECT_TRUE(hand.Inside(Screen())) << "the hand leaves the screen";
    EXPECT_GT(hand.max.x - hand.min.x, 50.0f) << "too small to see";
    const eng::Texture with = Picture();
    const std::string file = Keep(with, Name("guide_level1"));
    finger->SetActive(false);
    const eng::Texture without = Picture();
    finger->SetActive(true);
    // The hand's body (below and right of the fingertip) and its fingertip both show.
    EXPECT_GT(Difference(with, without, hand.Centre(), 8), 40.0) << file;
}

TEST_P(TeachingScreenshotTest, SettingsWindowOverALevelKeepsItsTextsInItsPanel) {
    Boot(1);
    ASSERT_TRUE(RunUntil([&] { return Playable(); }, 12.0f));
    const eng::Texture level = Picture();
    SettingsWindow::OnBack();
    Seconds(0.5f);
    SettingsWindow* window = SettingsWindow::Instance();
    ASSERT_TRUE(window && WindowMgr::Instance().IsOpen("SettingsWindow"));
    const eng::Texture with = Picture();
    const std::string file = Keep(with, Name("settings_over_level"));

    eng::GameObject* bg = window->gameObject().Find("Root/BG");
    ASSERT_TRUE(bg);
    ScreenRect panel = OnScreen(*eng::RectTransform::Of(&bg->transform()));
    EXPECT_TRUE(panel.Inside(Screen())) << "the panel is cut off: " << file;
    // The title ribbon sits across the panel's top edge.
    eng::GameObject* title = bg->Find("Title");
    ASSERT_TRUE(title);
    const ScreenRect ribbon = OnScreen(*eng::RectTransform::Of(&title->transform()));
    EXPECT_TRUE(ribbon.Inside(Screen())) << "the title is cut off: " << file;
    const ScreenRect card = panel;
    panel.min = glm::min(panel.min, ribbon.min);
    panel.max = glm::max(panel.max, ribbon.max);
    // Every visible text sits inside the panel, and the rows' texts and switches do not overlap.
    std::vector<std::pair<std::string, ScreenRect>> texts;
    for (eng::Text* text : bg->GetComponentsInChildren<eng::Text>(false)) {
        if (text->GetText().empty()) continue;
        const ScreenRect r = OnScreen(*eng::RectTransform::Of(&text->transform()));
        EXPECT_TRUE(r.Inside(panel)) << text->gameObject().Name() << " \"" << text->GetText()
                                     << "\" leaves the panel: " << file;
        // Every label of this window is one line: a wrapped one no longer fits its row.
        EXPECT_EQ(text->LineCount(), 1) << "\"" << text->GetText() << "\" wraps: " << file;
        texts.emplace_back(text->GetText(), r);
    }
    EXPECT_GE(texts.size(), 10u);
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(texts[i].second.Overlaps(texts[j].second))
                << "\"" << texts[i].first << "\" overlaps \"" << texts[j].first << "\": " << file;
    // The panel and each switch are drawn over the level.
    EXPECT_GT(Difference(with, level, panel.Centre(), 8), 30.0) << file;
    for (auto* button : {&window->btnMusic, &window->btnSound, &window->btnVibration,
                         &window->btnLanguage, &window->btnHowTo}) {
        const ScreenRect r = OnScreen(*eng::RectTransform::Of(&button->Get()->transform()));
        EXPECT_TRUE(r.Inside(card));
        EXPECT_GT(r.max.y - r.min.y, 40.0f) << "a switch too small to tap";
        EXPECT_GT(Difference(with, level, r.Centre(), 6), 30.0) << file;
    }

    // The "How to play" card: its texts, wrapped to their boxes, stay inside it and apart.
    window->howTo.Get()->SetActive(true);
    const std::string cardFile = Keep(Picture(), Name("settings_how_to_play"));
    const ScreenRect howTo = OnScreen(*eng::RectTransform::Of(&window->howTo.Get()->transform()));
    EXPECT_TRUE(howTo.Inside(card));
    std::vector<ScreenRect> lines;
    for (eng::Text* text : window->howTo.Get()->GetComponentsInChildren<eng::Text>(false)) {
        const ScreenRect r = OnScreen(*eng::RectTransform::Of(&text->transform()));
        EXPECT_TRUE(r.Inside(howTo)) << "\"" << text->GetText() << "\": " << cardFile;
        const float pixelsPerUnit = static_cast<float>(screenSize_.y) / 1334.0f;
        EXPECT_LE(text->PreferredSize(pixelsPerUnit).y,
                  eng::RectTransform::Of(&text->transform())->Size().y + 1.0f)
            << "\"" << text->GetText() << "\" is cut off: " << cardFile;
        for (const ScreenRect& other : lines) EXPECT_FALSE(r.Overlaps(other)) << cardFile;
        lines.push_back(r);
    }
    EXPECT_GE(lines.size(), 5u);
}

TEST_P(TeachingScreenshotTest, PraiseStandsOutFromTheLightestWall) {
    // The lightest wall of the themes, by its colour.
    RefDataMgr::Instance().InitBasic();
    LocalAssetMgr::Instance().Init();
    const auto& walls = LocalAssetMgr::Instance().matWall;
    int lightest = 0;
    double brightest = -1.0;
    for (std::size_t i = 0; i < walls.size(); ++i) {
        if (!walls[i]) continue;
        const glm::vec4 c = walls[i]->Color();
        const double l = Luminance(glm::u8vec4(glm::clamp(c, 0.0f, 1.0f) * 255.0f));
        if (l > brightest) brightest = l, lightest = static_cast<int>(i);
    }
    auto store = eng::Store::OpenMemory();
    store->SetInt("Tamblerox_ThemeID", lightest);
    BootWith(std::move(store));
    ASSERT_TRUE(RunUntil([&] { return Playable(); }, 12.0f));
    // Over the wall, above the cabinet.
    const glm::vec3 at(screenSize_.x * 0.5f, screenSize_.y * 0.62f, 0.0f);
    const eng::Texture wall = Picture();
    MainWindow::Instance()->ShowEffect(at);
    Seconds(0.45f);  // risen and at full size, not fading yet
    const eng::Texture with = Picture();
    const std::string file = Keep(with, Name("praise_lightest_wall"));
    // Within the word's box: the darkest pixels are its ring, the most golden ones its letters.
    const glm::vec2 half(110.0f, 60.0f);
    glm::u8vec4 darkest(255), gold(0);
    double darkL = 2.0, bestGold = -1e9;
    std::vector<double> wallL;
    for (float y = at.y; y < at.y + 2 * half.y; y += 1.0f)
        for (float x = at.x - half.x; x < at.x + half.x; x += 1.0f) {
            const glm::u8vec4 p = PixelAt(with, {x, y});
            const double l = Luminance(p);
            if (l < darkL) darkL = l, darkest = p;
            const double g = double(p.r) + double(p.g) - 2.0 * double(p.b);
            if (g > bestGold) bestGold = g, gold = p;
            wallL.push_back(Luminance(PixelAt(wall, {x, y})));
        }
    std::sort(wallL.begin(), wallL.end());
    const double behind = wallL[wallL.size() / 2];
    EXPECT_GE(Contrast(darkL, behind), 3.0) << "ring against the wall: " << file;
    EXPECT_GE(Contrast(Luminance(gold), darkL), 3.0) << "letters against their ring: " << file;
    EXPECT_GT(bestGold, 150.0) << "no gold letters: " << file;
}

// The reward tutorial's hand over a drawer showing a reward, and its hint card between the skin
// and settings buttons, covering neither them nor the cabinet.
TEST_P(TeachingScreenshotTest, RewardHintShowsBesideTheButtonsAndTheHandOnTheDrawer) {
    Boot(2);
    ASSERT_TRUE(RunUntil([&] { return Playable(); }, 12.0f));
    const eng::Texture before = Picture();
    Progress().specialBoxInfo = Level().BoxInfoList[0];
    TutorialMgr::Instance().NextTutorial(TutorialType::Wait_1, true);
    ASSERT_EQ(TutorialMgr::Instance().curTutorialType, TutorialType::Click_1);
    Frame();
    const eng::Texture with = Picture();
    const std::string file = Keep(with, Name("reward_hint"));
    eng::GameObject* card = GuideWindow::Instance()->gameObject().Find("Tip_Click_1/card");
    ASSERT_TRUE(card && card->IsActiveInHierarchy());
    const ScreenRect hint = OnScreen(*eng::RectTransform::Of(&card->transform()));
    EXPECT_TRUE(hint.Inside(Screen())) << file;
    MainWindow* hud = MainWindow::Instance();
    for (auto* button : {&hud->btnSkin, &hud->btnSettings}) {
        const ScreenRect r = OnScreen(*eng::RectTransform::Of(&button->Get()->transform()));
        EXPECT_FALSE(hint.Overlaps(r)) << "the hint covers a button: " << file;
    }
    for (const auto& box : View().boxComponents) {
        const glm::vec2 slot(eng::Camera::Main()->WorldToScreenPoint(box->ItemSetList[0]->Position()));
        EXPECT_FALSE(slot.x > hint.min.x && slot.x < hint.max.x && slot.y > hint.min.y && slot.y < hint.max.y)
            << "the hint covers a drawer: " << file;
    }
    eng::Text* text = card->GetComponentsInChildren<eng::Text>(false).front();
    EXPECT_TRUE(OnScreen(*eng::RectTransform::Of(&text->transform())).Inside(hint));
    EXPECT_GT(Difference(with, before, hint.Centre(), 8), 30.0) << file;
    // The hand: drawn, and its tip on the drawer's reward glint.
    eng::GameObject* hand = TutorialMgr::Instance().objUI.Get();
    ASSERT_TRUE(hand);
    const ScreenRect handRect = OnScreen(*eng::RectTransform::Of(&hand->transform()));
    EXPECT_GT(Difference(with, before, handRect.Centre(), 8), 30.0) << file;
    const glm::vec2 glint(eng::Camera::Main()->WorldToScreenPoint(
        View().boxComponents[0]->TipEffect().gameObject()->transform().Position()));
    const eng::Camera* ui = UIRootTwoD::Instance()->UICamera.Get();
    EXPECT_LT(glm::distance(eng::RectTransform::WorldToScreenPoint(ui, hand->transform().Position()), glint), 3.0f);
    Progress().specialBoxInfo = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Screens, TeachingScreenshotTest,
                         ::testing::Values(glm::ivec2(540, 960), glm::ivec2(720, 960)),
                         [](const auto& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });
