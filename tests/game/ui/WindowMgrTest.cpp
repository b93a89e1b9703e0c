// The window manager and the window lifecycle: hook order, groups, reopening and closing during
// animations, masks beneath their windows and their reuse, Instance of an unopened window, and
// bad templates. Animations are ticked by hand on unscaled time with the game paused.
#include <algorithm>

#include <gtest/gtest.h>

#include "tests/game/ui/WindowFixture.h"

namespace window_test {
namespace {

using Hooks_t = std::vector<std::string>;

eng::GameObject& ObjectOf(BaseWindow* window) {
    return window->gameObject();
}

class WindowMgrTest : public WindowTest {
protected:
    // The manager is one shared object for all tests. The base fixture clears it before and after
    // each test, so every test here starts with an empty open list.
    WindowMgr& mgr = WindowMgr::Instance();
};

// No tick runs in this test, so PlainWindow must finish opening and closing inside the calls
// themselves. The hook log only grows, which is why each expected list repeats the one before it.
TEST_F(WindowMgrTest, OpenAndCloseRunTheHooksInOrderAndShowThenHide) {
    PlainWindow* window = PlainWindow::Instance();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Hooks("PlainWindow"), (Hooks_t{"InitCtrl"}));
    EXPECT_FALSE(ObjectOf(window).IsActiveSelf());

    mgr.OpenWindow<PlainWindow>();
    EXPECT_EQ(Hooks("PlainWindow"), (Hooks_t{"InitCtrl", "OnPreOpen", "InitMsg", "OnOpen"}));
    EXPECT_TRUE(window->hasOpen);
    EXPECT_TRUE(ObjectOf(window).IsActiveInHierarchy());
    EXPECT_EQ(mgr.OpenList(), (Hooks_t{"PlainWindow"}));

    mgr.CloseWindow<PlainWindow>();
    EXPECT_EQ(Hooks("PlainWindow"), (Hooks_t{"InitCtrl", "OnPreOpen", "InitMsg", "OnOpen",
                                             "ClearMsg", "OnPreClose", "OnClose"}));
    EXPECT_FALSE(window->hasOpen);
    EXPECT_FALSE(ObjectOf(window).IsActiveSelf());
    EXPECT_TRUE(mgr.OpenList().empty());

    // Closing a closed window does nothing.
    mgr.CloseWindow<PlainWindow>();
    // Seven is InitCtrl plus three opening and three closing hooks; a second close that did
    // anything would add to it.
    EXPECT_EQ(Hooks("PlainWindow").size(), 7u);
}

TEST_F(WindowMgrTest, OpeningTwiceKeepsOneEntryAndDoesNotReopen) {
    mgr.OpenWindow<PlainWindow>();
    mgr.OpenWindow<FadeWindow>();
    mgr.OpenWindow<PlainWindow>();
    // FadeWindow is listed although its opening animation has not been ticked: a window enters the
    // list when opening starts, not when it ends.
    EXPECT_EQ(mgr.OpenList(), (Hooks_t{"PlainWindow", "FadeWindow"}));
    // The list alone cannot show a second opening that leaves the entry in its place, so the hook
    // calls are counted as well.
    EXPECT_EQ(std::count(HookLog().begin(), HookLog().end(), "PlainWindow:OnPreOpen"), 1);
    // Not brought to the front either.
    EXPECT_LT(ObjectOf(PlainWindow::Instance()).GetSiblingIndex(),
              ObjectOf(FadeWindow::Instance()).GetSiblingIndex());
}

TEST_F(WindowMgrTest, InstanceOfANeverOpenedWindowIsCreatedHiddenAndStaysTheSame) {
    FadeWindow* window = FadeWindow::Instance();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->hasOpen);
    EXPECT_FALSE(ObjectOf(window).IsActiveSelf());
    EXPECT_TRUE(mgr.OpenList().empty());
    EXPECT_EQ(Hooks("FadeWindow"), (Hooks_t{"InitCtrl"}));
    EXPECT_EQ(FadeWindow::Instance(), window);
    // The typed and the named lookup must share one object; otherwise a caller by name would open
    // a different window from the one held through Instance.
    EXPECT_EQ(mgr.GetWindow("FadeWindow"), window);
    // Effects on the hidden window run on an inactive object and open nothing.
    window->transform().SetLocalScale(glm::vec3(2.0f));
    EXPECT_FALSE(ObjectOf(window).IsActiveInHierarchy());
}

