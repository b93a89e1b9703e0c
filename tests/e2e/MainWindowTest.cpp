// The main window over a running level: the clock and its warnings, the stock badges, and the prop
// buttons' rules (empty stock, busy level, freeze always allowed, sort-all hides the tip).
#include <gtest/gtest.h>

#include "GameSession.h"
#include "engine/core/Log.h"
#include "game/core/EventRecords.h"
#include "game/scene/AutoPlayer.h"
#include "game/ui/MainWindow.h"

TEST(MainWindowClock, FormatsMinutesAndSecondsDroppingHours) {
    struct Case {
        int seconds;
        const char* text;
    };
    for (const Case& c : {Case{0, "00:00"}, Case{65, "01:05"}, Case{3599, "59:59"},
                          Case{3725, "02:05"}, Case{-4, "00:00"}})
        EXPECT_EQ(MainWindow::FormatClock(c.seconds), c.text) << c.seconds;
}

class MainWindowTest : public GameSession {
protected:
    void SetUp() override {
        Boot(3);
        ASSERT_TRUE(RunUntil([&] { return Playable(); }, 12.0f));
        hud_ = MainWindow::Instance();
        ASSERT_TRUE(hud_);
    }
    bool Shown(const eng::Component* c) { return c && c->gameObject().IsActiveSelf(); }
    void Click(eng::Button* button) { ASSERT_TRUE(GameSession::Click(button)); }
    MainWindow* hud_ = nullptr;
};

TEST_F(MainWindowTest, ClockWarnsAtThirtyAndTenSeconds) {
    struct Case {
        int seconds;
        bool animated, red;
        const char* text;
    };
    for (const Case& c : {Case{31, false, false, "00:31"}, Case{30, true, false, "00:30"},
                          Case{10, true, true, "00:10"}, Case{0, false, false, "00:00"}}) {
        Level().LeftSecTime.SetValue(c.seconds);
        EXPECT_EQ(hud_->aniTime.Get()->IsEnabled(), c.animated) << c.seconds;
        EXPECT_EQ(Shown(hud_->transRedTime.Get()), c.red) << c.seconds;
        EXPECT_EQ(hud_->lb_time.Get()->GetText(), c.text);
    }
}

TEST_F(MainWindowTest, StockBadgesAndPropRules) {
    Progress().ClearCount.SetValue(0);
    EXPECT_TRUE(Shown(hud_->transClearShow.Get()));
    Progress().ClearCount.SetValue(1);
    EXPECT_FALSE(Shown(hud_->transClearShow.Get()));
    EXPECT_EQ(hud_->txtClear.Get()->GetText(), "1");

    // Busy level: clear and change are ignored and keep their stock; freeze is used.
    Progress().ChangeCount.SetValue(1);
    Progress().FreezingCount.SetValue(1);
    Level().MagicState = LevelState::ShowMagic;
    Click(hud_->btnClear.Get());
    Click(hud_->btnChange.Get());
    EXPECT_EQ(Progress().ClearCount.Value(), 1);
    EXPECT_EQ(Progress().ChangeCount.Value(), 1);
    Click(hud_->btnIce.Get());
    EXPECT_EQ(Progress().FreezingCount.Value(), 0);
    EXPECT_GT(Level().FreeTime.Value(), 0);
    EXPECT_TRUE(Shown(hud_->transIceShow.Get()));
    Level().MagicState = LevelState::Play;

    // Stock 1: a click uses it, the badge shows and the count reads 0.
    int removals = 0;
    UnregisterHandle listen =
        App::Instance().RegisterEvent<RemoveItemInfo>([&](const RemoveItemInfo&) { ++removals; });
    Click(hud_->btnClear.Get());
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(Progress().ClearCount.Value(), 0);
    EXPECT_EQ(hud_->txtClear.Get()->GetText(), "0");
    EXPECT_TRUE(Shown(hud_->transClearShow.Get()));
    // Stock 0: nothing is sent (the buy-prop window is asked for).
    Seconds(2.0f);
    Click(hud_->btnClear.Get());
    EXPECT_EQ(removals, 1);
}

TEST_F(MainWindowTest, SortAllFromTheTipResumesTheLevelFirst) {
    hud_->ShowRefreshTip(true);
    EXPECT_EQ(Level().State.Value(), LevelState::Pause);
    EXPECT_TRUE(hud_->IsTipShown());
    EXPECT_TRUE(hud_->canvas.Get()->OverrideSorting());
    Progress().SortAllCount.SetValue(1);
    LevelState stateAtSort = LevelState::Init;
    UnregisterHandle listen = App::Instance().RegisterEvent<SortItem>(
        [&](const SortItem&) { stateAtSort = Level().State.Value(); });
    // The sort-all button stays clickable above the tip.
    Click(hud_->btnRefresh.Get());
    EXPECT_EQ(stateAtSort, LevelState::Play);
    EXPECT_FALSE(hud_->IsTipShown());
    EXPECT_FALSE(hud_->canvas.Get()->OverrideSorting());
}

