// The rules system on exact boards: checks and their change lists, collectors, scoring, combo,
// level end, timers, unlocking, special and prop drawers, and the four props.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/SaturatingAdd.h"
#include "scenarios/LevelScenario.h"

namespace {

using scenarios::LevelWorld;
using scenarios::Rows;

// Runs the rules system on small literal boards: a test installs a board, sets the few values that
// matter, makes one or two calls, and compares items, counters, events and the returned change
// list. CheckBoxInfo is the centre of it: it removes front triples, moves layers forward, closes
// collector gaps, scores and can end the level, and the clear prop runs into the same cascade. The
// small builders here spell out expected change-list entries. Starting values are mostly set
// without an event, so that listeners do not react to the setup itself.
MoveItemArg Removal(int type, int box, int column) {
    return MoveItemArg(type, ItemPosInfo(box, column, 0), ItemPosInfo::EmptyPosInfo);
}
// An item moves forward one layer at a time and keeps its drawer and column, so fromLayer must be
// at least 1.
MoveItemArg Shift(int type, int box, int column, int fromLayer) {
    return MoveItemArg(type, ItemPosInfo(box, column, fromLayer), ItemPosInfo(box, column, fromLayer - 1));
}
MoveItemArg OneShift(int type, int oneBox, int fromLayer) {
    return MoveItemArg(type, ItemPosInfo(oneBox, fromLayer), ItemPosInfo(oneBox, fromLayer - 1));
}

std::string Describe(const std::vector<MoveItemArg>& list) {
    std::string text;
    for (const auto& m : list)
        text += std::to_string(m.itemID) + " [" + m.fromItemPosInfo.ToString() + "] -> [" +
                m.toItemPosInfo.ToString() + "]\n";
    return text;
}

// The expected moves are compared in sequence, so their order counts. Items are stored layer by
// layer, then drawer by drawer, three slots each: with 2 drawers, index 6 is the first slot of
// drawer 0 in layer 1.
struct CheckCase {
    const char* name;
    LevelBoard board;
    std::vector<MoveItemArg> expected;
    std::vector<int> itemsAfter;
    std::vector<int> oneBoxAfter;
    int starsScored;
    // The values recorded from collector notifications, in order. {0, 0, 7} closes its gap in two
    // passes and gives two entries; an empty collector gives one without any move.
    std::vector<int> oneBoxEvents;
};

LevelBoard WithCollector(LevelBoard board, std::vector<int> oneBoxItems) {
    board.oneBoxCount = 1;
    // The depth is taken before the list is moved from, since the moved-from vector can no longer
    // be relied on for its size.
    board.oneBoxDepth = static_cast<int>(oneBoxItems.size());
    board.oneBoxItems = std::move(oneBoxItems);
    return board;
}

// No special or prop drawer is due in these (level 1 never shows one).
const std::vector<CheckCase>& CheckCases() {
    // In the first case the 4s go, then 5 and 6 come forward, then the 7s move from layer 2 to
    // layer 1. The 7s stay there although they are a triple, because only the front layer is
    // matched. In the second case the 3s reach the front by a shift and are removed within the
    // same call, so the shifts precede the removals.
    static const std::vector<CheckCase> cases = {
        {"TripleCascadesOncePerLayer",
         Rows({{{4, 4, 4}, {1, 2, 0}}, {{5, 0, 6}, {0, 0, 0}}, {{7, 7, 7}, {0, 0, 0}}}, 1),
         {Removal(4, 0, 0), Removal(4, 0, 1), Removal(4, 0, 2), Shift(5, 0, 0, 1), Shift(6, 0, 2, 1),
          Shift(7, 0, 0, 2), Shift(7, 0, 1, 2), Shift(7, 0, 2, 2)},
         {5, 0, 6, 1, 2, 0, 7, 7, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {},
         1,
         {}},
        {"EmptyFrontRowMovesLayersThenTripleGoes",
         Rows({{{0, 0, 0}, {1, 2, 0}}, {{3, 3, 3}, {0, 0, 0}}}, 1),
         {Shift(3, 0, 0, 1), Shift(3, 0, 1, 1), Shift(3, 0, 2, 1), Removal(3, 0, 0), Removal(3, 0, 1),
          Removal(3, 0, 2)},
         {0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0},
         {},
         1,
         {}},
        {"TwoOfAKindNeverMove", Rows({{{2, 2, 0}, {1, 0, 0}}, {{5, 5, 5}, {0, 0, 0}}}, 1), {},
         {2, 2, 0, 1, 0, 0, 5, 5, 5, 0, 0, 0}, {}, 0, {}},
        {"ChangedItemsFormATripleLikeAnyType", Rows({{{100, 100, 100}, {1, 0, 0}}}, 1),
         {Removal(100, 0, 0), Removal(100, 0, 1), Removal(100, 0, 2)},
         {0, 0, 0, 1, 0, 0}, {}, 1, {}},
        {"CollectorGapClosesFromTheBack", WithCollector(Rows({{{1, 2, 0}}}, 1), {0, 5, 7}),
         {OneShift(5, 0, 1), OneShift(7, 0, 2)}, {1, 2, 0}, {5, 7, 0}, 0, {0}},
        {"CollectorTwoGapsTwoEvents", WithCollector(Rows({{{1, 2, 0}}}, 1), {0, 0, 7}),
         {OneShift(7, 0, 2), OneShift(7, 0, 1)}, {1, 2, 0}, {7, 0, 0}, 0, {0, 0}},
        {"EmptyCollectorReportsItsCount", WithCollector(Rows({{{1, 2, 0}}}, 1), {0, 0}), {}, {1, 2, 0},
         {0, 0}, 0, {0}},
    };
    return cases;
}

TEST(LevelSystemCheck, BoardsGiveTheExpectedChangeLists) {
    for (const auto& c : CheckCases()) {
        SCOPED_TRACE(c.name);
        LevelWorld world;
        world.Board(c.board);
        // Installing the board may already have recorded collector events, so the list is emptied
        // to leave just those of the check.
        world.events.oneBoxCounts.clear();
        const auto list = world.system->CheckBoxInfo();
        EXPECT_EQ(list, c.expected) << Describe(list);
        EXPECT_EQ(world.data->ItemIDList, c.itemsAfter);
        EXPECT_EQ(world.data->OneBoxIDList, c.oneBoxAfter);
        EXPECT_EQ(world.data->RemoveCount.Value(), c.starsScored);
        EXPECT_EQ(world.events.oneBoxCounts, c.oneBoxEvents);
        EXPECT_EQ(world.data->State.Value(), LevelState::Play);
    }
}

TEST(LevelSystemScoring, StarsGrowWithTheComboAndDoubleWithTheBooster) {
    struct Case {
        int comboBefore;
        bool doubleStar;
        int stars;
    };
    // The combo is taken as it stood before this triple: 3 still gives one star and 4 gives two.
    // The booster doubles the result of the combo step, so a combo of 7 gives 3 stars, or 6 with
    // the booster.
    const Case cases[] = {{0, false, 1}, {3, false, 1}, {4, false, 2}, {7, false, 3},
                          {0, true, 2},  {3, true, 2},  {4, true, 4},  {7, true, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.comboBefore) + (c.doubleStar ? " double" : ""));
        LevelWorld world;
        // The 2 in the second drawer keeps the board from being emptied, which would end the level
        // and add the time bonus to the stars.
        world.Board(Rows({{{1, 1, 1}, {2, 0, 0}}}, 1));
        world.data->ComboCount.SetValueWithoutEvent(c.comboBefore);
        if (c.doubleStar) {
            world.system->UseMagicTypeList.push_back(MagicType::DouleStar);
            world.system->ShowMagicInfo();
        }
        const int starsBefore = world.design->StarCount.Value();
        world.system->CheckBoxInfo();
        EXPECT_EQ(world.data->RemoveCount.Value(), c.stars);
        EXPECT_EQ(world.data->GoldCount.Value(), c.stars);
        EXPECT_EQ(world.design->StarCount.Value() - starsBefore, c.stars);
        EXPECT_EQ(world.data->ComboCount.Value(), c.comboBefore + 1);
    }
}

TEST(LevelSystemScoring, ComboTimeShrinksWithTheChain) {
    LevelWorld world;
    world.Board(Rows({{{1, 2, 3}}}, 1));
    std::map<int, float> after;
    for (int n = 1; n <= 20; ++n) {
        world.system->RemoveOneUnlock();
        after[n] = world.data->ComboLeftTime;
    }
    // The three values fit 15 - 0.75 * n with a floor of 1: the fourth call gives 12, while the
    // twentieth would come to 0 and is held at 1.
    EXPECT_FLOAT_EQ(after[1], 14.25f);
    EXPECT_FLOAT_EQ(after[4], 12.0f);
    EXPECT_FLOAT_EQ(after[20], 1.0f);
}

TEST(LevelSystemLevelEnd, WinningPaysOneStarPerStartedTenSeconds) {
    struct Case {
        int left;
        int bonus;
    };
    // A started span counts as a whole one: 57 seconds pay 6 stars, and so do 60, not 7. The other
    // star in each sum is for the triple. The 20 seconds of free time pay nothing and are cleared
    // when the level ends.
    for (const Case c : {Case{57, 6}, Case{60, 6}, Case{9, 1}, Case{0, 0}}) {
        SCOPED_TRACE(c.left);
        LevelWorld world;
        world.Board(Rows({{{3, 3, 3}, {0, 0, 0}}}, 1));
        world.data->LeftSecTime.SetValueWithoutEvent(c.left);
        world.data->FreeTime.SetValueWithoutEvent(20);
        const int starsBefore = world.design->StarCount.Value();
        world.system->CheckBoxInfo();
        EXPECT_EQ(world.data->State.Value(), LevelState::End);
        EXPECT_EQ(world.data->RemoveCount.Value(), 1 + c.bonus);
        EXPECT_EQ(world.data->GoldCount.Value(), 1 + c.bonus);
        EXPECT_EQ(world.design->StarCount.Value() - starsBefore, 1 + c.bonus);
        EXPECT_EQ(world.data->FreeTime.Value(), 0);
    }
}

TEST(LevelSystemLevelEnd, TheClearPropsCascadeEmptyingTheBoardEndsTheLevelOnceAndPaysOnce) {
    LevelWorld world;
    world.Board(Rows({{{1, 1, 1}}, {{2, 2, 2}}}, 1));
    world.data->LeftSecTime.SetValueWithoutEvent(57);
    int ends = 0;
    auto handle = world.data->State.Register([&](LevelState s) { ends += s == LevelState::End; });
    const int starsBefore = world.design->StarCount.Value();
    // The prop clears the 1s, and the check it runs brings the 2s forward and removes them too,
    // all in one call. The end of the level must be noticed once, not by both the prop and the
    // cascade.
    world.system->Remove3Item();
    EXPECT_EQ(world.data->State.Value(), LevelState::End);
    EXPECT_EQ(ends, 1);
    // Two triples (one star each) and the bonus of six started ten-second spans, once.
    EXPECT_EQ(world.data->RemoveCount.Value(), 8);
    EXPECT_EQ(world.data->GoldCount.Value(), 8);
    EXPECT_EQ(world.design->StarCount.Value() - starsBefore, 8);
}

TEST(LevelSystemLevelEnd, ABoardTheBoosterEmptiedStaysEndedWhenTheShowFinishes) {
    for (const LevelState ended : {LevelState::End, LevelState::Fail}) {
        LevelWorld world;
        world.Board(Rows({{{1, 2, 0}}}));
        world.data->State.SetValueWithoutEvent(ended);
        // MagicFinish normally puts the level back into Play. Doing so after End or Fail would
        // revive a level that is already over.
        world.system->MagicFinish();
        EXPECT_EQ(world.data->State.Value(), ended);
    }
}

TEST(LevelSystemScoring, CountersSaturateInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max();
    LevelWorld world;
    world.Board(Rows({{{3, 3, 3}, {4, 0, 0}}}, 1));
    // One below the limit plus ten stars would overflow a plain int addition; the other two
    // counters already stand at the limit.
    world.design->StarCount.SetValue(kMax - 1);
    world.data->RemoveCount.SetValue(kMax);
    world.data->GoldCount.SetValue(kMax);
    world.data->ComboCount.SetValueWithoutEvent(30);  // ten stars for this triple
    world.system->CheckBoxInfo();
    EXPECT_EQ(world.design->StarCount.Value(), kMax);
    EXPECT_EQ(world.data->RemoveCount.Value(), kMax);
    EXPECT_EQ(world.data->GoldCount.Value(), kMax);

    world.design->GoldCount.SetValue(kMax - 10);
    App::Instance().SendCommand<Command_GetGold>(GoldGetInfo{30});
    App::Instance().SendCommand<Command_GetStar>(StarGetInfo{kMax});
    EXPECT_EQ(world.design->GoldCount.Value(), kMax);
    EXPECT_EQ(world.design->StarCount.Value(), kMax);
    // Adding 1 at the limit saturates, and the progress still counts as enough to open the
    // treasure, which sets it back to 0.
    world.design->TreasuerProgress.SetValue(kMax);
    App::Instance().SendCommand<Command_GetTreasure>(TreasureGetInfo{1});
    EXPECT_EQ(world.design->TreasuerProgress.Value(), 0);  // opened, not wrapped

    // The level number cannot grow past the limit, yet a row must still be found for it although
    // it lies far beyond the table.
    world.design->CurrentLevel.SetValue(kMax);
    App::Instance().SendCommand<Command_NextLevel>();
    EXPECT_EQ(world.design->CurrentLevel.Value(), kMax);
    EXPECT_TRUE(world.data->Config);
    EXPECT_EQ(SaturatingAdd(std::numeric_limits<int>::min() + 1, -5), std::numeric_limits<int>::min());
    EXPECT_EQ(SaturatingAdd(-3, 5), 2);
}

TEST(LevelSystemLevelEnd, AnItemLeftInACollectorKeepsTheLevelGoing) {
    LevelWorld world;
    // The drawers become empty with the triple, but the 4 in the collector still counts as an item
    // on the board.
    world.Board(WithCollector(Rows({{{3, 3, 3}, {0, 0, 0}}}, 1), {4, 0}));
    world.system->CheckBoxInfo();
    EXPECT_EQ(world.data->State.Value(), LevelState::Play);
}

void Play(LevelWorld& world, float seconds, float step = 0.25f) {
    // The small tolerance keeps float rounding from adding a step. With the default of 0.25, which
    // a float holds exactly, 61 seconds are 244 updates.
    for (float t = 0; t < seconds - 1e-4f; t += step) world.system->Update(step);
}

TEST(LevelSystemTimers, FreeTimeIsSpentBeforeTheCountdown) {
    LevelWorld world;
    world.Board(Rows({{{1, 2, 0}}}, 1));
    world.data->LeftSecTime.SetValueWithoutEvent(100);
    world.system->FreezingTime();
    EXPECT_EQ(world.data->FreeTime.Value(), 60);
    // The first 60 seconds use up the free time, and the last one takes the countdown from 100 to
    // 99.
    Play(world, 61.0f);
    EXPECT_EQ(world.data->FreeTime.Value(), 0);
    EXPECT_EQ(world.data->LeftSecTime.Value(), 99);
}

TEST(LevelSystemTimers, CountdownFailsTheLevelAtZeroAndTicksAtMostOncePerFrame) {
    LevelWorld world;
    world.Board(Rows({{{1, 2, 0}}}, 1));
    world.data->LeftSecTime.SetValueWithoutEvent(3);
    world.system->Update(2.5f);  // one tick only; the rest carries over
    EXPECT_EQ(world.data->LeftSecTime.Value(), 2);
    // The first update used 1 of its 2.5 seconds, so 1.5 are carried over and even a zero-length
    // frame ticks once. That leaves 0.5; adding 0.4 is not enough, and another 0.1 completes the
    // second that brings the countdown to 0.
    world.system->Update(0.0f);
    EXPECT_EQ(world.data->LeftSecTime.Value(), 1);
    std::vector<LevelState> seen;
    auto handle = world.data->State.Register([&](const LevelState& s) { seen.push_back(s); });
    world.system->Update(0.4f);
    EXPECT_EQ(world.data->LeftSecTime.Value(), 1);
    world.system->Update(0.1f);
    EXPECT_EQ(world.data->LeftSecTime.Value(), 0);
    EXPECT_EQ(seen, std::vector<LevelState>{LevelState::Fail});
    world.system->Update(5.0f);  // nothing runs outside Play
    EXPECT_EQ(world.data->LeftSecTime.Value(), 0);
}

TEST(LevelSystemTimers, PauseStopsCountdownComboAndSpecialTimer) {
    LevelWorld world;
    world.Board(Rows({{{1, 2, 0}}}, 2));
    world.data->ComboCount.SetValueWithoutEvent(2);
    world.data->ComboLeftTime = 0.5f;
    world.data->State.SetValueWithoutEvent(LevelState::Pause);
    // 200 seconds would outlast the countdown, the combo and the 120-second special timer, so any
    // of them still running would show.
    Play(world, 200.0f);
    EXPECT_EQ(world.data->LeftSecTime.Value(), 100);
    EXPECT_EQ(world.data->ComboCount.Value(), 2);
    EXPECT_FLOAT_EQ(world.data->ComboLeftTime, 0.5f);
    EXPECT_TRUE(world.design->specialItem);
    EXPECT_FLOAT_EQ(world.system->showTime, 0.0f);
}

TEST(LevelSystemTimers, ComboLapsesAndTheSpecialDrawerFallsDueAfter120Seconds) {
    LevelWorld world;
    world.Board(Rows({{{1, 2, 0}}}, 2));
    // The countdown has to outlast the 120 seconds, or the level would fail first and the timers
    // would stop.
    world.data->LeftSecTime.SetValueWithoutEvent(500);
    world.data->ComboCount.SetValueWithoutEvent(2);
    world.data->ComboLeftTime = 0.5f;
    Play(world, 0.5f);
    EXPECT_EQ(world.data->ComboCount.Value(), 0);
    // Together with the half second above this makes 119.5 seconds, one half short of the due
    // time. Here specialItem is true while waiting and turns false once the drawer is due, at
    // which point the timer starts from 0 again.
    Play(world, 119.0f);
    EXPECT_TRUE(world.design->specialItem);
    Play(world, 0.5f);
    EXPECT_FALSE(world.design->specialItem);
    EXPECT_FLOAT_EQ(world.system->showTime, 0.0f);
}

TEST(LevelSystemUnlock, EveryThirdCallServesTheLockedDrawersInOrder) {
    LevelWorld world;
    LevelBoard board = Rows({{{1, 2, 0}, {3, 4, 0}, {5, 6, 0}}});
    board.unlockCounts = {0, 4, 4};
    board.unlockOrder = {2, 1};
    world.Board(board);
    const auto& boxes = world.data->BoxInfoList;
    // Calls 3, 6 and 9 each take one from drawer 2, which is first in unlockOrder, so it falls
    // from 4 to 1. Call 12 opens it and stores that call's position; call 15 is then the first to
    // count for drawer 1.
    for (int n = 1; n <= 11; ++n) world.system->Unlock(glm::vec3(1, 2, 3));
    EXPECT_EQ(boxes[2]->LeftUnlockCount.Value(), 1);
    EXPECT_EQ(boxes[1]->LeftUnlockCount.Value(), 4);
    world.system->Unlock(glm::vec3(7, 8, 9));
    EXPECT_EQ(boxes[2]->LeftUnlockCount.Value(), 0);
    EXPECT_EQ(boxes[2]->UnlockStartPos, glm::vec3(7, 8, 9));
    for (int n = 13; n <= 15; ++n) world.system->Unlock(glm::vec3(0));
    EXPECT_EQ(boxes[1]->LeftUnlockCount.Value(), 3);
}

TEST(LevelSystemSpecial, ADueSpecialTakesTheNextMatchingRowAndKeepsItsLayers) {
    LevelWorld world(1, 2);
    world.Board(Rows({{{4, 4, 4}, {1, 2, 0}}, {{5, 6, 7}, {0, 0, 0}}}));
    // A false value means a special drawer is due, so the next triple claims it. The 4s are
    // removed and scored as usual, but 5, 6 and 7 wait in layer 1 until the reward is collected,
    // which is why the list holds no shifts.
    world.design->specialItem = false;
    const auto list = world.system->CheckBoxInfo();
    const auto& box = world.data->BoxInfoList[0];
    EXPECT_TRUE(box->isShowSpecial);
    EXPECT_EQ(world.design->specialBoxInfo, box);
    EXPECT_TRUE(world.design->specialItem);
    EXPECT_EQ(list, (std::vector<MoveItemArg>{Removal(4, 0, 0), Removal(4, 0, 1), Removal(4, 0, 2)}));
    EXPECT_EQ(world.data->ItemIDList, (std::vector<int>{0, 0, 0, 1, 2, 0, 5, 6, 7, 0, 0, 0}));
    EXPECT_EQ(world.data->RemoveCount.Value(), 1);

    // Collected: the view clears the flag, the layers move forward.
    box->isShowSpecial = false;
    App::Instance().SendCommand<Command_SpecialItem>(box);
    ASSERT_EQ(world.events.specials.size(), 1u);
    EXPECT_EQ(*world.events.specials[0].moveItemList,
              (std::vector<MoveItemArg>{Shift(5, 0, 0, 1), Shift(6, 0, 1, 1), Shift(7, 0, 2, 1)}));
}

TEST(LevelSystemSpecial, CollectingOverAFilledFrontRowMovesNothing) {
    // A sort-all refilled the reward drawer's front row before the reward was collected.
    LevelWorld world(1, 2);
    world.Board(Rows({{{4, 5, 6}, {1, 2, 0}}, {{5, 6, 7}, {0, 0, 0}}}));
    const auto before = world.data->ItemIDList;
    // The command normally pulls the drawer's layers forward. With 4, 5 and 6 already in front,
    // moving 5, 6 and 7 up would destroy three items.
    App::Instance().SendCommand<Command_SpecialItem>(world.data->BoxInfoList[0]);
    ASSERT_EQ(world.events.specials.size(), 1u);
    EXPECT_TRUE(world.events.specials[0].moveItemList->empty());
    EXPECT_EQ(world.data->ItemIDList, before) << "items were overwritten";
}

TEST(LevelSystemSpecial, PropDrawerAppearsWhenItsCountdownRunsOutAndIsStoredOff) {
    LevelWorld world(1, 3);
    world.Board(Rows({{{4, 4, 4}, {1, 1, 1}, {2, 0, 0}}, {{5, 6, 7}, {8, 0, 0}, {0, 0, 0}}}, 3));
    // SetCanShowProp stores the flag under this key, so the key has to name level 3 before the
    // flag is switched on.
    world.data->str_CanShowProp = "Tamblerox_CanShowProp_3";
    world.data->SetCanShowProp(true);
    world.data->ShowPropTimes = 2;
    world.system->CheckBoxInfo();
    const auto& boxes = world.data->BoxInfoList;
    // Drawer 0's pass counts down to 1 and shifts; drawer 1's pass reaches 0 and shows the prop.
    EXPECT_FALSE(boxes[0]->isShowProp);
    EXPECT_TRUE(boxes[1]->isShowProp);
    EXPECT_EQ(world.design->specialBoxInfo, boxes[1]);
    EXPECT_FALSE(world.data->CanShowProp());
    EXPECT_EQ(eng::Store::Main().GetInt("Tamblerox_CanShowProp_3", -1), 0);
    // Drawer 0 has its second layer in front, while the 8 of drawer 1 stays in layer 1 at index 9
    // + 3 = 12, held back behind the prop.
    EXPECT_EQ(world.data->ItemIDList, (std::vector<int>{5, 6, 7, 0, 0, 0, 2, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0}));
}

// A reward the player never pressed (the level ended on that triple, timed out or restarted, or
// the sort took it) is let go: the special drawer's 120 s timer runs again.
TEST(LevelSystemSpecial, ARewardLeftOnAGoneDrawerIsReleasedAndTheTimerRunsAgain) {
    for (const bool bySort : {false, true}) {
        SCOPED_TRACE(bySort ? "sort-all" : "level loaded again");
        LevelWorld world(1, 2);
        world.Board(Rows({{{4, 4, 4}, {1, 2, 0}, {5, 0, 0}}, {{5, 6, 7}, {0, 0, 0}, {0, 0, 0}}}));
        world.design->specialItem = false;
        world.system->CheckBoxInfo();
        ASSERT_TRUE(world.design->specialBoxInfo);
        if (bySort) {
            world.system->ItemSort();
        } else {
            world.system->LoadLevelInfo();
            // Update runs the timers in Play only, so the freshly loaded level is put into that
            // state by hand.
            world.data->State.SetValueWithoutEvent(LevelState::Play);
        }
        EXPECT_FALSE(world.design->specialBoxInfo);
        world.data->LeftSecTime.SetValueWithoutEvent(500);
        // The time is a little over 120 seconds, and the countdown was raised to 500 so that the
        // level does not fail before the timer is due.
        Play(world, 120.5f);
        EXPECT_FALSE(world.design->specialItem) << "the next special drawer never fell due";
    }
}

TEST(LevelSystemProps, ClearRemovesEveryItemOfTheFirstTypeToReachThree) {
    LevelWorld world;
    LevelBoard board = Rows({{{1, 2, 3}, {2, 4, 2}, {5, 2, 6}}, {{2, 0, 0}, {0, 0, 0}, {0, 0, 0}}});
    board.oneBoxCount = 1;
    board.oneBoxDepth = 2;
    board.oneBoxItems = {2, 7};
    world.Board(board);
    // The 2 is the first type to be seen three times in the front row, in drawers 0 and 1. All six
    // 2s then go, including the one in layer 1 and the one in the collector, and together they
    // score a single star.
    const auto list = world.system->Remove3Item();
    std::vector<ItemPosInfo> removed;
    // The returned list also holds the moves of the check that follows, so the removals are picked
    // out before comparing.
    for (const auto& m : list)
        if (m.IsRemoval()) removed.push_back(m.fromItemPosInfo);
    const std::vector<ItemPosInfo> expected = {ItemPosInfo(0, 1, 0), ItemPosInfo(1, 0, 0), ItemPosInfo(1, 2, 0),
                                               ItemPosInfo(2, 1, 0), ItemPosInfo(0, 0, 1), ItemPosInfo(0, 0)};
    EXPECT_EQ(removed, expected);
    for (const auto& m : list) EXPECT_TRUE(!m.IsRemoval() || m.itemID == 2);
    EXPECT_EQ(std::count(world.data->ItemIDList.begin(), world.data->ItemIDList.end(), 2), 0);
    EXPECT_EQ(world.data->OneBoxIDList, (std::vector<int>{7, 0}));  // compacted by the check
    EXPECT_EQ(world.data->RemoveCount.Value(), 1);
}

TEST(LevelSystemProps, ClearPicksTheFirstCountedTypeAmongEqualCountsAndSkipsLockedDrawers) {
    LevelWorld world;
    LevelBoard board = Rows({{{9, 9, 0}, {1, 0, 0}, {2, 0, 0}}});
    board.unlockCounts = {4, 0, 0};
    world.Board(board);
    // No type reaches three here. The 9s are the most frequent but sit in a locked drawer, so 1
    // and 2 tie with one item each and the first one counted, 1, is cleared.
    world.system->Remove3Item();
    EXPECT_EQ(world.data->ItemIDList, (std::vector<int>{9, 9, 0, 0, 0, 0, 2, 0, 0}));

    LevelWorld empty;
    empty.Board(Rows({{{0, 0, 0}, {0, 0, 0}}, {{1, 1, 2}, {0, 0, 0}}}));
    const auto before = empty.data->ItemIDList;
    // With nothing in the front layer there is no type to choose, and the call returns before any
    // check: a check would have moved 1, 1 and 2 forward from layer 1.
    EXPECT_TRUE(empty.system->Remove3Item().empty());
    EXPECT_EQ(empty.data->ItemIDList, before);
    EXPECT_EQ(empty.data->RemoveCount.Value(), 0);
}

TEST(LevelSystemProps, ChangeTurnsTheThreeLargestFrontGroupsInto100) {
    LevelWorld world;
    LevelBoard board = Rows({{{1, 1, 2}, {3, 3, 3}, {4, 100, 0}}, {{2, 4, 0}, {5, 1, 0}, {0, 0, 0}}});
    world.Board(board);
    // Groups are counted in the front layer: three 3s, two 1s, then single items, where 2 is met
    // before 4. The chosen ids 3, 1 and 2 then change in all layers, and the reported positions
    // follow that order of groups, front to back within each. The 4s and the 5 stay.
    world.system->ChangeItemID();
    EXPECT_EQ(world.data->ItemIDList,
              (std::vector<int>{100, 100, 100, 100, 100, 100, 4, 100, 0, 100, 4, 0, 5, 100, 0, 0, 0, 0}));
    ASSERT_EQ(world.events.changes.size(), 1u);
    EXPECT_EQ(world.events.changes[0].changeItemID, 100);
    const std::vector<ItemPosInfo> expected = {ItemPosInfo(1, 0, 0), ItemPosInfo(1, 1, 0), ItemPosInfo(1, 2, 0),
                                               ItemPosInfo(0, 0, 0), ItemPosInfo(0, 1, 0), ItemPosInfo(1, 1, 1),
                                               ItemPosInfo(0, 2, 0), ItemPosInfo(0, 0, 1)};
    EXPECT_EQ(*world.events.changes[0].changeItemPosInfoList, expected);
    EXPECT_EQ(world.data->RemoveCount.Value(), 0);  // no triple is removed by the change itself
}

TEST(LevelSystemProps, SortAllKeepsTheItemsAndClearsSpecials) {
    LevelWorld world(7, 2);
    world.system->LoadLevelInfo();
    world.data->State.SetValueWithoutEvent(LevelState::Play);
    auto before = world.data->ItemIDList;
    // The flag is set by hand to stand for an uncollected reward, which the sort has to clear
    // along with redealing the items.
    world.data->BoxInfoList[0]->isShowSpecial = true;
    world.system->ItemSort();
    auto after = world.data->ItemIDList;
    before.erase(std::remove(before.begin(), before.end(), 0), before.end());
    after.erase(std::remove(after.begin(), after.end(), 0), after.end());
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);
    EXPECT_FALSE(world.data->BoxInfoList[0]->isShowSpecial);
    EXPECT_EQ(world.events.sorts, 1);
}