TEST_F(WindowMgrTest, ANonZeroGroupHoldsOneOpenWindowGroupZeroNone) {
    mgr.OpenWindow<GroupWindowA>();
    mgr.OpenWindow<GroupWindowB>();
    // A closes with its own animation before B opens.
    EXPECT_EQ(mgr.OpenList(), (Hooks_t{"GroupWindowB"}));
    GroupWindowA* a = GroupWindowA::Instance();
    // The two flags part during a closing animation: hasOpen drops as soon as the close is asked
    // for, while the object stays active until the animation ends.
    EXPECT_FALSE(a->hasOpen);
    EXPECT_TRUE(ObjectOf(a).IsActiveSelf());
    const auto& log = HookLog();
    EXPECT_LT(std::find(log.begin(), log.end(), "GroupWindowA:OnPreClose"),
              std::find(log.begin(), log.end(), "GroupWindowB:OnPreOpen"));
    // Ten frames of 0.02 s, enough to finish A's closing; only then is it hidden and OnClose
    // recorded.
    Tick(0.2f);
    EXPECT_FALSE(ObjectOf(a).IsActiveSelf());
    EXPECT_EQ(Hooks("GroupWindowA").back(), "OnClose");

    mgr.OpenWindow<PlainWindow>();
    mgr.OpenWindow<FadeWindow>();
    // Windows of group 0 close neither each other nor the open window of another group.
    EXPECT_EQ(mgr.OpenList(), (Hooks_t{"GroupWindowB", "PlainWindow", "FadeWindow"}));
}

TEST_F(WindowMgrTest, CloseGroupWindowClosesOnlyThatGroup) {
    mgr.OpenWindow<PlainWindow>();
    mgr.OpenWindow<GroupWindowB>();
    mgr.OpenWindow<GroupFiveWindow>();
    // Group 0 has no limit of one window, yet it can still be closed as a group. The list is
    // checked without a tick, since entries leave it when closing starts.
    mgr.CloseGroupWindow(0);
    EXPECT_EQ(mgr.OpenList(), (Hooks_t{"GroupWindowB", "GroupFiveWindow"}));
    mgr.CloseGroupWindow(3);
    EXPECT_EQ(mgr.OpenList(), (Hooks_t{"GroupFiveWindow"}));
}

TEST_F(WindowMgrTest, ClosingDuringTheOpeningAnimationNeverRunsThatOnOpen) {
    mgr.OpenWindow<FadeWindow>();
    FadeWindow* window = FadeWindow::Instance();
    Tick(0.1f);
    // An alpha strictly between 0 and 1 proves that the close below really interrupts an opening
    // under way.
    EXPECT_GT(window->canvasGroup->Alpha(), 0.0f);
    EXPECT_LT(window->canvasGroup->Alpha(), 1.0f);
    mgr.CloseWindow<FadeWindow>();
    // Long enough for the closing to reach OnClose. An opening tween that outlived the close and
    // finished in this time would add an OnOpen to the list below.
    Tick(0.4f);
    // ClearMsg runs even though OnOpen never did, because InitMsg already had; the two stay paired
    // when an opening is cut short.
    EXPECT_EQ(Hooks("FadeWindow"),
              (Hooks_t{"InitCtrl", "OnPreOpen", "InitMsg", "ClearMsg", "OnPreClose", "OnClose"}));
    EXPECT_FALSE(ObjectOf(window).IsActiveSelf());
    EXPECT_FLOAT_EQ(window->canvasGroup->Alpha(), 0.0f);
}

