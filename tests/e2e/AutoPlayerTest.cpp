// The headless player on the real game: every slot of every cabinet can be reached by a drag, a
// drawer the rules unlocked is played once its view has opened (its lock press asks for nothing
// meanwhile), stalls are reported with what was awaited, frames are told apart, and the boot's one
// shutdown leaves nothing behind.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "GameSession.h"
#include "engine/core/Log.h"
#include "engine/input/PointerEventData.h"
#include "game/core/EventRecords.h"
#include "game/level/BoxInfo.h"
#include "game/level/LevelSystem.h"
#include "game/scene/AutoPlayer.h"
#include "game/scene/BoxCtrlView.h"
#include "game/scene/ItemCtrlView.h"
#include "game/tables/RefItemPrefabConfig.h"
#include "game/tables/RefLevelConfig.h"
#include "game/ui/MainWindow.h"

namespace {

bool Over(const LevelCtrlView& view, int box, int slot) {
    const ItemPosInfo under =
        view.GetLevelPosInfoByPos(view.touchItem->gameObject()->transform().Position());
    return under.boxIndex == box && under.lieIndex == slot;
}

}  // namespace

class AutoPlayerTest : public GameSession {
protected:
    void StartLevel(int level) {
        Boot(level);
        ASSERT_TRUE(RunUntil([&] { return Playable(); }, 12.0f)) << "level " << level;
    }

    // The first front item of an unlocked drawer that a press reaches.
    std::optional<ItemPosInfo> PressableFrontItem() {
        for (int b = 0; b < Level().BoxCount(); ++b) {
            if (Level().BoxInfoList[static_cast<std::size_t>(b)]->IsLocked()) continue;
            for (int k = 0; k < 3; ++k) {
                const ItemPosInfo pos{b, k, 0, -1};
                if (Level().GetItemID(pos) > 0 && AutoPlayer::ItemScreenPoint(pos)) return pos;
            }
        }
        return std::nullopt;
    }

    // Drags the held item toward a slot in the player's steps; whether it came over the slot.
    bool DragOver(glm::vec2& pointer, int box, int slot) {
        DragHeldToward(pointer, ItemPosInfo{box, slot, 0, -1});
        return Over(View(), box, slot);
    }
};

// A slot whose drop area the held item cannot reach is one no player can fill: seen with back-row
// drawers that lay deeper than the drag's depth limit allowed.
TEST_F(AutoPlayerTest, EverySlotOfEveryCabinetCanBeReachedByTheHeldItem) {
    Boot(1);
    std::map<int, int> levelOfCabinet;  // BoxID -> first level that uses it
    for (const auto& [level, row] : RefLevelConfig::cacheMap)
        levelOfCabinet.emplace(row->BoxID, level);
    TearDown();
    ASSERT_FALSE(levelOfCabinet.empty());
    std::vector<std::string> unreachable;
    for (const auto& [cabinet, level] : levelOfCabinet) {
        StartLevel(level);
        const auto from = PressableFrontItem();
        ASSERT_TRUE(from) << "level " << level << ": no front item takes a press";
        glm::vec2 pointer = *AutoPlayer::ItemScreenPoint(*from);
        eng::Input::InjectPointerDown(pointer);
        Frame();
        ASSERT_TRUE(View().touchItem) << "level " << level;
        for (int b = 0; b < static_cast<int>(View().boxComponents.size()); ++b)
            for (int k = 0; k < 3; ++k)
                if (!DragOver(pointer, b, k))
                    unreachable.push_back("level " + std::to_string(level) + " cabinet " +
                                          std::to_string(cabinet) + " drawer " + std::to_string(b) +
                                          " slot " + std::to_string(k));
        eng::Input::InjectPointerUp(pointer);
        Frame();
        TearDown();
    }
    std::string list;
    for (const std::string& slot : unreachable) list += "\n  " + slot;
    EXPECT_TRUE(unreachable.empty()) << unreachable.size() << " slots out of reach:" << list;
}

