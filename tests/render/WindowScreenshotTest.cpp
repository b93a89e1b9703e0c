// Offscreen pictures of windows open over a level, at 540 x 960 and 720 x 960. For each window:
// its main parts lie inside the picture and do not overlap, each shows (hiding it changes the
// pixels of its rectangle), and no text needs more room than its rectangle gives.
// The pictures are written to the temporary folder (tbx_window_<test>_<w>x<h>.png) to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GameScreenshot.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/ADMgr.h"
#include "game/ui/AdvertisementWindow.h"
#include "game/ui/MainWindow.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/VeskMsgTipWindow.h"

namespace {

// An upright rectangle in screen pixels. RectOnScreen fills it, and ChangedShare uses its
// coordinates to pick samples from the pictures.
struct ScreenRect {
    glm::vec2 min, max;
};

// A window to picture: how to open it over the level, and its main parts (paths under the
// window's object) that must show side by side.
struct WindowCase {
    // The key CheckWindow looks the window up by once `open` has run; it also starts the failure
    // messages.
    const char* name;
    // Must itself run the game long enough for the window to appear and settle, because
    // CheckWindow takes its picture straight afterwards.
    std::function<void()> open;
    std::vector<const char*> parts;
};

}  // namespace

// Each test boots a level with StartLevel, then hands Run a WindowCase. The fixture's parameter is
// the picture size, so the same checks run once for each size.
class WindowScreenshotTest : public tbxtest::GameScreenshot,
                             public ::testing::WithParamInterface<glm::ivec2> {
public:
    void SetUp() override { OpenWindow(GetParam()); }

    // `ads` decides what a later ShowRewardAD leads to: the tests expect the advertisement card
    // with Local and the "not ready" tip with None.
    void StartLevel(int level, VeskGames::AdProviderKind ads = VeskGames::AdProviderKind::None) {
        Boot(level, ads);
        // The camera's screen size has to equal the picture's, since rectangles projected through
        // it are used to sample the picture's pixels.
        eng::Camera::SetScreenSize(GetParam());
        ASSERT_TRUE(RunUntil([&] { return Playable(); }, 15.0f));
        Seconds(0.5f);
    }

    // Gives the upright box around the object's four projected corners, or nullopt when the object
    // has no RectTransform.
    static std::optional<ScreenRect> RectOnScreen(const eng::GameObject& object) {
        const UIRootTwoD* root = UIRootTwoD::Instance();
        const eng::Camera* uiCamera = root ? root->UICamera.Get() : nullptr;
        const eng::RectTransform* rect = eng::RectTransform::Of(&object.transform());
        if (!rect) return std::nullopt;
        // Starts inside out, so the first corner sets both min and max.
        ScreenRect out{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (const glm::vec3& corner : rect->GetWorldCorners()) {
            const glm::vec2 p = eng::RectTransform::WorldToScreenPoint(uiCamera, corner);
            out.min = glm::min(out.min, p);
            out.max = glm::max(out.max, p);
        }
        return out;
    }

    // Every check of one window already open over the level.
    void CheckWindow(const WindowCase& c) {
        const glm::ivec2 size = GetParam();
        // The reference picture, taken while every part is still showing; each part is later
        // compared against it.
        const eng::Texture with = Picture();
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A parameterised test is named like "AdNotReadyTip/540x960". Cutting at the slash keeps
        // it from being read as a folder in the path, giving tbx_window_AdNotReadyTip_540x960.png.
        test = test.substr(0, test.find('/'));
        const auto file = std::filesystem::temp_directory_path() /
                          ("tbx_window_" + test + "_" + std::to_string(size.x) + "x" +
                           std::to_string(size.y) + ".png");
        std::string why;
        EXPECT_TRUE(with.WritePng(file.string(), &why)) << why;
        BaseWindow* window = WindowMgr::Instance().GetWindow(c.name);
        ASSERT_TRUE(window);
        std::vector<ScreenRect> rects;
        for (const char* path : c.parts) {
            eng::GameObject* part = window->gameObject().Find(path);
            // A part must be active before ChangedShare runs, because that method always leaves it
            // active. A failure here ends CheckWindow, so the later parts and the texts go
            // unchecked.
            ASSERT_TRUE(part && part->IsActiveInHierarchy()) << c.name << " has no shown " << path;
            const auto rect = RectOnScreen(*part);
            ASSERT_TRUE(rect) << path;
            EXPECT_GE(rect->min.x, -0.5f) << c.name << "/" << path << " cut off; " << file;
            EXPECT_GE(rect->min.y, -0.5f) << c.name << "/" << path << " cut off; " << file;
            EXPECT_LE(rect->max.x, size.x + 0.5f) << c.name << "/" << path << " cut off; " << file;
            EXPECT_LE(rect->max.y, size.y + 0.5f) << c.name << "/" << path << " cut off; " << file;
            EXPECT_GT(ChangedShare(*part, with, *rect), 0.05)
                << c.name << "/" << path << " does not show; " << file;
            for (std::size_t i = 0; i < rects.size(); ++i) {
                // Two rectangles are apart when a gap separates them on at least one axis. Half a
                // pixel of slack lets edges touch: a part ending at x = 200.4 is still apart from
                // one starting at 200.
                const bool apart = rect->max.x <= rects[i].min.x + 0.5f ||
                                   rects[i].max.x <= rect->min.x + 0.5f ||
                                   rect->max.y <= rects[i].min.y + 0.5f ||
                                   rects[i].max.y <= rect->min.y + 0.5f;
                EXPECT_TRUE(apart) << c.name << ": " << path << " overlaps " << c.parts[i] << "; "
                                   << file;
            }
            // Added after the comparisons, so a part never meets itself, and in the order of
            // c.parts, so rects[i] belongs to c.parts[i].
            rects.push_back(*rect);
        }
        CheckTexts(window->gameObject(), c.name, file);
    }

    // The share of the part's rectangle whose pixels change when the part is hidden: what the
    // part itself draws, whatever lies behind it.
    double ChangedShare(eng::GameObject& part, const eng::Texture& with, const ScreenRect& r) {
        // Hiding the part hides its children too. It is shown again before returning, so the next
        // part is compared with the complete window.
        part.SetActive(false);
        const eng::Texture hidden = Picture();
        part.SetActive(true);
        int changed = 0, total = 0;
        // Samples every third pixel, one pixel in from the edges: a 302 x 152 rectangle gives 100
        // x 50 = 5000 samples.
        for (float y = r.min.y + 1.0f; y < r.max.y - 1.0f; y += 3.0f)
            for (float x = r.min.x + 1.0f; x < r.max.x - 1.0f; x += 3.0f) {
                ++total;
                if (tbxtest::Difference(with, hidden, {x, y}, 0) > 30.0) ++changed;
            }
        // A rectangle too thin to hold a sample counts as 0, which fails the caller's check
        // instead of dividing by zero.
        return total ? static_cast<double>(changed) / total : 0.0;
    }

    // No shown text needs more room than its rectangle.
    static void CheckTexts(const eng::GameObject& object, const char* window,
                           const std::filesystem::path& file) {
        // Hidden branches are skipped whole, so texts belonging to another state of the window are
        // not measured.
        if (!object.IsActiveInHierarchy()) return;
        if (const auto* text = object.GetComponent<eng::Text>()) {
            const eng::RectTransform* rect = eng::RectTransform::Of(&object.transform());
            const auto onScreen = RectOnScreen(object);
            if (rect && onScreen && !text->GetText().empty() && rect->GetRect().height > 0.0f) {
                // Laid out as drawn: at the screen's pixels per interface unit.
                const eng::Rect r = rect->GetRect();
                // A text 50 units high that covers 36 pixels gives 0.72. This relies on the text
                // not being turned, as a turned one has a taller box. The height test above keeps
                // the divisor from being zero.
                const float pixelsPerUnit = (onScreen->max.y - onScreen->min.y) / r.height;
                const glm::vec2 need = text->PreferredSize(pixelsPerUnit);
                const glm::vec2 room(r.width, r.height);
                // Both sides are in interface units, so the tolerance is one unit, not one pixel.
                EXPECT_LE(need.x, room.x + 1.0f)
                    << window << ": \"" << text->GetText() << "\" is too wide; " << file;
                EXPECT_LE(need.y, room.y + 1.0f)
                    << window << ": \"" << text->GetText() << "\" is too tall; " << file;
            }
        }
        for (const auto& child : object.Children()) CheckTexts(*child, window, file);
    }

    void Run(const WindowCase& c) {
        c.open();
        CheckWindow(c);
    }
};

TEST_P(WindowScreenshotTest, AdvertisementCardAfterItsCountdown) {
    StartLevel(1, VeskGames::AdProviderKind::Local);
    Run({"AdvertisementWindow",
         [this] {
             ADMgr::Instance().ShowRewardAD("UnLockDrawer", [] {});
             // Waits just past the countdown, when the close button must be up; the next test
             // stops after one second and expects the countdown in its place.
             Seconds(AdvertisementWindow::CountdownSeconds + 0.3f);
         },
         {"Root/txtTitle", "Root/btnClose", "Root/Card", "Root/txtHint"}});
}

TEST_P(WindowScreenshotTest, AdvertisementCardCountingDown) {
    StartLevel(1, VeskGames::AdProviderKind::Local);
    Run({"AdvertisementWindow",
         [this] {
             ADMgr::Instance().ShowRewardAD("UnLockDrawer", [] {});
             Seconds(1.0f);
         },
         {"Root/txtTitle", "Root/Countdown", "Root/Card/imgPicture", "Root/Card/txtHeadline",
          "Root/Card/txtBody"}});
}

TEST_P(WindowScreenshotTest, AdNotReadyTip) {
    StartLevel(1);
    Run({"VeskMsgTipWindow",
         [this] {
             // The same request as in the card tests, but with no ad provider.
             ADMgr::Instance().ShowRewardAD("UnLockDrawer", [] {});
             Seconds(0.5f);
         },
         {"Root/imgBG"}});
}

// The parts the time-out and fail windows share.
const std::vector<const char*> kRescueParts = {"Root/BG/Title", "Root/BG/icon", "Root/BG/txtBody",
                                               "Root/BG/btnBuy", "Root/BG/btnAds",
                                               "Root/BG/btnRestart"};

TEST_P(WindowScreenshotTest, TimeOutWindowWhenThePlayerCanPay) {
    StartLevel(1);
    Progress().GoldCount.SetValue(200);
    Run({"TimeOutWindow",
         [this] {
             // One second is left on the clock, so 1.6 seconds runs it out and leaves about 0.6
             // for the window to appear.
             Level().LeftSecTime.SetValue(1);
             Seconds(1.6f);
         },
         kRescueParts});
}

TEST_P(WindowScreenshotTest, TimeOutWindowGreyedWhenThePlayerCannotPay) {
    StartLevel(1);
    Progress().GoldCount.SetValue(20);
    auto parts = kRescueParts;
    // Index 3 is btnBuy in kRescueParts, so this line depends on that list's order. Its "unactive"
    // child must be showing when 20 gold is too little; the shared list stays unchanged because
    // `parts` is a copy.
    parts[3] = "Root/BG/btnBuy/unactive";
    Run({"TimeOutWindow",
         [this] {
             Level().LeftSecTime.SetValue(1);
             Seconds(1.6f);
         },
         parts});
}

TEST_P(WindowScreenshotTest, FailWindowAfterGivingUpAtADeadEnd) {
    StartLevel(3);
    Progress().GoldCount.SetValue(300);
    ASSERT_TRUE(PlayIntoDeadEnd());
    // The dead end has to be noticed by the main window before ReSet is called, since this test is
    // about giving up from that state.
    ASSERT_TRUE(RunUntil([&] { return MainWindow::Instance()->IsTipShown(); }, 3.0f));
    Run({"FailWindow",
         [this] {
             MainWindow::Instance()->ReSet();
             Seconds(0.5f);
         },
         kRescueParts});
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowScreenshotTest,
                         ::testing::Values(glm::ivec2(540, 960), glm::ivec2(720, 960)),
                         [](const auto& info) {
                             // The test library accepts only letters, digits and underscores in
                             // these names, hence "540x960" with no spaces or punctuation.
                             return std::to_string(info.param.x) + "x" +
                                    std::to_string(info.param.y);
                         });
