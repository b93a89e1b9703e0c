// The start-up as the game runs it: Launch's creation lines, the first frame with the loading
// window alone, then the second frame's sequence ending in the main state with the level scene
// built and the camera's field of view set.
#include <gtest/gtest.h>

#include "GameSession.h"
#include "engine/core/Log.h"
#include "game/core/BattleMgr.h"
#include "game/scene/Launch.h"
#include "game/ui/MainWindow.h"
#include "game/ui/TopWindow.h"

namespace {

// Gives the position of the first record whose message contains the text. When none does it gives
// the number of records, one past the last index, so a missing line compares as later than any
// line that was found.
std::size_t IndexOf(const eng::LogCapture& log, std::string_view text) {
    const auto& records = log.Records();
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].message.find(text) != std::string::npos) return i;
    return records.size();
}

}  // namespace

class LaunchTest : public GameSession {};

TEST_F(LaunchTest, TheLoadingWindowIsAloneInTheFirstFrame) {
    eng::Camera::SetScreenSize({540, 960});
    // The whole start-up runs on a store held in memory. The store it replaces is kept and put
    // back at the end, once the inner block has destroyed the boot object that ran on the memory
    // store.
    auto previous = eng::Store::SetMain(eng::Store::OpenMemory());
    eng::AppLoop loop;
    {
        GameBoot boot(loop, GameBootDesc::Embedded());
        // Made after the boot object, so the records hold what the frames log and not what its
        // constructor logged.
        eng::LogCapture log;
        loop.RunFrame(kStep);
        EXPECT_TRUE(Launch::Instance().HasStarted());
        EXPECT_FALSE(Launch::Instance().IsReady());
        EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Loading);
        EXPECT_TRUE(WindowMgr::Instance().IsOpen("LoadingWindow"));
        // An index equal to the record count means the line was not logged: no load of the level
        // table has begun in the first frame.
        EXPECT_EQ(IndexOf(log, "LoadTable:<levelconfig> start"), log.Records().size());
        EXPECT_EQ(LoadMgr::Instance().levelComponent(), nullptr);
        loop.RunFrame(kStep);
        EXPECT_TRUE(Launch::Instance().IsReady());
        EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
        EXPECT_NE(LoadMgr::Instance().levelComponent(), nullptr);
        boot.Shutdown();
    }
    eng::Store::SetMain(std::move(previous));
}

TEST_F(LaunchTest, SecondFrameRunsTheStartUpInOrder) {
    // Has to exist before Boot, because the lines whose order is compared are written while Boot
    // runs.
    eng::LogCapture log;
    Boot(1);
    const std::size_t awake = IndexOf(log, " Launch Awake Begin......");
    const std::size_t version = IndexOf(log, " VeskFrameWork Version:0.2.8");
    const std::size_t tables = IndexOf(log, "LoadTable:<levelconfig> start");
    // A missing awake line would give the record count, so this stops the test before the order of
    // the lines is compared.
    ASSERT_LT(awake, log.Records().size());
    EXPECT_LT(awake, version);
    EXPECT_LT(version, tables);
    EXPECT_TRUE(Launch::Instance().HasStarted());
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    EXPECT_EQ(GameStateMgr::Instance().preState, GameState::Loading);
    EXPECT_TRUE(LoadMgr::Instance().isInit);
    EXPECT_NE(LoadMgr::Instance().levelComponent(), nullptr);
    EXPECT_NE(eng::Scene::Active().Find("Load"), nullptr);
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("MainWindow"));
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("TopWindow"));
    // The rules system first, then the level view.
    EXPECT_GE(BattleMgr::Instance().UpdateCount(), 2u);
    // 540 x 960: r = 0.5625.
    EXPECT_FLOAT_EQ(eng::Camera::Main()->FieldOfView(), 65.0f);
    // Level 1 starts its opening show at once.
    EXPECT_TRUE(RunUntil([&] { return Playable(); }, 5.0f));
}

TEST_F(LaunchTest, EveryFrameUpdatesTheCountdown) {
    Boot(1);
    ASSERT_TRUE(RunUntil([&] { return Playable(); }, 5.0f));
    const int left = Level().LeftSecTime.Value();
    // Two full seconds and 0.05 s of margin: the second tick falls inside the span and the third
    // stays outside it. With 100 seconds left the model must read 98 and the label 01:38.
    Seconds(2.05f);
    EXPECT_EQ(Level().LeftSecTime.Value(), left - 2);
    EXPECT_EQ(MainWindow::Instance()->lb_time.Get()->GetText(), MainWindow::FormatClock(left - 2));
}
