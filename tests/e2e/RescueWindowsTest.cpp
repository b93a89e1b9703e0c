// The time-out and fail windows in the running game, through the touch road: a time-out revived
// with gold, with an advertisement and restarted; the grey cover following the gold total; a dead
// end given up and rescued with the sort-all for gold or an advertisement, or restarted; the
// analytics each choice reports; the autoplayer's rule for both windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GameSession.h"
#include "engine/ui/Text.h"
#include "game/ads/SDKBundle.h"
#include "game/core/EventRecords.h"
#include "game/ui/AdvertisementWindow.h"
#include "game/ui/FailWindow.h"
#include "game/ui/MainWindow.h"
#include "game/ui/TimeOutWindow.h"
#include "game/ui/VeskMsgTipWindow.h"

namespace {

// Test double for the analytics service: it keeps each event text in the order reported. Has
// compares whole strings, so "AddTime:Level_1" doesn't match a longer text that merely starts with
// it.
struct Recorder : VeskGames::IAnalyticsService {
    std::vector<std::string> events;
    void DesignEvent(std::string_view text) override { events.emplace_back(text); }
    bool Has(std::string_view text) const {
        return std::find(events.begin(), events.end(), text) != events.end();
    }
};

// An unbound control counts as not shown. The hierarchy flag is used because a control that is
// active itself is still invisible under an inactive parent.
bool Shown(const WindowCtrl<eng::RectTransform>& control) {
    const eng::RectTransform* r = control.Get();
    return r && r->gameObject().IsActiveInHierarchy();
}

}  // namespace

class RescueWindowsTest : public GameSession {
protected:
    // The recorder goes in before a test boots the game, so events reported during boot are caught
    // too.
    void SetUp() override { VeskGames::SDKBundle::SetAnalyticsService(recorder); }
    // The game goes down while the recorder is still installed; only then is the service cleared.
    void TearDown() override {
        GameSession::TearDown();
        VeskGames::SDKBundle::SetAnalyticsService(nullptr);
    }