TEST(LevelSystemBoosters, ShowMagicAppliesEachChosenBoosterInOrder) {
    LevelWorld world;
    world.Board(Rows({{{1, 2, 0}}}));
    int notified = 0;
    auto handle = world.data->LeftSecTime.Register([&](const int&) { ++notified; });
    // AddTime is listed twice and counts twice: 100 + 2 * 60 = 220. Chuizi is not handled at this
    // point and only logs an error, and the entry after it must still be applied.
    world.system->UseMagicTypeList = {MagicType::AddTime, MagicType::AddTime, MagicType::Chuizi,
                                      MagicType::RemoveGroupItem};
    eng::LogCapture log;
    const ShowMagicResult result = world.system->ShowMagicInfo();
    EXPECT_TRUE(result.IsAddTime);
    EXPECT_TRUE(result.IsRemoveGroup);
    EXPECT_FALSE(result.IsDouleStar);
    EXPECT_EQ(world.data->LeftSecTime.Value(), 220);
    // The added time is set without notifying listeners, so whoever shows the countdown has to
    // learn of the change from the result.
    EXPECT_EQ(notified, 0);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "not find magicType:Chuizi"));
    world.system->MagicFinish();
    EXPECT_EQ(world.data->State.Value(), LevelState::Play);
}

}  // namespace
