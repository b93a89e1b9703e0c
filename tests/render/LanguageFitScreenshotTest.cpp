// Every window in every language the settings offer, over a level at 540 x 960 and 720 x 960: no
// shown text needs more room than its rectangle gives, whichever language is the longest for it.
// The settings window and its "How to play" card, the begin, settlement, fail and time-out
// windows are pictured in German, Russian and simplified Chinese
// (tbx_lang_<window>_<language>_<w>x<h>.png in the temporary folder).
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "GameScreenshot.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/ADMgr.h"
#include "game/ui/BuyPropWindow.h"
#include "game/ui/MainWindow.h"
#include "game/ui/RateWindow.h"
#include "game/ui/RewardWindow.h"
#include "game/ui/SettingsWindow.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/VeskMsgTipWindow.h"
#include "game/util/LanguageMgr.h"

namespace {

// One running game is led through a table of cases, each holding the window's name to wait for and
// the call that opens it. For each case the test opens the window, switches through the offered
// languages while it stays open, measures the shown texts, takes pictures of some and clears the
// window away before the next. Overflowing does the measuring, walking down from a window's root
// object. The language belongs to a shared manager, so it is set back to English after each case
// and again in TearDown.
struct WindowCase {
    const char* name;
    std::function<void()> open;
    const char* label = nullptr;  // the picture's name when not the window's
};

void Open(const char* name) {
    WindowMgr::Instance().OpenWindow(name);
}

// The calls are only stored here and reach for the windows when they are run, so building the list
// needs no open window.
std::vector<WindowCase> Windows() {
    return {
        {"SettingsWindow", [] { Open("SettingsWindow"); }},
        {"SettingsWindow",
         [] {
             // The window must be opened first; the button's click handler is then run directly,
             // without a pointer event.
             Open("SettingsWindow");
             SettingsWindow::Instance()->btnHowTo.Get()->onClick.Invoke();
         },
         "HowToPlay"},
        // The dead-end tip over the level, shown as the main window shows it.
        {"MainWindow", [] { MainWindow::Instance()->ShowRefreshTip(true); }, "DeadEndTip"},
        {"BeginWindow", [] { Open("BeginWindow"); }},
        {"AccountWindow", [] { Open("AccountWindow"); }},
        {"TreasureWindow", [] { Open("TreasureWindow"); }},
        {"FailWindow", [] { Open("FailWindow"); }},
        {"TimeOutWindow", [] { Open("TimeOutWindow"); }},
        {"RewardWindow",
         [] {
             // The window needs a reward to show and takes the first entry of the level data; at()
             // throws if that list is empty.
             RewardWindow::Instance()->OpenThis(
                 CurrencyType::Gold, App::Instance().GetModel<LevelInfoData>().BoxInfoList.at(0));
         }},
        {"BuyPropWindow", [] { BuyPropWindow::Instance()->OpenThis(PropState::Freezing); }},
        {"SkinWindow", [] { Open("SkinWindow"); }},
        {"RateWindow", [] { RateWindow::Instance()->OpenThis(); }},
        {"RateStarWindow", [] { Open("RateStarWindow"); }},
        {"VeskMsgTipWindow", [] { VeskMsgTipWindow::Instance()->ShowTip(ADMgr::AdNotReadyTip); }},
        {"AdvertisementWindow", [] { ADMgr::Instance().ShowRewardAD("UnLockDrawer", [] {}); }},
    };
}

// The windows a person looks at in the three languages.
const std::set<std::string> kPictured = {"SettingsWindow", "HowToPlay",  "BeginWindow",
                                         "AccountWindow",  "FailWindow", "TimeOutWindow"};
// The number is what SwitchLanguage takes, the tag goes into the picture's file name.
const std::vector<std::pair<std::int32_t, const char*>> kPicturedLanguages = {
    {15, "de"}, {30, "ru"}, {40, "zh"}};

}  // namespace

