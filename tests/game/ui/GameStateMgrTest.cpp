// Game-state switches: the groups 0..4 close (5 and above stay), each state's windows open, the
// same-state and undefined-state errors, and the level-1 rule of the Main state (on a real
// container; the Main-state windows count as asked for when open or refused for want of their
// registration in this program).
#include <algorithm>

#include <gtest/gtest.h>

#include "game/core/Send.h"
#include "game/level/LevelInfoData.h"
#include "game/ui/GameStateMgr.h"
#include "game/ui/LoadingWindow.h"
#include "tests/game/ui/WindowFixture.h"
#include "tests/scenarios/LevelScenario.h"

namespace window_test {
namespace {

using Names = std::vector<std::string>;

// The state manager is a singleton, so its states carry over from one test to the next unless the
// fixture resets them.
class GameStateMgrTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The fields are set directly because SwitchState would also close and open windows.
        states.curState = GameState::None;
        states.preState = GameState::None;
    }
    // The windows the manager failed to open, in the order it tried.
    static Names FailedOpens(const eng::LogCapture& log) {
        const std::string prefix = "[WindowMgr]:open window fail window is null ";
        Names names;
        for (const auto& record : log.Records())
            if (record.message.rfind(prefix, 0) == 0)
                names.push_back(record.message.substr(prefix.size()));
        return names;
    }

    GameStateMgr& states = GameStateMgr::Instance();
    WindowMgr& mgr = WindowMgr::Instance();
};

TEST_F(GameStateMgrTest, ASwitchClosesGroupsZeroToFourOnlyAndOpensTheStateWindow) {
    mgr.OpenWindow<PlainWindow>();      // group 0
    mgr.OpenWindow<GroupWindowB>();     // group 3
    mgr.OpenWindow<GroupFiveWindow>();  // group 5
    states.SwitchState(GameState::Loading);
    // Both the group 0 and the group 3 window are gone, and the group 5 window keeps its place
    // ahead of the new one.
    EXPECT_EQ(mgr.OpenList(), (Names{"GroupFiveWindow", "LoadingWindow"}));
    EXPECT_EQ(states.curState, GameState::Loading);
    EXPECT_EQ(states.preState, GameState::None);
    LoadingWindow* loading = LoadingWindow::Instance();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->gameObject().Parent(), &root->systemCanvas->gameObject());

    states.SwitchState(GameState::None);
    EXPECT_EQ(mgr.OpenList(), (Names{"GroupFiveWindow"}));
    EXPECT_EQ(states.preState, GameState::Loading);
}

TEST_F(GameStateMgrTest, TheSameStateIsReportedAndItsWindowsAreClosedAndReopened) {
    states.SwitchState(GameState::Loading);
    LoadingWindow* loading = LoadingWindow::Instance();
    ASSERT_NE(loading, nullptr);
    // The capture starts after the first switch, so the error can only come from the repeated one.
    eng::LogCapture log;
    states.SwitchState(GameState::Loading);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "The Same State, Please Check Code"));
    EXPECT_EQ(mgr.OpenList(), (Names{"LoadingWindow"}));
    EXPECT_TRUE(loading->hasOpen);
    // Time passes before the last checks, so a close left running from the repeated switch would
    // show up as an inactive or faded window.
    Tick(1.0f);
    EXPECT_TRUE(loading->gameObject().IsActiveSelf());
    EXPECT_FLOAT_EQ(loading->canvasGroup->Alpha(), 1.0f);
}

TEST_F(GameStateMgrTest, AnUndefinedStateIsReportedAndOpensNothing) {
    mgr.OpenWindow<PlainWindow>();
    eng::LogCapture log;
    // The value 9 lies outside the states the manager handles. The open PlainWindow shows that
    // closing still takes place for it.
    states.SwitchState(static_cast<GameState>(9));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Undefined:9"));
    EXPECT_TRUE(mgr.OpenList().empty());
    // An empty list of open windows could also mean a failed attempt; this shows that none was
    // tried.
    EXPECT_TRUE(FailedOpens(log).empty());
}