// The rules unlock a drawer when its last step is earned; its view opens after the key's flight,
// about a second later, and until then the drawer stands shut behind its lock, which may cover
// the items on screen as much as their own shapes do.
TEST_F(AutoPlayerTest, PressPointOfAnItemInAShutUnlockedDrawerLiftsThatItemOrIsNotOffered) {
    StartLevel(10);
    ASSERT_FALSE(Level().UnlockBoxList.empty());
    const int locked = Level().UnlockBoxList.front();
    const auto box = Level().BoxInfoList[static_cast<std::size_t>(locked)];
    // Unlocked in the model without the view's opening show: the drawer stays shut meanwhile.
    box->LeftUnlockCount.SetValueWithoutEvent(0);
    ASSERT_FALSE(View().boxComponents[static_cast<std::size_t>(locked)]->isOpen);
    EXPECT_FALSE(AutoPlayer::SceneCaughtUp());
    const ItemPosInfo pos{locked, 1, 0, -1};
    std::vector<int> misses;
    for (const auto& [kind, row] : RefItemPrefabConfig::cacheMap) {
        Level().ChangeItemID(pos, kind);
        View().ShowSortEffect();
        const auto press = AutoPlayer::ItemScreenPoint(pos);
        if (!press) continue;
        eng::Input::InjectPointerDown(*press);
        Frame();
        if (!View().touchItem || !(View().touchItem->itemPosInfo == pos)) misses.push_back(kind);
        eng::Input::InjectPointerUp(*press);
        Frame();
    }
    std::string list;
    for (int kind : misses) list += " " + std::to_string(kind);
    EXPECT_TRUE(misses.empty()) << "pressed and not lifted, item kinds:" << list;
}

TEST_F(AutoPlayerTest, DrawerUnlockedByTheRulesIsPlayedOnceItsViewOpens) {
    StartLevel(10);
    ASSERT_FALSE(Level().UnlockBoxList.empty());
    const int locked = Level().UnlockBoxList.front();
    const auto box = Level().BoxInfoList[static_cast<std::size_t>(locked)];
    const auto& drawer = View().boxComponents[static_cast<std::size_t>(locked)];
    LevelSystem& system = App::Instance().GetSystem<LevelSystem>();
    for (int i = 0; i < 100 && box->IsLocked(); ++i) system.Unlock(glm::vec3(0.0f));
    ASSERT_FALSE(box->IsLocked());
    ASSERT_FALSE(drawer->isOpen) << "the view opened at once; nothing here to wait for";
    EXPECT_FALSE(AutoPlayer::SceneCaughtUp());
    AutoPlayer player;
    const bool opened = RunUntil(
        [&] {
            player.Tick();
            EXPECT_FALSE(player.IsBusy() && !drawer->isOpen)
                << "a gesture began before the drawer opened";
            return drawer->isOpen;
        },
        3.0f);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(AutoPlayer::SceneCaughtUp());
    EXPECT_EQ(player.Stats().refused, 0);
    std::optional<ItemPosInfo> front;
    for (int k = 0; k < 3 && !front; ++k)
        if (Level().GetItemID(ItemPosInfo{locked, k, 0, -1}) > 0)
            front = ItemPosInfo{locked, k, 0, -1};
    ASSERT_TRUE(front);
    EXPECT_TRUE(AutoPlayer::ItemScreenPoint(*front))
        << "the opened drawer's front item takes no press";
}

TEST_F(AutoPlayerTest, LockPressAsksForAnAdvertisementOnlyWhileTheDrawerIsLocked) {
    StartLevel(10);
    ASSERT_FALSE(Level().UnlockBoxList.empty());
    const int locked = Level().UnlockBoxList.front();
    const auto box = Level().BoxInfoList[static_cast<std::size_t>(locked)];
    eng::GameObject* lock =
        View().boxComponents[static_cast<std::size_t>(locked)]->gameObject()->Find(
            "Drawer/drawer/Lock");
    ASSERT_TRUE(lock);
    auto pressLock = [&] {
        auto data = std::make_shared<eng::PointerEventData>();
        data->pointerCurrentRaycast.gameObject = lock;
        View().OnEvent_TouchEvent(TouchEvent{TouchState::EtrDown, data});
        View().OnEvent_TouchEvent(TouchEvent{TouchState::UIUp, data});
    };
    struct Case {
        int leftUnlockCount;
        bool asks;
    };
    for (const Case c : {Case{2, true}, Case{0, false}}) {
        box->LeftUnlockCount.SetValueWithoutEvent(c.leftUnlockCount);
        eng::LogCapture log;
        pressLock();
        EXPECT_EQ(log.Contains("UnLockDrawer"), c.asks) << "count " << c.leftUnlockCount;
        EXPECT_FALSE(View().touchBoxInfo);
    }
}

