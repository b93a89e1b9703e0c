// The commands: move checks and refusals, a level played to End and to Fail, revive, restart,
// next level with the wrap rule, treasure, the opening show, boosters, progress amounts, guide.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/level/LevelCommands.h"
#include "scenarios/LevelScenario.h"

namespace {

using scenarios::LevelWorld;
using scenarios::Rows;

// Stands in for the windows and counts the requests, so a test can tell that the rules asked once,
// twice or not at all.
struct FakePresenter : ILevelPresenter {
    int treasureWindows = 0;
    int jarsEmptied = 0;
    void OpenTreasureWindow() override { ++treasureWindows; }
    void EmptyJar() override { ++jarsEmptied; }
};

// The guide stands at MoveItem until the first accepted move and then at End, so it also shows
// whether a move was taken.
GameGuideType GuideStep(const LevelWorld& world) { return world.system->GuideInfo->guideModule.GuideType.Value(); }

// Sends the move through the App as a command. Nothing is returned; a test learns the outcome from
// the world's data, its events or the log.
void Move(int itemID, ItemPosInfo from, ItemPosInfo to) {
    App::Instance().SendCommand<Command_MoveItem>(MoveItemArg(itemID, from, to));
}

TEST(CommandMoveItem, RefusedMovesChangeNothingAndSendNothing) {
    struct Case {
        const char* name;
        MoveItemArg arg;
        const char* message;
    };
    // The board below has two drawers with one layer, 1,1,0 and 2,3,0, and one collector holding
    // 4,0. ItemPosInfo with three numbers is drawer, column, layer; with two it is collector,
    // layer. So (3, 0) names collector 3 where only 0 exists, and (0, 5) a layer beyond the
    // collector's depth of 2. In the first case the target holds the 2 that the message reports.
    const Case cases[] = {
        {"onto an occupied slot", MoveItemArg(1, ItemPosInfo(0, 0, 0), ItemPosInfo(1, 0, 0)),
         "[Command_MoveItem]:选择位置有物品 toItemID:2 toItemPosInfo:boxIndex:1 lieIndex:0 layerIndex:0 oneBoxIndex:-1"},
        {"from an empty slot", MoveItemArg(1, ItemPosInfo(0, 2, 0), ItemPosInfo(1, 2, 0)),
         "[Command_MoveItem]:没有找到选择物品"},
        {"with the wrong item", MoveItemArg(5, ItemPosInfo(0, 0, 0), ItemPosInfo(1, 2, 0)),
         "[Command_MoveItem]:物品ID不一致 fromItemID:1 itemID:5"},
        {"from a drawer that does not exist", MoveItemArg(1, ItemPosInfo(7, 0, 0), ItemPosInfo(1, 2, 0)),
         "slot outside the board"},
        {"to a column that does not exist", MoveItemArg(1, ItemPosInfo(0, 0, 0), ItemPosInfo(1, 3, 0)),
         "slot outside the board"},
        {"to a layer behind the last", MoveItemArg(1, ItemPosInfo(0, 0, 0), ItemPosInfo(1, 2, 1)),
         "slot outside the board"},
        {"from a collector that does not exist", MoveItemArg(4, ItemPosInfo(3, 0), ItemPosInfo(1, 2, 0)),
         "slot outside the board"},
        {"from a collector layer too deep", MoveItemArg(4, ItemPosInfo(0, 5), ItemPosInfo(1, 2, 0)),
         "slot outside the board"},
        {"from a negative layer", MoveItemArg(1, ItemPosInfo(0, 0, -1), ItemPosInfo(1, 2, 0)),
         "slot outside the board"},
        {"with the empty address", MoveItemArg(1, ItemPosInfo::EmptyPosInfo, ItemPosInfo(1, 2, 0)),
         "slot outside the board"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world per case, so a move that wrongly went through cannot influence the following
        // cases.
        LevelWorld world;
        LevelBoard board = Rows({{{1, 1, 0}, {2, 3, 0}}});
        board.oneBoxCount = 1;
        board.oneBoxDepth = 2;
        board.oneBoxItems = {4, 0};
        world.Board(board);
        // Copies, not references: they have to keep the lists as they were before the command.
        const auto items = world.data->ItemIDList;
        const auto oneBox = world.data->OneBoxIDList;
        // Opened after the board is set up, so the message found below comes from the command.
        eng::LogCapture log;
        App::Instance().SendCommand<Command_MoveItem>(c.arg);
        EXPECT_EQ(world.data->ItemIDList, items);
        EXPECT_EQ(world.data->OneBoxIDList, oneBox);
        EXPECT_EQ(world.events.Total(), 0);
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, c.message));
        EXPECT_EQ(GuideStep(world), GameGuideType::MoveItem);
    }
}