TEST_F(GameStateMgrTest, BattleAndGameOverOpenTheirOwnWindows) {
    states.SwitchState(GameState::Battle);
    EXPECT_EQ(mgr.OpenList(), (Names{"BattleWindow"}));
    states.SwitchState(GameState::GameOver);
    EXPECT_EQ(mgr.OpenList(), (Names{"GameOverWindow"}));
}

TEST_F(GameStateMgrTest, MainOnLevelOneStartsTheLevelShowWithoutTheBeginWindow) {
    struct Case {
        int currentLevel;
        bool beginWindow;
        bool showStarted;
    };
    const Case cases[] = {{1, false, true}, {2, true, false}, {7, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currentLevel);
        // Each case gets its own world, and Init runs after it is built; the assert below confirms
        // that the level reached the design data.
        scenarios::LevelWorld world(1, c.currentLevel);
        states.Init();
        ASSERT_EQ(world.design->CurrentLevel.Value(), c.currentLevel);
        // Set directly so that the switch to Main is a real change of state, without opening the
        // loading window first.
        states.curState = GameState::Loading;
        // A fresh capture per case keeps the refused windows of an earlier level out of this one's
        // answers.
        eng::LogCapture log;
        states.SwitchState(GameState::Main);
        // Asked for: open now, or refused for want of a template in this program.
        const auto requested = [&](const std::string& name) {
            const Names failed = FailedOpens(log);
            return mgr.IsOpen(name) ||
                   std::find(failed.begin(), failed.end(), name) != failed.end();
        };
        EXPECT_TRUE(requested("MainWindow"));
        EXPECT_TRUE(requested("GuideWindow"));
        EXPECT_TRUE(requested("TopWindow"));
        // The comparison works both ways: on level 1 the window must be neither open nor refused,
        // on levels 2 and 7 it must be one of them.
        EXPECT_EQ(requested("BeginWindow"), c.beginWindow);
        EXPECT_EQ(world.data->State.Value() == LevelState::ShowMagic, c.showStarted);
        // Closes this case's windows while its world still exists; left open, they would count as
        // asked for in the next case.
        states.SwitchState(GameState::None);
    }
}

TEST_F(GameStateMgrTest, TheLoadingWindowFollowsProgressOnlyWhileOpen) {
    states.SwitchState(GameState::Loading);
    LoadingWindow* loading = LoadingWindow::Instance();
    ASSERT_NE(loading, nullptr);
    eng::Image* fill = loading->progressFill.Get();
    ASSERT_NE(fill, nullptr);
    Send::SendMsg(SendType::LoadingProgress, {std::any(0.6f)});
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.6f);
    // Closing does not destroy the window, so fill can still be read below and must keep 0.6 after
    // the second message.
    states.SwitchState(GameState::None);
    Send::SendMsg(SendType::LoadingProgress, {std::any(0.9f)});
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.6f);
    EXPECT_EQ(Send::Instance().ListenerCount(SendType::LoadingProgress), 0u);

    // Destroyed while open (a cleared scene), it leaves no listener behind.
    states.SwitchState(GameState::Loading);
    // Exactly one listener after reopening shows that registrations do not pile up.
    EXPECT_EQ(Send::Instance().ListenerCount(SendType::LoadingProgress), 1u);
    eng::Destroy(&loading->gameObject());
    // The flush completes the destruction, and the listener must go with it although the window
    // was never closed.
    scene.FlushDestroyed();
    EXPECT_EQ(Send::Instance().ListenerCount(SendType::LoadingProgress), 0u);
    // With a listener left behind, this message would call into a destroyed window.
    Send::SendMsg(SendType::LoadingProgress, {std::any(0.3f)});
}

}  // namespace
}  // namespace window_test