TEST_F(AutoPlayerTest, StallIsReportedWithTheLevelItsStateAndWhatWasAwaited) {
    struct Case {
        const char* name;
        void (*jam)(LevelInfoData&);
        LevelState state, magicState;
        const char* awaited;
    };
    const Case cases[] = {
        {"paused with no window to resume it",
         [](LevelInfoData& d) { d.State.SetValue(LevelState::Pause); }, LevelState::Pause,
         LevelState::Play, "playable"},
        {"busy flag never cleared", [](LevelInfoData& d) { d.MagicState = LevelState::ShowMagic; },
         LevelState::Play, LevelState::ShowMagic, "animations"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel(3);
        AutoPlayer player;
        c.jam(Level());
        auto tick = [&] {
            player.Tick();
            return player.Stall().has_value();
        };
        EXPECT_FALSE(RunUntil(tick, static_cast<float>(AutoPlayer::kStallSeconds) * 0.9f))
            << "reported before its time";
        ASSERT_TRUE(RunUntil(tick, static_cast<float>(AutoPlayer::kStallSeconds) * 0.2f));
        const AutoPlayStall& stall = *player.Stall();
        EXPECT_EQ(stall.level, 3);
        EXPECT_EQ(stall.state, c.state);
        EXPECT_EQ(stall.magicState, c.magicState);
        EXPECT_NE(stall.waitingFor.find(c.awaited), std::string::npos) << stall.waitingFor;
        EXPECT_GE(stall.seconds, AutoPlayer::kStallSeconds);
        EXPECT_NE(stall.Describe().find("level 3"), std::string::npos) << stall.Describe();
        EXPECT_EQ(player.Stats().stalls, 1);
        TearDown();
    }
}

TEST_F(AutoPlayerTest, FramesAreToldApartAcrossALevelChange) {
    StartLevel(1);
    AutoPlayer player;
    std::map<AutoPlayFrame, int> kinds;
    int changedAtLevel = 0;
    const bool next = RunUntil(
        [&] {
            player.Tick();
            ++kinds[player.LastFrame()];
            if (player.LastFrame() == AutoPlayFrame::LevelChange)
                changedAtLevel = Progress().CurrentLevel.Value();
            return Progress().CurrentLevel.Value() == 2 && Playable() && player.Stats().moves > 0 &&
                   kinds[AutoPlayFrame::Steady] > 0;
        },
        40.0f);
    ASSERT_TRUE(next);
    EXPECT_EQ(kinds[AutoPlayFrame::LevelChange], 1);
    EXPECT_EQ(changedAtLevel, 2);
    EXPECT_GT(kinds[AutoPlayFrame::Busy], 0) << "the opening show and the level end animate";
    AutoPlayFrameTimes times;
    times.Add(AutoPlayFrame::Steady, 0.5);
    times.Add(AutoPlayFrame::Steady, 1.5);
    times.Add(AutoPlayFrame::LevelChange, 9.0);
    EXPECT_DOUBLE_EQ(times.Of(AutoPlayFrame::Steady).MeanMs(), 1.0);
    EXPECT_EQ(times.Of(AutoPlayFrame::Busy).frames, 0);
    EXPECT_EQ(times.All().frames, 3);
    EXPECT_DOUBLE_EQ(times.All().maxMs, 9.0);
}

class GameShutdownTest : public GameSession,
                         public ::testing::WithParamInterface<ContainerAtShutdown> {};

TEST_P(GameShutdownTest, LeavesNoSceneViewWindowOrStateBehind) {
    Boot(2);
    Frames(30);
    ASSERT_NE(LoadMgr::Instance().levelComponent(), nullptr);
    Game().Shutdown(GetParam());
    EXPECT_TRUE(Game().IsShutDown());
    EXPECT_TRUE(eng::Scene::Active().Roots().empty());
    EXPECT_EQ(LoadMgr::Instance().levelComponent(), nullptr);
    EXPECT_TRUE(WindowMgr::Instance().OpenList().empty());
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::None);
    EXPECT_EQ(App::IsCreated(), GetParam() == ContainerAtShutdown::Keep);
    // A second call and the destructor after it change nothing.
    Game().Shutdown(ContainerAtShutdown::Release);
    EXPECT_EQ(App::IsCreated(), GetParam() == ContainerAtShutdown::Keep);
    App::ResetForTests();
}