class LanguageFitScreenshotTest : public tbxtest::GameScreenshot,
                                  public ::testing::WithParamInterface<glm::ivec2> {
public:
    void SetUp() override { OpenWindow(GetParam()); }
    void TearDown() override {
        // Needed although the test resets the language itself: a failed ASSERT leaves the loop
        // early and would hand its last language on to the next test.
        LanguageMgr::Instance().SwitchLanguage(LanguageMgr::kEnglish);
        GameScreenshot::TearDown();
    }

    // The texts of `object` and below that need more room than their rectangles, as
    // "<window>/<object> "<text>"" lines; `checked` counts the texts looked at.
    static void Overflowing(const eng::GameObject& object, const std::string& where,
                            std::vector<std::string>& out, int& checked) {
        // An inactive object hides everything below it, so the whole branch is left out.
        if (!object.IsActiveInHierarchy()) return;
        const auto* text = object.GetComponent<eng::Text>();
        const auto* rect = eng::RectTransform::Of(&object.transform());
        // The height check also protects the division by r.height below.
        if (text && rect && !text->GetText().empty() && rect->GetRect().height > 0.0f) {
            const UIRootTwoD* root = UIRootTwoD::Instance();
            const eng::Camera* camera = root ? root->UICamera.Get() : nullptr;
            // Start values beyond any screen, so the first corner replaces both.
            float low = 1e9f, high = -1e9f;
            for (const glm::vec3& corner : rect->GetWorldCorners()) {
                const float y = eng::RectTransform::WorldToScreenPoint(camera, corner).y;
                low = std::min(low, y);
                high = std::max(high, y);
            }
            // Laid out as drawn: at the screen's pixels per interface unit.
            const eng::Rect r = rect->GetRect();
            // A rectangle 40 units high that covers 60 pixels gives a scale of 1.5. The size that
            // comes back is compared in interface units, like the rectangle itself.
            const glm::vec2 need = text->PreferredSize((high - low) / r.height);
            ++checked;
            // One unit of slack absorbs rounding: in a width of 100 a need of 101 passes and 101.5
            // is reported.
            if (need.x > r.width + 1.0f || need.y > r.height + 1.0f)
                out.push_back(where + "/" + object.Name() + " \"" + text->GetText() + "\" needs " +
                              std::to_string(int(need.x)) + "x" + std::to_string(int(need.y)) +
                              ", has " + std::to_string(int(r.width)) + "x" +
                              std::to_string(int(r.height)));
        }
        for (const auto& child : object.Children())
            Overflowing(*child, where + "/" + object.Name(), out, checked);
    }

    std::string Size() const {
        return std::to_string(GetParam().x) + "x" + std::to_string(GetParam().y);
    }
};

TEST_P(LanguageFitScreenshotTest, EveryWindowsTextsFitInEveryOfferedLanguage) {
    Boot(2, VeskGames::AdProviderKind::Local);
    eng::Camera::SetScreenSize(GetParam());
    ASSERT_TRUE(RunUntil([&] { return WindowMgr::Instance().IsOpen("BeginWindow"); }, 15.0f));
    // Closed so that the cases start from the bare level; the window has a case of its own later.
    WindowMgr::Instance().CloseWindow("BeginWindow");
    ASSERT_TRUE(RunUntil([&] { return Playable(); }, 15.0f));
    Seconds(0.5f);
    LanguageMgr& languages = LanguageMgr::Instance();
    // With a short list the loops below would pass while checking next to nothing.
    ASSERT_GE(languages.OfferedLanguages().size(), 10u) << "the shipped table offers its languages";

    for (const WindowCase& w : Windows()) {
        w.open();
        ASSERT_TRUE(RunUntil([&] { return WindowMgr::Instance().IsOpen(w.name); }, 3.0f)) << w.name;
        // Measuring during the animation could read corners that are still moving and so get a
        // wrong scale.
        Seconds(0.6f);  // the opening animation
        BaseWindow* window = WindowMgr::Instance().GetWindow(w.name);
        ASSERT_TRUE(window) << w.name;
        for (const auto& [code, name] : languages.OfferedLanguages()) {
            languages.SwitchLanguage(code);
            std::vector<std::string> overflowing;
            int checked = 0;
            Overflowing(window->gameObject(), w.name, overflowing, checked);
            // The main window stays visible under the others, so its texts are measured too, but
            // not twice when it is the case itself.
            if (window != MainWindow::Instance())
                Overflowing(MainWindow::Instance()->gameObject(), "MainWindow", overflowing,
                            checked);
            // Guards against a pass in which hardly any text was found.
            EXPECT_GT(checked, 3) << w.name;
            // Reported without stopping, so one run lists the misfits of all languages.
            for (const std::string& o : overflowing) ADD_FAILURE() << name << ": " << o;
        }
        // Two cases open SettingsWindow; the label keeps their pictures apart.
        const std::string label = w.label ? w.label : w.name;
        if (kPictured.count(label)) {
            for (const auto& [code, tag] : kPicturedLanguages) {
                languages.SwitchLanguage(code);
                // Gives names such as tbx_lang_HowToPlay_de_540x960.png, so the two sizes do not
                // overwrite each other.
                Keep(Picture(), "lang_" + label + "_" + tag + "_" + Size());
            }
        }
        languages.SwitchLanguage(LanguageMgr::kEnglish);
        // The main window belongs to the level and has to stay for the following cases, so only
        // its tip is hidden.
        if (std::string(w.name) == "MainWindow") {
            MainWindow::Instance()->ShowRefreshTip(false);
            continue;
        }
        WindowMgr::Instance().CloseWindow(w.name);
        // Without this wait the next case could take the closing window for its own, as IsOpen
        // goes by name and SettingsWindow comes twice in a row.
        RunUntil([&] { return !WindowMgr::Instance().IsOpen(w.name); }, 3.0f);
        Seconds(0.5f);
    }
}

// Runs the whole walk once per size. The names come out as 540x960 and 720x960, since test names
// may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sizes, LanguageFitScreenshotTest,
                         ::testing::Values(glm::ivec2(540, 960), glm::ivec2(720, 960)),
                         [](const auto& info) {
                             return std::to_string(info.param.x) + "x" +
                                    std::to_string(info.param.y);
                         });