// Drawer 0 has 1,1,0 in front of 5,6,7, and the 1 from drawer 1 fills its gap. This pins both the
// order of the change list and the board that is left.
TEST(CommandMoveItem, AMoveThatCompletesATripleListsItsRemovalsFirst) {
    LevelWorld world;
    world.Board(Rows({{{1, 1, 0}, {1, 2, 0}}, {{5, 6, 7}, {0, 0, 0}}}));
    Move(1, ItemPosInfo(1, 0, 0), ItemPosInfo(0, 2, 0));
    ASSERT_EQ(world.events.moves.size(), 1u);
    const auto& change = world.events.moves[0];
    // The player's own move travels separately from the list of its consequences.
    EXPECT_EQ(change.firstMoveArg, MoveItemArg(1, ItemPosInfo(1, 0, 0), ItemPosInfo(0, 2, 0)));
    const auto& list = *change.moveItemList;
    // The items coming forward from behind may follow the removals, so the list can be longer than
    // 3.
    ASSERT_GE(list.size(), 3u);
    // The removals run from column 0 to 2. The moved 1 is listed at column 2, where it landed, not
    // at the slot in drawer 1 it came from.
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(list[static_cast<std::size_t>(column)],
                  MoveItemArg(1, ItemPosInfo(0, column, 0), ItemPosInfo::EmptyPosInfo));
    // Front layer first: 5,6,7 have come forward in drawer 0, drawer 1 keeps its 2 in the middle
    // column, and the back layer is empty.
    EXPECT_EQ(world.data->ItemIDList, (std::vector<int>{5, 6, 7, 0, 2, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(CommandMoveItem, AnItemTakenFromACollectorLetsTheNextOneForward) {
    LevelWorld world;
    LevelBoard board = Rows({{{3, 3, 0}, {1, 2, 0}}});
    board.oneBoxCount = 1;
    board.oneBoxDepth = 3;
    board.oneBoxItems = {3, 4, 5};
    world.Board(board);
    // Taking layer 0 shifts the collector from 3,4,5 to 4,5,0. The 3 also completes the triple in
    // drawer 0, which has nothing behind it and stays empty.
    Move(3, ItemPosInfo(0, 0), ItemPosInfo(0, 2, 0));
    EXPECT_EQ(world.data->OneBoxIDList, (std::vector<int>{4, 5, 0}));
    EXPECT_EQ(world.data->ItemIDList, (std::vector<int>{0, 0, 0, 1, 2, 0}));
}

// Level 1's fixed board, won in two moves through the commands alone.
TEST(CommandFlow, FirstLevelPlayedToEndByCommands) {
    LevelWorld world(1, 1);
    // The test keeps its own shared pointer so that it can read the counters after handing the
    // presenter to the system.
    auto presenter = std::make_shared<FakePresenter>();
    world.system->SetPresenter(presenter);
    App::Instance().SendCommand<Command_ShowLevel>();
    EXPECT_EQ(world.data->State.Value(), LevelState::ShowMagic);
    EXPECT_EQ(presenter->jarsEmptied, 1);
    // Command_ShowLevel stops at ShowMagic. These two calls finish the opening show, and the
    // second leads to Play, where the clock runs.
    world.system->ShowMagicInfo();
    world.system->MagicFinish();
    ASSERT_EQ(world.data->State.Value(), LevelState::Play);
    for (int i = 0; i < 8; ++i) world.system->Update(0.5f);  // four seconds of thinking
    Move(1, ItemPosInfo(1, 0, 0), ItemPosInfo(0, 0, 0));
    // One accepted move ends the guide, and the new step is already in the store at this point.
    EXPECT_EQ(GuideStep(world), GameGuideType::End);
    EXPECT_EQ(eng::Store::Main().GetString("Tamblerox_GameGuide_GuideType", ""), "End");
    // The 1s are gone but the 2s are still on the board, so the level goes on until the second
    // triple.
    EXPECT_EQ(world.data->State.Value(), LevelState::Play);
    Move(2, ItemPosInfo(1, 2, 0), ItemPosInfo(2, 0, 0));
    EXPECT_EQ(world.data->State.Value(), LevelState::End);
    const int left = world.data->LeftSecTime.Value();
    // Two triples plus one for each started ten seconds: 116 s left give (116 + 9) / 10 = 12, so
    // 14 in total.
    EXPECT_EQ(world.data->RemoveCount.Value(), 2 + (left + 9) / 10);
    EXPECT_EQ(world.design->StarCount.Value(), world.data->RemoveCount.Value());

    // The settlement window's path: treasure, gold, next level.
    App::Instance().SendCommand<Command_GetTreasure>(TreasureGetInfo{1});
    // Pays out the gold of this level, held in the level data, to the player's total in the design
    // data.
    App::Instance().SendCommand<Command_GetGold>(GoldGetInfo{world.data->GoldCount.Value()});
    App::Instance().SendCommand<Command_NextLevel>();
    EXPECT_EQ(world.design->CurrentLevel.Value(), 2);
    EXPECT_EQ(eng::Store::Main().GetInt("Tamblerox_CurrentLevel", 0), 2);
    EXPECT_EQ(world.design->TreasuerProgress.Value(), 1);
    // The next level waits for the choice of boosters; it does not go straight to Play.
    EXPECT_EQ(world.data->State.Value(), LevelState::ChooseMagic);
    EXPECT_EQ(world.data->Config->Level, 2);
    EXPECT_EQ(world.events.showLevels, 1);
}

TEST(CommandFlow, FreezeHoldsTheCountdownThenTheLevelFailsAndRevives) {
    LevelWorld world(3, 2);
    world.data->State.SetValue(LevelState::Play);
    // Shortens the countdown to 5 s without telling the listeners, so that the failure comes soon
    // after the freeze.
    world.data->LeftSecTime.SetValueWithoutEvent(5);
    App::Instance().SendCommand<Command_FreezingTime>();
    // 240 frames of 0.25 s are 60 s, exactly the length of the freeze: it is used up and not one
    // second of the countdown is gone. A quarter is exact in binary, so the sum has no rounding
    // error.
    for (int i = 0; i < 60 * 4; ++i) world.system->Update(0.25f);
    EXPECT_EQ(world.data->LeftSecTime.Value(), 5);
    EXPECT_EQ(world.data->FreeTime.Value(), 0);
    // Another 20 frames make the 5 s that were left.
    for (int i = 0; i < 5 * 4; ++i) world.system->Update(0.25f);
    EXPECT_EQ(world.data->State.Value(), LevelState::Fail);
    EXPECT_EQ(world.data->LeftSecTime.Value(), 0);

    int secondsNotified = 0;
    std::vector<LevelState> states;
    // Both listeners are registered after the failure, so they record the revival alone.
    auto h1 = world.data->LeftSecTime.Register([&](const int&) { ++secondsNotified; });
    auto h2 = world.data->State.Register([&](const LevelState& s) { states.push_back(s); });
    App::Instance().SendCommand<Command_ReviveGame>();
    EXPECT_EQ(world.data->LeftSecTime.Value(), 60);
    // The revival sets the 60 s silently. A listener on LeftSecTime does not hear of them from it;
    // the one notification is the change of state to Play.
    EXPECT_EQ(secondsNotified, 0);
    EXPECT_EQ(states, std::vector<LevelState>{LevelState::Play});
}

TEST(CommandFlow, RestartDealsTheSameLevelAfreshAndClearsTheBoosters) {
    // The second argument is the level. 12 is a dealt level; level 1 with its fixed board could
    // not show that a restart deals anew.
    LevelWorld world(5, 12);
    App::Instance().SendCommand<Command_MagicItem>(ChooseMagicInfo{MagicType::AddTime});
    EXPECT_EQ(world.system->UseMagicTypeList.size(), 1u);
    world.data->State.SetValue(LevelState::Fail);
    const auto before = world.data->ItemIDList;
    App::Instance().SendCommand<Command_ReStartGame>();
    EXPECT_EQ(world.design->CurrentLevel.Value(), 12);
    EXPECT_EQ(world.data->Config->Level, 12);
    EXPECT_EQ(world.data->State.Value(), LevelState::ChooseMagic);
    // The full time of the level's row, with nothing left of the AddTime booster chosen before.
    EXPECT_EQ(world.data->LeftSecTime.Value(), world.data->Config->LevelTime);
    EXPECT_TRUE(world.system->UseMagicTypeList.empty());
    EXPECT_NE(world.data->ItemIDList, before);
    EXPECT_EQ(world.events.showLevels, 1);
}

TEST(CommandFlow, LevelsPastTheTableCycleThroughTheRowsAfterIgnoreLevel) {
    // LevelMax is static and shared with the other tests, so it is saved here and put back before
    // a world is built on the real table.
    const int max = LevelDesignData::LevelMax;
    const int ignore = LevelDesignData::ignoreLevel;
    LevelDesignData::LevelMax = 10;
    struct Case {
        int level;
        int row;
    };
    // With 10 rows and ignoreLevel at 6, the levels past 10 go round the four rows 7 to 10. Level
    // 14 gives (14 - 11) % 4 + 7 = 10, and level 15 gives 4 % 4 + 7 = 7. The test changes LevelMax
    // but not ignoreLevel, so the expected rows depend on the latter's value.
    for (const Case c : {Case{10, 10}, Case{11, 7}, Case{14, 10}, Case{15, 7}, Case{18, 10}, Case{19, 7}})
        EXPECT_EQ(LevelSystem::WrapLevel(c.level), c.row) << c.level;
    LevelDesignData::LevelMax = max;
    LevelDesignData::ignoreLevel = ignore;

    LevelWorld world(1, 1);
    const int last = LevelDesignData::LevelMax;
    world.design->CurrentLevel.SetValue(last);
    App::Instance().SendCommand<Command_NextLevel>();
    // The player's level number keeps counting past the table; wrapping applies just to the row
    // that is looked up.
    EXPECT_EQ(world.design->CurrentLevel.Value(), last + 1);
    EXPECT_EQ(world.data->Config->Level, LevelDesignData::ignoreLevel + 1);
}

TEST(CommandFlow, TreasureOpensAtFiveAndResets) {
    LevelWorld world;
    auto presenter = std::make_shared<FakePresenter>();
    world.system->SetPresenter(presenter);
    // From 3, the first treasure gives 4 and no window. The second reaches 5, which opens the
    // window and sets the progress back to 0.
    world.design->TreasuerProgress.SetValue(3);
    App::Instance().SendCommand<Command_GetTreasure>(TreasureGetInfo{1});
    EXPECT_EQ(presenter->treasureWindows, 0);
    EXPECT_EQ(world.design->TreasuerProgress.Value(), 4);
    App::Instance().SendCommand<Command_GetTreasure>(TreasureGetInfo{1});
    EXPECT_EQ(presenter->treasureWindows, 1);
    EXPECT_EQ(world.design->TreasuerProgress.Value(), 0);
    // The default -1 shows that the 0 was really written and is not a missing key.
    EXPECT_EQ(eng::Store::Main().GetInt("Tamblerox_TreasureCount", -1), 0);
}

TEST(CommandFlow, WithoutAPresenterTheRequestsAreLoggedAndTheRulesGoOn) {
    LevelWorld world;
    eng::LogCapture log;
    // Progress is already at the limit, so LoadTreasureInfo has a window to ask for although no
    // treasure is collected.
    world.design->TreasuerProgress.SetValue(5);
    world.system->LoadTreasureInfo();
    App::Instance().SendCommand<Command_ShowLevel>();
    EXPECT_EQ(world.design->TreasuerProgress.Value(), 0);
    EXPECT_EQ(world.data->State.Value(), LevelState::ShowMagic);
    // One warning for the treasure window and one for the jar. The progress is still reset and the
    // state still changes.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 2u);
}

TEST(CommandFlow, PropAndProgressCommands) {
    LevelWorld world;
    // Three each of 1, 2, 3 and 4, so the remove prop has complete triples to take. It starts with
    // the 1s, and its list begins at drawer 0, column 0.
    world.Board(Rows({{{1, 1, 1}, {2, 2, 3}, {2, 3, 3}}, {{4, 4, 4}, {0, 0, 0}, {0, 0, 0}}}));
    App::Instance().SendCommand<Command_RemoveItem>();
    ASSERT_EQ(world.events.removes.size(), 1u);
    EXPECT_EQ(world.events.removes[0].MoveItemInfoList->front(),
              MoveItemArg(1, ItemPosInfo(0, 0, 0), ItemPosInfo::EmptyPosInfo));
    App::Instance().SendCommand<Command_ChangeItem>();
    EXPECT_EQ(world.events.changes.size(), 1u);
    App::Instance().SendCommand<Command_RefreshItem>();
    ASSERT_EQ(world.events.refreshes.size(), 1u);
    App::Instance().SendCommand<Command_SortAllItem>();
    EXPECT_EQ(world.events.sorts, 1);

    // The stars are compared with their earlier value, the gold with a start of zero.
    const int stars = world.design->StarCount.Value();
    App::Instance().SendCommand<Command_GetStar>(StarGetInfo{7});
    App::Instance().SendCommand<Command_GetGold>(GoldGetInfo{30});
    EXPECT_EQ(world.design->StarCount.Value(), stars + 7);
    EXPECT_EQ(world.design->GoldCount.Value(), 30);

    LevelBoard locked = Rows({{{1, 2, 0}, {3, 4, 0}}});
    locked.unlockCounts = {0, 4};
    world.Board(locked);
    // Opens the drawer outright, from 4 to 0, rather than lowering the count step by step.
    App::Instance().SendCommand<Command_UnlockBoxInfo>(UnlockBoxInfo{world.data->BoxInfoList[1]});
    EXPECT_EQ(world.data->BoxInfoList[1]->LeftUnlockCount.Value(), 0);
    eng::LogCapture log;
    // An empty UnlockBoxInfo and a null box are each answered with one logged error, hence 2.
    App::Instance().SendCommand<Command_UnlockBoxInfo>(UnlockBoxInfo{});
    App::Instance().SendCommand<Command_SpecialItem>(std::shared_ptr<BoxInfo>());
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 2u);

    App::Instance().SendCommand<Command_GM_FailNow>();
    // The command does not fail the level on the spot; it leaves 3 s for the normal countdown to
    // run out.
    EXPECT_EQ(world.data->LeftSecTime.Value(), 3);
    const auto removesBefore = world.events.removes.size();
    App::Instance().SendCommand<Command_GM_PassLevel>();
    EXPECT_EQ(world.data->State.Value(), LevelState::End);
    // Passing the level sends one more remove event, and its list is empty. A receiver must
    // therefore not read the first entry unchecked.
    ASSERT_EQ(world.events.removes.size(), removesBefore + 1);
    EXPECT_TRUE(world.events.removes.back().MoveItemInfoList->empty());
}

}  // namespace