INSTANTIATE_TEST_SUITE_P(ReleaseOrKeep, GameShutdownTest,
                         ::testing::Values(ContainerAtShutdown::Release,
                                           ContainerAtShutdown::Keep));

// The windows around a level, answered as a player does: the begin window's booster on every
// third level (by advertisement) and its start, and a dead end with no shuffle in stock but the
// gold for one: the shop sells it, and the tip's raised button uses it.
TEST_F(AutoPlayerTest, StartsFromTheBeginWindowWithItsBoosterAndBuysAShuffleAtADeadEnd) {
    EXPECT_EQ(AutoPlayer::BoosterFor(2), MagicType::None);
    EXPECT_EQ(AutoPlayer::BoosterFor(3), MagicType::RemoveGroupItem);
    EXPECT_EQ(AutoPlayer::BoosterFor(6), MagicType::AddTime);
    EXPECT_EQ(AutoPlayer::BoosterFor(9), MagicType::DouleStar);
    EXPECT_EQ(AutoPlayer::BoosterFor(12), MagicType::RemoveGroupItem);

    Boot(3, VeskGames::AdProviderKind::Local);
    AutoPlayer player;
    // Frames with the player answering after each, until `done` or `seconds` of game time.
    auto play = [&](const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kStep) && !done(); ++i) {
            Frame();
            player.Tick();
        }
        return done();
    };
    // The boosters taken, as the opening show starts: removing groups may win a small level
    // outright, and the next level's load forgets them.
    const auto& list = App::Instance().GetSystem<LevelSystem>().UseMagicTypeList;
    std::vector<MagicType> chosen;
    ASSERT_TRUE(play([&] {
        if (!list.empty()) chosen = list;
        return Level().State.Value() == LevelState::Play &&
               Level().MagicState == LevelState::Play;
    },
                     20.0f))
        << "never started from the begin window";
    EXPECT_EQ(player.Stats().boosters, 1);
    EXPECT_EQ(chosen, std::vector<MagicType>{MagicType::RemoveGroupItem})
        << "the booster's advertisement was not watched to its end";

    // Every front full after the autoplayer's next move would be the board's doing; a dead end is
    // set up directly instead.
    Progress().SortAllCount.SetValue(0);
    Progress().GoldCount.SetValue(250);
    MainWindow::Instance()->ShowRefreshTip(true);
    int sorts = 0;
    UnregisterHandle listen =
        App::Instance().RegisterEvent<SortItem>([&](const SortItem&) { ++sorts; });
    ASSERT_TRUE(play([&] { return sorts > 0; }, 10.0f))
        << "bought " << player.Stats().propsBought << ", stock " << Progress().SortAllCount.Value()
        << ", tip " << MainWindow::Instance()->IsTipShown() << ", shop open "
        << WindowMgr::Instance().IsOpen("BuyPropWindow") << ", dead ends " << player.Stats().deadEnds
        << ", stall " << (player.Stall() ? player.Stall()->Describe() : "none") << ": the dead end was never answered with a bought shuffle";
    EXPECT_EQ(player.Stats().propsBought, 1);
    EXPECT_EQ(Progress().GoldCount.Value(), 50);
    EXPECT_EQ(Progress().SortAllCount.Value(), 0);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("BuyPropWindow"));
    listen.Unregister();
}