    // The helpers return void because a failing ASSERT returns from the function it stands in. It
    // ends only the helper, and the test itself goes on. Without an explicit provider the level
    // runs with no advertisements.
    void StartLevel(int level, VeskGames::AdProviderKind ads = VeskGames::AdProviderKind::None) {
        Boot(level, ads);
        ASSERT_TRUE(RunUntil([&] { return Playable(); }, 12.0f));
    }
    bool IsOpen(const char* window) { return WindowMgr::Instance().IsOpen(window); }
    // Lets the clock run out and waits for the time-out window.
    void TimeOut() {
        // One second is left instead of zero, so the game's own countdown takes the last step and
        // the normal time-out path runs.
        Level().LeftSecTime.SetValue(1);
        ASSERT_TRUE(RunUntil([&] { return IsOpen("TimeOutWindow"); }, 3.0f));
        ASSERT_EQ(Level().State.Value(), LevelState::Fail);
        Seconds(0.4f);  // the opening animation
    }
    // Turns the control into a screen point and taps there, so the touch passes through the real
    // input path. It doesn't wait afterwards: callers can check what the tap does at once, or add
    // their own delay.
    void TapControl(const eng::Component* control) {
        ASSERT_TRUE(control);
        const auto point = AutoPlayer::ControlScreenPoint(*control);
        ASSERT_TRUE(point);
        Tap(*point);
    }
    // Waits out the add-time effect; whether the clock then shows 01:00 with the level in play.
    void ExpectRevived() {
        // The window must already be closed when this is called, so a caller whose revive takes
        // time has to wait first.
        EXPECT_FALSE(IsOpen("TimeOutWindow"));
        ASSERT_TRUE(RunUntil([&] { return Level().State.Value() == LevelState::Play; }, 4.0f));
        // Read as soon as the level is back in play, before the clock has lost a second: 60
        // seconds left reads "01:00".
        EXPECT_EQ(MainWindow::Instance()->lb_time.Get()->GetText(), "01:00");
        EXPECT_EQ(Level().LeftSecTime.Value(), 60);
        EXPECT_TRUE(recorder->Has("AddTime:Level_" + std::to_string(Level().Config->Level)));
    }
    // Plays into the dead end of level 3 and waits for its tip.
    void ReachDeadEnd() {
        StartLevel(3);
        ASSERT_TRUE(PlayIntoDeadEnd());
        ASSERT_TRUE(RunUntil([&] { return MainWindow::Instance()->IsTipShown(); }, 3.0f));
    }
    // Needs the dead-end tip on screen, because the tapped button belongs to it. The fail window
    // must open from that tap alone; the pause is checked after its opening time.
    void GiveUp() {
        TapControl(MainWindow::Instance()->btnResetClose.Get());
        ASSERT_TRUE(IsOpen("FailWindow"));
        Seconds(0.4f);
        ASSERT_EQ(Level().State.Value(), LevelState::Pause);
    }

    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(RescueWindowsTest, TimeOutRevivedWithExactlyThePrice) {
    StartLevel(1);
    // Exactly the price, the lowest total that still buys: 200 - 200 leaves 0.
    Progress().GoldCount.SetValue(200);
    TimeOut();
    TimeOutWindow* window = TimeOutWindow::Instance();
    EXPECT_EQ(window->txtGold.Get()->GetText(), "200");
    EXPECT_FALSE(Shown(window->transGoldGrey));
    TapControl(window->btnGold.Get());
    EXPECT_EQ(Progress().GoldCount.Value(), 0);
    ExpectRevived();
}

TEST_F(RescueWindowsTest, GreyCoverFollowsTheGoldTotalAndAShortPurseBuysNothing) {
    StartLevel(1);
    // One short of the price, so the tap on the covered button must change neither gold, window
    // nor level state.
    Progress().GoldCount.SetValue(199);
    TimeOut();
    TimeOutWindow* window = TimeOutWindow::Instance();
    EXPECT_TRUE(Shown(window->transGoldGrey));
    TapControl(window->btnGold.Get());
    Seconds(0.5f);
    EXPECT_EQ(Progress().GoldCount.Value(), 199);
    EXPECT_TRUE(IsOpen("TimeOutWindow"));
    EXPECT_EQ(Level().State.Value(), LevelState::Fail);
    // Gold earned by another path while the window is open.
    App::Instance().SendCommand<Command_GetGold>(GoldGetInfo{1});
    // 199 + 1 reaches 200 and the cover goes without a frame in between, so it follows the gold
    // value itself.
    EXPECT_FALSE(Shown(window->transGoldGrey));
    Progress().GoldCount.SetValue(150);
    EXPECT_TRUE(Shown(window->transGoldGrey));
}

TEST_F(RescueWindowsTest, TimeOutRevivedWithAnAdvertisement) {
    StartLevel(1, VeskGames::AdProviderKind::Local);
    Progress().GoldCount.SetValue(0);
    TimeOut();
    TapControl(TimeOutWindow::Instance()->btnAD.Get());
    AdvertisementWindow* card = AdvertisementWindow::Instance();
    ASSERT_TRUE(card->IsShowing());
    EXPECT_EQ(card->Placement(), "AddTime");
    // The countdown running out earns nothing yet; the reward comes only after the card is closed.
    Seconds(AdvertisementWindow::CountdownSeconds + 0.3f);
    EXPECT_TRUE(IsOpen("TimeOutWindow")) << "no reward before the card is closed";
    TapControl(card->btnClose.Get());
    Seconds(0.3f);
    ExpectRevived();
    EXPECT_EQ(Progress().GoldCount.Value(), 0);
    EXPECT_TRUE(recorder->Has("ad_aa_Total_Event:ad_AddTime_Reward_Done"));
}

TEST_F(RescueWindowsTest, TimeOutAdvertisementNotReadyShowsTheTipAndTheWindowStays) {
    // No advertisement provider here, so the tap can only bring up the tip.
    StartLevel(1);
    TimeOut();
    TapControl(TimeOutWindow::Instance()->btnAD.Get());
    EXPECT_TRUE(IsOpen("VeskMsgTipWindow"));
    Seconds(3.0f);
    EXPECT_TRUE(IsOpen("TimeOutWindow"));
    EXPECT_EQ(Level().State.Value(), LevelState::Fail);
    EXPECT_FALSE(recorder->Has("AddTime:Level_1"));
}

TEST_F(RescueWindowsTest, TimeOutRestartReportsTheLossAndStartsTheLevelAgain) {
    StartLevel(1);
    // Enough gold for a revive, so an unchanged total shows that restarting costs nothing.
    Progress().GoldCount.SetValue(500);
    TimeOut();
    TapControl(TimeOutWindow::Instance()->btnClose.Get());
    EXPECT_TRUE(recorder->Has("GameFailed:1:0"));
    EXPECT_FALSE(IsOpen("TimeOutWindow"));
    EXPECT_EQ(Progress().GoldCount.Value(), 500);
    ASSERT_TRUE(RunUntil([&] { return Playable(); }, 12.0f));
    EXPECT_EQ(Level().LeftSecTime.Value(), Level().Config->LevelTime);
}

TEST_F(RescueWindowsTest, DeadEndGivenUpIsRescuedWithTheSortAllForGold) {
    ReachDeadEnd();
    Progress().GoldCount.SetValue(250);
    GiveUp();
    int sorts = 0;
    // Registered after giving up, so it counts only sorts caused by the rescue.
    UnregisterHandle listen =
        App::Instance().RegisterEvent<SortItem>([&](const SortItem&) { ++sorts; });
    TapControl(FailWindow::Instance()->btnBuy.Get());
    // The sort happens within the tap, and 250 - 200 leaves 50. Only the return to play is given
    // time.
    EXPECT_EQ(sorts, 1);
    EXPECT_EQ(Progress().GoldCount.Value(), 50);
    EXPECT_TRUE(recorder->Has("Prop_SortAll:Level_3"));
    EXPECT_TRUE(RunUntil([&] { return Level().State.Value() == LevelState::Play; }, 1.0f))
        << "the level stays paused after the rescue";
    EXPECT_FALSE(IsOpen("FailWindow"));
}

TEST_F(RescueWindowsTest, DeadEndGivenUpIsRescuedWithAnAdvertisement) {
    // Repeats the steps of ReachDeadEnd, which boots without an advertisement provider.
    StartLevel(3, VeskGames::AdProviderKind::Local);
    ASSERT_TRUE(PlayIntoDeadEnd());
    ASSERT_TRUE(RunUntil([&] { return MainWindow::Instance()->IsTipShown(); }, 3.0f));
    Progress().GoldCount.SetValue(0);
    GiveUp();
    EXPECT_FALSE(MainWindow::Instance()->IsTipShown());
    EXPECT_TRUE(Shown(FailWindow::Instance()->transGoldGrey));
    int sorts = 0;
    UnregisterHandle listen =
        App::Instance().RegisterEvent<SortItem>([&](const SortItem&) { ++sorts; });
    TapControl(FailWindow::Instance()->btnAD.Get());
    ASSERT_TRUE(AdvertisementWindow::Instance()->IsShowing());
    EXPECT_EQ(AdvertisementWindow::Instance()->Placement(), "GameOver_SortAll");
    Seconds(AdvertisementWindow::CountdownSeconds + 0.3f);
    TapControl(AdvertisementWindow::Instance()->btnClose.Get());
    // Closing the card doesn't sort at once; the reward follows within 0.15 seconds, and exactly
    // once.
    EXPECT_EQ(sorts, 0);
    Seconds(0.15f);
    EXPECT_EQ(sorts, 1);
    EXPECT_FALSE(recorder->Has("Prop_SortAll:Level_3")) << "an advertisement rescue is no purchase";
    EXPECT_TRUE(RunUntil([&] { return Level().State.Value() == LevelState::Play; }, 1.0f));
}

TEST_F(RescueWindowsTest, FailWindowRestartLeavesTheReloadedLevelToItsBeginWindow) {
    ReachDeadEnd();
    GiveUp();
    TapControl(FailWindow::Instance()->btnClose.Get());
    EXPECT_TRUE(recorder->Has("GameFailed:3:0"));
    EXPECT_FALSE(IsOpen("FailWindow"));
    // The reloaded level belongs to its begin window, which pauses it once open; the fail window's
    // closing animation ends meanwhile and must not put the level into play under it.
    Seconds(0.5f);
    EXPECT_TRUE(IsOpen("BeginWindow"));
    EXPECT_EQ(Level().State.Value(), LevelState::Pause);
    // A second look 2.5 seconds after the tap catches a late callback that would resume the level.
    Seconds(2.0f);
    EXPECT_EQ(Level().State.Value(), LevelState::Pause);
    ASSERT_TRUE(RunUntil([&] { return Playable(); }, 12.0f));
    EXPECT_FALSE(MainWindow::Instance()->IsTipShown());
}

TEST_F(RescueWindowsTest, AutoplayerRevivesWhenItHasTheGoldElseRestarts) {
    struct Case {
        int gold;
        int revives, restarts, levels;
    };
    // 250 covers the price and gives one revive; 199 doesn't, so the player restarts and that
    // counts as one level.
    for (const Case c : {Case{250, 1, 0, 0}, Case{199, 0, 1, 1}}) {
        StartLevel(1);
        Progress().GoldCount.SetValue(c.gold);
        AutoPlayer player;
        Level().LeftSecTime.SetValue(1);
        ASSERT_TRUE(RunUntil(
            [&] {
                // The waiting condition also drives the player: it ticks each time the condition
                // is evaluated, until the first revive or restart.
                player.Tick();
                return player.Stats().revives + player.Stats().restarts > 0;
            },
            5.0f))
            << "gold " << c.gold;
        EXPECT_EQ(player.Stats().timeouts, 1);
        EXPECT_EQ(player.Stats().revives, c.revives) << "gold " << c.gold;
        EXPECT_EQ(player.Stats().restarts, c.restarts) << "gold " << c.gold;
        EXPECT_EQ(player.Stats().levels, c.levels) << "gold " << c.gold;
        EXPECT_FALSE(IsOpen("TimeOutWindow"));
        // Ends this session so the next case can boot its own. It also removes the recorder, so
        // the second case runs without one, and the framework calls TearDown once more after the
        // test; both must stay harmless.
        TearDown();
    }
}