TEST_F(WindowMgrTest, ReopeningDuringTheClosingAnimationStaysVisibleAndTakesAFreeMask) {
    mgr.OpenWindow<AnimWindow>();
    Tick(0.2f);
    AnimWindow* window = AnimWindow::Instance();
    ASSERT_TRUE(window->mask);
    // Kept only to compare identity later. A released mask is hidden and stays in the manager's
    // list, so the same object can come back.
    eng::GameObject* firstMask = window->mask->ItemGO.Get();

    mgr.CloseWindow<AnimWindow>();
    Tick(0.1f);
    const float midScale = window->transform().LocalScale().x;
    EXPECT_GT(midScale, 0.0f);
    EXPECT_LT(midScale, 1.0f);

    mgr.OpenWindow<AnimWindow>();
    // Reset and opening again from nothing, both halves of the animation.
    EXPECT_FLOAT_EQ(window->transform().LocalScale().x, 0.0f);
    EXPECT_FLOAT_EQ(window->canvasGroup->Alpha(), 0.0f);
    // Also gives the interrupted closing time to do harm: had its tween survived the reopening, it
    // could still hide the window or record OnClose.
    Tick(0.4f);
    EXPECT_TRUE(ObjectOf(window).IsActiveSelf());
    EXPECT_FLOAT_EQ(window->transform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(window->canvasGroup->Alpha(), 1.0f);
    // The interrupted closing never completes, so there is no OnClose, while OnOpen counts both
    // the first opening and the reopening.
    EXPECT_EQ(std::count(HookLog().begin(), HookLog().end(), "AnimWindow:OnClose"), 0);
    EXPECT_EQ(std::count(HookLog().begin(), HookLog().end(), "AnimWindow:OnOpen"), 2);

    // The old mask was released and the first free one (the same) placed under the window.
    ASSERT_EQ(mgr.MaskItemViewList().size(), 1u);
    ASSERT_TRUE(window->mask);
    EXPECT_EQ(window->mask->ItemGO.Get(), firstMask);
    EXPECT_EQ(window->mask->State, UIMaskState::Use);
    EXPECT_TRUE(firstMask->IsActiveSelf());
    // The mask must be the sibling just before its window, for example 3 and 4. Further down, it
    // would leave windows in between uncovered; further up, it would cover its own window.
    EXPECT_EQ(firstMask->GetSiblingIndex() + 1, ObjectOf(window).GetSiblingIndex());
}

TEST_F(WindowMgrTest, MasksSitDirectlyBeneathTheirWindowsAndAreReused) {
    mgr.OpenWindow<PlainWindow>();
    mgr.OpenWindow<MaskedWindow>();
    mgr.OpenWindow<OtherMaskedWindow>();
    ASSERT_EQ(mgr.MaskItemViewList().size(), 2u);

    eng::GameObject& canvas = root->normalCanvas->gameObject();
    std::vector<std::string> order;
    // Hidden children are skipped, so the order holds just what is shown on the canvas.
    for (const auto& child : canvas.Children())
        if (child->IsActiveSelf()) order.push_back(child->Name());
    // Each mask covers the earlier windows, not its own.
    EXPECT_EQ(order, (Hooks_t{"Win_PlainWindow", "Mask", "Win_MaskedWindow", "Mask",
                              "Win_OtherMaskedWindow"}));

    eng::GameObject* first = mgr.MaskItemViewList()[0]->ItemGO.Get();
    mgr.CloseWindow<MaskedWindow>();
    mgr.CloseWindow<OtherMaskedWindow>();
    // Closing frees the masks without removing them: both entries stay in the list, hidden and in
    // state None, ready for the next window.
    for (const auto& view : mgr.MaskItemViewList()) {
        EXPECT_EQ(view->State, UIMaskState::None);
        EXPECT_FALSE(view->ItemGO->IsActiveSelf());
    }
    // The window also lets go of its mask, so a closed window keeps no hold on one that another
    // window may take.
    EXPECT_FALSE(MaskedWindow::Instance()->mask);

    mgr.OpenWindow<OtherMaskedWindow>();
    ASSERT_EQ(mgr.MaskItemViewList().size(), 2u);
    // Both masks are free, so the search takes the entry at index 0 and the list stays at two.
    EXPECT_EQ(OtherMaskedWindow::Instance()->mask->ItemGO.Get(), first);
    // A reused mask has to be moved as well, since its old place in the canvas belonged to an
    // earlier opening.
    EXPECT_EQ(first->GetSiblingIndex() + 1,
              ObjectOf(OtherMaskedWindow::Instance()).GetSiblingIndex());
}

TEST_F(WindowMgrTest, ACustomAnimationIsReportedAndTheHooksStillRun) {
    eng::LogCapture log;
    mgr.OpenWindow<CustomWindow>();
    // Matches only part of the message, the words for "not implemented".
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "未实现"));
    // With no animation to wait for, OnOpen has already run when OpenWindow returns, without a
    // tick.
    EXPECT_EQ(Hooks("CustomWindow").back(), "OnOpen");
    mgr.CloseWindow<CustomWindow>();
    EXPECT_EQ(Hooks("CustomWindow").back(), "OnClose");
    EXPECT_FALSE(ObjectOf(CustomWindow::Instance()).IsActiveSelf());
}

