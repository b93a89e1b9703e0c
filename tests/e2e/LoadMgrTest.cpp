// The level-scene loader's jar effects in the running game: star flights and the level-end rain
// with the clock it counts down, the level wrap that picks a level's template, how long a cleared
// level view stays, and the next cabinet made ahead of the change.
#include <gtest/gtest.h>

#include "GameSession.h"
#include "game/scene/BaseJarCtrlView.h"
#include "game/ui/MainWindow.h"
#include "game/tables/RefItemPrefabConfig.h"
#include "game/util/ObjectPool.h"

class LoadMgrTest : public GameSession {
protected:
    void SetUp() override {
        Boot(1);
        ASSERT_TRUE(RunUntil([&] { return Playable(); }, 12.0f));
        // Hold the countdown; the rain reads the time left when it starts.
        Level().State.SetValue(LevelState::Pause);
        jar_ = LoadMgr::Instance().JarCtrlView();
        ASSERT_TRUE(jar_);
        jar_->ClearItem();
    }
    BaseJarCtrlView* jar_ = nullptr;
};

TEST_F(LoadMgrTest, StarRainDropsOneStarPerTenSecondsLeft) {
    struct Case {
        int secondsLeft, stars, dropped;
        const char* clock;
    };
    for (const Case& c :
         {Case{60, 100, 6, "00:00"}, Case{95, 3, 3, "01:05"}, Case{0, 5, 1, "00:00"}}) {
        jar_->ClearItem();
        Level().LeftSecTime.SetValueWithoutEvent(c.secondsLeft);
        Progress().StarCount.SetValueWithoutEvent(c.stars);
        LoadMgr::Instance().ShowRewardStar();
        EXPECT_TRUE(LoadMgr::Instance().IsRaining() || c.dropped == 1);
        Seconds(1.5f);
        EXPECT_FALSE(LoadMgr::Instance().IsRaining());
        EXPECT_EQ(jar_->countStar, c.dropped) << c.secondsLeft << " s, " << c.stars << " stars";
        EXPECT_EQ(MainWindow::Instance()->lb_time.Get()->GetText(), c.clock);
    }
}

TEST_F(LoadMgrTest, StoppingTheRainShowsZeroOnTheClock) {
    Level().LeftSecTime.SetValueWithoutEvent(120);
    Progress().StarCount.SetValueWithoutEvent(50);
    LoadMgr::Instance().ShowRewardStar();
    Seconds(0.25f);
    LoadMgr::Instance().StopStarEffect();
    const int dropped = jar_->countStar;
    EXPECT_GT(dropped, 0);
    EXPECT_LT(dropped, 12);
    Seconds(1.0f);
    EXPECT_EQ(jar_->countStar, dropped);
    EXPECT_EQ(MainWindow::Instance()->lb_time.Get()->GetText(), "00:00");
}

TEST_F(LoadMgrTest, FlightsOfNoneMakeNothingAndEveryPieceCountsAtOnce) {
    LoadMgr::Instance().ShowStartEffect(glm::vec3(0.0f, 3.0f, -5.0f), 0);
    EXPECT_EQ(jar_->countStar, 0);
    LoadMgr::Instance().ShowCoinEffect(glm::vec3(0.0f, 3.0f, -5.0f), 3);
    EXPECT_EQ(jar_->countCoin, 3);
    EXPECT_EQ(jar_->ItemCount(), 3u);
}

TEST_F(LoadMgrTest, ChangingLevelTwiceLeavesOneLevelViewShown) {
    App& app = App::Instance();
    app.SendCommand<Command_ReStartGame>();
    app.SendCommand<Command_ReStartGame>();
    Frames(2);
    int shown = 0;
    if (eng::GameObject* holder = eng::Scene::Active().Find("Load"))
        for (const auto& child : holder->Children())
            if (child->IsActiveSelf()) ++shown;
    EXPECT_EQ(shown, 1);
}

// A hidden cabinet left in the scene is walked past by every frame; one destroyed in the frame
// that builds the next level adds to that frame. It goes a moment after the change.
TEST_F(LoadMgrTest, ClearedLevelViewLeavesTheSceneAMomentAfterTheChange) {
    auto cabinets = [] {
        int n = 0;
        if (eng::GameObject* holder = eng::Scene::Active().Find("Load"))
            for (const auto& child : holder->Children())
                if (child->Name().rfind("Level_", 0) == 0) ++n;
        return n;
    };
    ASSERT_EQ(cabinets(), 1);
    App::Instance().SendCommand<Command_ReStartGame>();
    Frame();
    EXPECT_EQ(cabinets(), 2) << "the cleared view went in the frame of the change";
    Seconds(0.5f);
    App::Instance().SendCommand<Command_ReStartGame>();
    Frame();
    EXPECT_EQ(cabinets(), 2) << "a second change leaves the newest cleared view only";
    Seconds(1.2f);
    EXPECT_EQ(cabinets(), 1);
}

// The frame of a level change only takes copies of the next cabinet and its items and fills
// them: they were made in the frames after the previous change, and wait inactive in the pool.
TEST_F(LoadMgrTest, NextCabinetAndItemsWaitInThePoolAndTheChangeTakesThem) {
    Frames(30);
    // Level 2 deals 9 items of the kinds 1, 2 and 3.
    auto idleItems = [] {
        std::size_t n = 0;
        for (const int kind : {1, 2, 3})
            if (const auto row = RefItemPrefabConfig::cacheMap.Find(kind))
                n += ObjectPool::Instance().IdleCount(row->Name + "(Clone)");
        return n;
    };
    EXPECT_EQ(idleItems(), 9u);
    EXPECT_GE(ObjectPool::Instance().IdleCount("FX_Disappear(Clone)"), 9u);
    LevelCtrlView* shown = LoadMgr::Instance().levelComponent();
    ASSERT_TRUE(shown && shown->Root());
    const std::string cabinet = shown->Root()->Name();  // levels 1 and 2 share a cabinet
    const eng::GameObject* waiting = nullptr;
    if (eng::Transform* pool = ObjectPool::Instance().poolTrans.Get())
        for (const auto& child : pool->gameObject().Children())
            if (child->Name() == cabinet) waiting = child.get();
    ASSERT_NE(waiting, nullptr) << "no idle " << cabinet << " in the pool";
    EXPECT_FALSE(waiting->IsActiveSelf());
    EXPECT_EQ(ObjectPool::Instance().IdleCount(cabinet), 1u);

    App::Instance().SendCommand<Command_NextLevel>();
    Frame();
    ASSERT_TRUE(LoadMgr::Instance().levelComponent());
    EXPECT_EQ(LoadMgr::Instance().levelComponent()->Root(), waiting);
    EXPECT_TRUE(waiting->IsActiveInHierarchy());
    EXPECT_EQ(Progress().CurrentLevel.Value(), 2);
    EXPECT_EQ(idleItems(), 0u) << "the change made items of its own";
    EXPECT_EQ(LoadMgr::Instance().levelComponent()->itemComponentList.size(), 9u);
}