TEST_F(MainWindowTest, ClosingTheTipPlaysOn) {
    hud_->ShowRefreshTip(true);
    Click(hud_->btnResetClose.Get());
    EXPECT_FALSE(hud_->IsTipShown());
    EXPECT_EQ(Level().State.Value(), LevelState::Play);
}

// A prop pressed at any moment the level is not being played does nothing and spends nothing:
// the level keeps its state, no command goes out.
TEST_F(MainWindowTest, PropsAndTheSkinButtonActOnlyWhileTheLevelIsPlayed) {
    int commands = 0;
    UnregisterList listen;
    App& app = App::Instance();
    listen.Add(app.RegisterEvent<RemoveItemInfo>([&](const RemoveItemInfo&) { ++commands; }));
    listen.Add(app.RegisterEvent<ChangeItemInfo>([&](const ChangeItemInfo&) { ++commands; }));
    listen.Add(app.RegisterEvent<SortItem>([&](const SortItem&) { ++commands; }));
    for (const LevelState state : {LevelState::Init, LevelState::ChooseMagic, LevelState::ShowMagic,
                                   LevelState::Pause, LevelState::End, LevelState::Fail}) {
        SCOPED_TRACE(ToString(state));
        for (ObservableValue<int>* stock : {&Progress().ClearCount, &Progress().ChangeCount,
                                            &Progress().FreezingCount, &Progress().SortAllCount})
            stock->SetValue(1);
        Level().State.SetValueWithoutEvent(state);
        eng::LogCapture log;
        for (eng::Button* b : {hud_->btnClear.Get(), hud_->btnChange.Get(), hud_->btnIce.Get(),
                               hud_->btnRefresh.Get(), hud_->btnSkin.Get()})
            Click(b);
        EXPECT_EQ(Level().State.Value(), state);
        EXPECT_EQ(commands, 0);
        EXPECT_EQ(Level().FreeTime.Value(), 0);
        EXPECT_EQ(Progress().ClearCount.Value() + Progress().ChangeCount.Value() +
                      Progress().FreezingCount.Value() + Progress().SortAllCount.Value(),
                  4);
        EXPECT_FALSE(log.Contains(eng::LogLevel::Warning, "SkinWindow"));
        EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "SkinWindow"));
        EXPECT_FALSE(WindowMgr::Instance().IsOpen("SkinWindow"));
    }
    // An empty stock outside play asks for no buy window either.
    Progress().ClearCount.SetValue(0);
    eng::LogCapture log;
    Click(hud_->btnClear.Get());
    EXPECT_FALSE(log.Contains(eng::LogLevel::Warning, "BuyPropWindow"));
    EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "BuyPropWindow"));
    Level().State.SetValueWithoutEvent(LevelState::Play);
}

// The shuffle pressed during the end-of-level show once set the level back to Play and left the
// next level busy, refusing every prop for good.
TEST_F(MainWindowTest, AShufflePressedDuringTheEndOfLevelShowLeavesTheNextLevelPlayable) {
    Progress().SortAllCount.SetValue(1);
    Progress().ClearCount.SetValue(1);
    App::Instance().SendCommand<Command_GM_PassLevel>();
    Seconds(2.5f);
    ASSERT_EQ(Level().State.Value(), LevelState::End);
    Click(hud_->btnRefresh.Get());
    Seconds(0.5f);
    Click(hud_->btnRefresh.Get());
    EXPECT_EQ(Progress().SortAllCount.Value(), 1);
    EXPECT_EQ(Level().State.Value(), LevelState::End);

    AutoPlayer player;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (Progress().CurrentLevel.Value() == 4 && Playable() && !player.IsBusy()) return true;
            player.Tick();
            return false;
        },
        30.0f));
    Seconds(0.5f);  // the opening show of the drawers
    ASSERT_TRUE(Playable()) << ToString(Level().State.Value()) << " " << ToString(Level().MagicState);
    int removals = 0;
    UnregisterHandle listen =
        App::Instance().RegisterEvent<RemoveItemInfo>([&](const RemoveItemInfo&) { ++removals; });
    Click(hud_->btnClear.Get());
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(Progress().ClearCount.Value(), 0);
}

TEST_F(MainWindowTest, HidingTheTipResumesOnlyItsOwnPause) {
    // Without a tip shown, its close button and a hide leave an ended level ended.
    Level().State.SetValueWithoutEvent(LevelState::End);
    hud_->ShowRefreshTip(false);
    hud_->ReSet();
    EXPECT_EQ(Level().State.Value(), LevelState::End);
    Level().State.SetValueWithoutEvent(LevelState::Play);
}