TEST_F(WindowMgrTest, AMissingTemplateIsReportedOnceAndLaterRequestsFailQuietly) {
    eng::LogCapture log;
    mgr.OpenWindow("GhostWindow");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "无法获得窗口GhostWindow资源！"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "open window fail window is null GhostWindow"));
    // Emptied so that the checks below see only what the second request logs.
    log.Clear();
    // Closing an unknown window logs the same "open window fail" text as opening one, so that text
    // does not tell which call was made.
    mgr.CloseWindow("GhostWindow");
    EXPECT_FALSE(log.Contains("无法获得窗口"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "open window fail window is null GhostWindow"));
    EXPECT_EQ(mgr.GetWindow("GhostWindow"), nullptr);
    // The game goes on.
    mgr.OpenWindow<PlainWindow>();
    EXPECT_EQ(mgr.OpenList(), (Hooks_t{"PlainWindow"}));
}

TEST_F(WindowMgrTest, ATemplateWithoutItsWindowComponentGivesNoWindow) {
    eng::LogCapture log;
    EXPECT_EQ(mgr.GetWindow("NoScriptWindow"), nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "预制上没有挂对应的脚本:NoScriptWindow"));
    mgr.OpenWindow("NoScriptWindow");
    EXPECT_TRUE(
        log.Contains(eng::LogLevel::Error, "open window fail window is null NoScriptWindow"));
    // Pending destruction is carried out first, so Find shows whether the object made from the
    // rejected template is really gone.
    scene.FlushDestroyed();
    EXPECT_EQ(scene.Find("Win_NoScriptWindow"), nullptr);
}

TEST_F(WindowMgrTest, AWindowUnderAnotherClassNameIsReportedAndClosesUnderItsOwnName) {
    eng::LogCapture log;
    mgr.OpenWindow("MisnamedWindow");
    EXPECT_TRUE(
        log.Contains(eng::LogLevel::Error, "ui/Win_MisnamedWindow carries the window PlainWindow"));
    // The window is stored under the name it was asked for, not under the class name of its
    // component.
    BaseWindow* window = mgr.GetWindow("MisnamedWindow");
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window, PlainWindow::Instance());
    EXPECT_EQ(window->WindowKey(), "MisnamedWindow");
    // This call passes no name, so the window must close under its own key. Under its class name
    // the manager would reach the separate PlainWindow created above, and MisnamedWindow would
    // stay in the open list.
    window->CloseWindow();
    EXPECT_TRUE(mgr.OpenList().empty());
    EXPECT_FALSE(window->gameObject().IsActiveSelf());
}

TEST_F(WindowMgrTest, ABrokenChildPathNamesTheWindowAndThePathAndIsHarmlessLater) {
    eng::LogCapture log;
    BrokenPathWindow* window = BrokenPathWindow::Instance();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Win_BrokenPathWindow"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "\"Root/BG/btnAds\""));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "\"Root/Title\""));
    // One error for each of the two missing paths; the third control binds to "Root" and adds
    // none.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 2u);
    EXPECT_EQ(window->btnMissing.Get(), nullptr);
    EXPECT_TRUE(window->imgPanel);

    log.Clear();
    int calls = 0;
    window->btnMissing.Do([&](eng::Button&) { ++calls; });
    window->txtMissing.Do([&](eng::Text& t) {
        t.SetText("x");
        ++calls;
    });
    window->imgPanel.Do([&](eng::Image&) { ++calls; });
    mgr.OpenWindow<BrokenPathWindow>();
    // Do skips its callback when the control is unbound, so only imgPanel counts, and SetText is
    // never called on a missing text.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
    // This window does not record its hooks, so hasOpen is the sign that it opened.
    EXPECT_TRUE(window->hasOpen);
}

}  // namespace
}  // namespace window_test
