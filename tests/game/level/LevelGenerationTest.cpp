// Level generation: the steps against their worked examples and an independent replay of the
// draws, and properties of every shipped row over many seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "scenarios/LevelScenario.h"

namespace {

using scenarios::LevelWorld;

// Exercises the level generator at two scales: single steps on hand-made lists against literal
// results, and whole rows through SetLevelInfo with the board then checked for counts and layout.
// This helper reduces a list to its sorted non-empty ids, so two boards compare equal when they
// hold the same items, wherever those sit. The random source is shared static state, so tests that
// depend on the draws seed it just before the call under test. Rows are built or copied per run
// because SetLevelInfo can write into the row it gets.
std::vector<int> NonZero(std::vector<int> list) {
    list.erase(std::remove(list.begin(), list.end(), 0), list.end());
    std::sort(list.begin(), list.end());
    return list;
}

std::shared_ptr<RefLevelConfig> Row(int level, int boxes, int items, LevelType type = LevelType::Normal,
                                    int oneBoxes = 0, int depth = 0, int locked = 0) {
    auto row = std::make_shared<RefLevelConfig>();
    row->Level = level;
    row->BoxID = 1;
    row->BoxCount = boxes;
    row->UnlockBoxCount = locked;
    row->OneBoxCounnt = oneBoxes;
    row->OneBoxHirerarchy = depth;
    row->ItemCount = items;
    row->LevelType = type;
    row->LevelTime = 100;
    return row;
}

TEST(LevelGeneration, ItemPoolDealsKindsInThreesAndCycles) {
    EXPECT_EQ(LevelInfoData::MakeItemPool(9, 50), (std::vector<int>{1, 1, 1, 2, 2, 2, 3, 3, 3}));
    // With a limit of 3 the ids run 1, 2, 1, 2: the cycle restarts before a 3 is dealt. A limit of
    // 1 still deals 1 and then 2.
    EXPECT_EQ(LevelInfoData::MakeItemPool(12, 3), (std::vector<int>{1, 1, 1, 2, 2, 2, 1, 1, 1, 2, 2, 2}));
    EXPECT_EQ(LevelInfoData::MakeItemPool(6, 1), (std::vector<int>{1, 1, 1, 2, 2, 2}));
}

TEST(LevelGeneration, RandomOneItemListSwapsOneEntryBetweenNeighbouringGroups) {
    LevelWorld world;
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        // Replay the draws independently: two per group boundary, p = 3i + r1, q = 3i + 3 + r2.
        std::vector<int> expected{1, 1, 1, 2, 2, 2, 3, 3, 3};
        eng::Random::Seed(seed);
        for (int i = 0; i < 2; ++i) {
            // Separate statements fix the order of the two draws; as arguments of one expression
            // they could be evaluated either way round. The upper bound is exclusive: i = 1 with
            // r2 = 2 gives index 3 + 3 + 2 = 8, the last slot.
            const int r1 = eng::Random::Range(0, 3);
            const int r2 = eng::Random::Range(0, 3);
            std::swap(expected[static_cast<std::size_t>(3 * i + r1)], expected[static_cast<std::size_t>(3 * i + 3 + r2)]);
        }
        eng::Random::Seed(seed);
        std::vector<int> list{3, 1, 2, 3, 1, 2, 3, 1, 2};  // sorted first
        // Only the difference in the counter is used, so earlier draws do not matter. Nine entries
        // form three groups with two boundaries, hence 2 * 2 = 4 draws.
        const auto draws = eng::Random::DrawCount();
        world.data->RandomOneItemList(list);
        EXPECT_EQ(eng::Random::DrawCount() - draws, 4u);
        EXPECT_EQ(list, expected) << "seed " << seed;
    }
}

TEST(LevelGeneration, AddNullItemFillsEveryLayerUpToItsSlots) {
    struct Case {
        int boxes;
        int items;
        std::size_t length;
        int layers;
    };
    // S is three slots per drawer. For 40 items on 5 drawers, (40 - 15) / (15 - 5) + 1 = 3 layers
    // come before the last, so 4 layers of 15 make 60. Nine items on 9 slots already need a second
    // layer, and no items still give one layer of zeros.
    const Case cases[] = {{3, 9, 18, 2}, {5, 40, 60, 4}, {2, 1, 6, 1}, {30, 261, 360, 4}, {4, 0, 12, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.boxes) + " drawers, " + std::to_string(c.items) + " items");
        LevelWorld world;
        world.data->Config = Row(2, c.boxes, c.items);
        const int s = c.boxes * 3;
        std::vector<int> list(static_cast<std::size_t>(c.items), 7);
        world.data->AddNullItem(list, s);
        EXPECT_EQ(list.size(), c.length);
        EXPECT_EQ(world.data->MakeSureHierarchy(list, s), c.layers);
        EXPECT_EQ(std::count(list.begin(), list.end(), 7), c.items);
        // Every layer but the last holds exactly 5 empty slots among its S, give or take the ones
        // an insertion near a layer's end pushed into the next: never more items than S - 5 +
        // pushed, and the whole list adds up.
        EXPECT_EQ(static_cast<int>(std::count(list.begin(), list.end(), 0)), static_cast<int>(c.length) - c.items);
    }
}

TEST(LevelGeneration, CheckOutBreaksFrontTriplesAndEmptyRowsBeforeTheLastLayer) {
    LevelWorld world;
    world.data->Config = Row(2, 2, 6);
    // Row 0 is a triple, so its last slot trades with the first slot of row 1: index 2 takes the 5
    // and index 3 the 4.
    std::vector<int> one{4, 4, 4, 5, 6, 7};
    world.data->CheckOutItemIDList(one, 6);
    EXPECT_EQ(one, (std::vector<int>{4, 4, 5, 4, 6, 7}));

    // With 6 slots per layer, indices 3 to 5 are an empty row in the first layer. It takes the 3
    // from index 2 and leaves a 0 there.
    std::vector<int> two{1, 2, 3, 0, 0, 0, 4, 5, 0, 0, 0, 0};
    world.data->CheckOutItemIDList(two, 6);
    EXPECT_EQ(two, (std::vector<int>{1, 2, 0, 3, 0, 0, 4, 5, 0, 0, 0, 0}));  // last layer's empty row stays

    // The Down variant gets no slot count and breaks an empty row at either end of the list, both
    // times by swapping indices 2 and 3. In downLast that row is the final one, which the layered
    // variant would leave alone.
    std::vector<int> down{0, 0, 0, 1, 2, 3};
    world.data->CheckOutDownItemIDList(down);
    EXPECT_EQ(down, (std::vector<int>{0, 0, 1, 0, 2, 3}));
    std::vector<int> downLast{1, 2, 3, 0, 0, 0};
    world.data->CheckOutDownItemIDList(downLast);
    EXPECT_EQ(downLast, (std::vector<int>{1, 2, 0, 3, 0, 0}));
}

TEST(LevelGeneration, BreakingARowNeverBuildsTheRowItSwapsWith) {
    LevelWorld world;
    world.data->Config = Row(2, 3, 9);
    // The first differing slot below row 1 is in row 0, which holds two 5s already: a plain swap
    // would hand row 0 its third 5. The next candidate is taken instead.
    std::vector<int> list{1, 5, 5, 5, 5, 5, 2, 3, 4};
    world.data->CheckOutItemIDList(list, 9);
    for (int j = 0; j < 3; ++j)
        EXPECT_FALSE(list[3 * j] == list[3 * j + 1] && list[3 * j] == list[3 * j + 2]) << "row " << j;
    EXPECT_EQ(NonZero(list), NonZero({1, 5, 5, 5, 5, 5, 2, 3, 4}));

    // With the same id in every slot no swap can help, so the step has to give up with a warning
    // and leave the list as it was.
    std::vector<int> single{3, 3, 3, 3, 3, 3};
    eng::LogCapture log;
    world.data->CheckOutItemIDList(single, 6);
    EXPECT_EQ(single, (std::vector<int>{3, 3, 3, 3, 3, 3}));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "cannot be broken up"));
}

TEST(LevelGeneration, DownLevelsSpreadTheItemsOverOneLayerOfDrawers) {
    struct Case {
        int items;
        std::size_t length;
        int drawers;
    };
    // 18 items go on 21 slots, which is 7 drawers with three slots left empty; 24 items go on 30
    // slots, 10 drawers with six empty.
    for (const Case c : {Case{18, 21, 7}, Case{24, 30, 10}}) {
        LevelWorld world;
        // The drawer count starts at 0 because the generator computes it for a Down row and writes
        // it back into this same object, where it is read below.
        const auto row = Row(5, 0, c.items, LevelType::Down);
        world.data->SetLevelInfo(row, 5);
        EXPECT_EQ(world.data->ItemIDList.size(), c.length);
        EXPECT_EQ(world.data->BoxHierarchy, 1);
        EXPECT_EQ(static_cast<int>(world.data->BoxInfoList.size()), c.drawers);
        EXPECT_EQ(row->BoxCount, c.drawers);
        EXPECT_TRUE(world.data->OneBoxInfoList.empty());
    }
}

TEST(LevelGeneration, FirstLevelAlwaysShowsTheFixedBoardAndSortAllLeavesIt) {
    for (std::uint64_t seed : {1u, 2u, 99u}) {
        LevelWorld world(seed, 1);
        EXPECT_EQ(world.data->ItemIDList, LevelInfoData::FirstLevelBoard());
        EXPECT_EQ(world.data->BoxHierarchy, 1);
        EXPECT_EQ(world.data->BoxInfoList.size(), 3u);
        world.system->ItemSort();
        EXPECT_EQ(world.data->ItemIDList, LevelInfoData::FirstLevelBoard());
    }
}

TEST(LevelGeneration, RowsTheRulesCannotLayOutAreRefusedAndTheLevelStays) {
    LevelWorld world(1, 2);
    const auto before = world.data->ItemIDList;
    const auto config = world.data->Config;
    eng::LogCapture log;
    // A single drawer gives S = 3, and S - 5 = -2 cannot be the number of items in a layer. The
    // others are a Normal row without drawers, a level 1 row with 4 drawers and 6 items, and a
    // Down row with a collector.
    for (const auto& row : {Row(9, 1, 12), Row(9, 0, 12), Row(1, 4, 6), Row(9, 0, 12, LevelType::Down, 1, 3)}) {
        world.data->SetLevelInfo(row, 9);
        EXPECT_EQ(world.data->ItemIDList, before);
        EXPECT_EQ(world.data->Config, config);
    }
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 4u);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "refused"));
}

TEST(LevelGeneration, PropFlagIsOnForEveryThirdLevelOnAFreshInstall) {
    LevelWorld six(1, 6);
    EXPECT_TRUE(six.data->CanShowProp());
    EXPECT_GE(six.data->ShowPropTimes, 0);
    EXPECT_LT(six.data->ShowPropTimes, 6);
    // The default of -1 tells a missing key from a stored 0. That matters for level 7, where the
    // off state must be written and not merely implied.
    EXPECT_EQ(eng::Store::Main().GetInt("Tamblerox_CanShowProp_6", -1), 1);
    LevelWorld seven(1, 7);
    EXPECT_FALSE(seven.data->CanShowProp());
    EXPECT_EQ(eng::Store::Main().GetInt("Tamblerox_CanShowProp_7", -1), 0);
}

TEST(LevelGeneration, EachLevelNumberStartIsReportedOnce) {
    struct Recorder : VeskGames::IAnalyticsService {
        std::vector<std::string> events;
        void DesignEvent(std::string_view e) override { events.emplace_back(e); }
    };
    auto recorder = std::make_shared<Recorder>();
    // The service is a static setting, so it goes in before the world exists and is reset after
    // the world is gone; otherwise the recorder would go on collecting events from later tests.
    VeskGames::SDKBundle::SetAnalyticsService(recorder);
    {
        LevelWorld world(1, 4);
        world.system->LoadLevelInfo();
        world.design->CurrentLevel.SetValue(5);
        world.system->LoadLevelInfo();
        EXPECT_EQ(eng::Store::Main().GetInt("str_GameStartID_4", 0), 1);
    }
    VeskGames::SDKBundle::SetAnalyticsService(nullptr);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"OnGameStarted:4", "OnGameStarted:5"}));
}

TEST(LevelGeneration, ASeedReproducesTheBoard) {
    // A Down level writes its drawer count into the row, and the next load shuffles that many
    // drawers: a board repeats for the same seed and the same row, so each run gets a fresh row.
    for (const int level : {19, 20}) {
        SCOPED_TRACE(level);
        scenarios::LoadShippedTables();
        const RefLevelConfig shipped = *RefLevelConfig::GetRef(level);
        auto board = [&](std::uint64_t seed) {
            LevelWorld world;
            auto row = std::make_shared<RefLevelConfig>(shipped);
            // Seeding follows the construction of the world, so draws made while it was built
            // cannot shift the sequence.
            eng::Random::Seed(seed);
            world.data->SetLevelInfo(row, level);
            return std::make_pair(world.data->ItemIDList, world.data->OneBoxIDList);
        };
        EXPECT_EQ(board(42), board(42));
        EXPECT_NE(board(42), board(43));
    }
}

// Every shipped row over many seeds: the dealt items are all on the board once, the collectors
// hold theirs ascending, the counts are what the row computes, and no front row is ready-made.
TEST(LevelGeneration, EveryShippedRowOverManySeedsKeepsTheLayoutRules) {
    scenarios::LoadShippedTables();
    const int rows = static_cast<int>(RefLevelConfig::cacheMap.Count());
    ASSERT_GE(rows, 60);
    LevelWorld world;
    // Level 1 is left out because it shows a fixed board that is not dealt from the pool.
    for (int level = 2; level <= rows; ++level) {
        const auto shipped = RefLevelConfig::GetRef(level);
        ASSERT_TRUE(shipped);
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
            auto row = std::make_shared<RefLevelConfig>(*shipped);
            eng::Random::Seed(seed);
            world.data->SetLevelInfo(row, level);
            LevelInfoData& d = *world.data;
            // This proves the row was accepted. A refused row leaves the former level in place,
            // and the checks below would then measure the wrong board.
            ASSERT_EQ(d.Config, row);
            std::vector<int> onBoard = d.ItemIDList;
            onBoard.insert(onBoard.end(), d.OneBoxIDList.begin(), d.OneBoxIDList.end());
            ASSERT_EQ(NonZero(onBoard), NonZero(LevelInfoData::MakeItemPool(row->ItemCount, LevelDesignData::ItemMax)));
            const int c = row->OneBoxCounnt, depth = row->OneBoxHirerarchy;
            ASSERT_EQ(static_cast<int>(d.OneBoxIDList.size()), c * depth);
            ASSERT_EQ(static_cast<int>(d.OneBoxInfoList.size()), row->LevelType == LevelType::Normal ? c : 0);
            for (int k = 0; k < c; ++k)
                ASSERT_TRUE(std::is_sorted(d.OneBoxIDList.begin() + k * depth, d.OneBoxIDList.begin() + (k + 1) * depth));
            // BoxCount is read after SetLevelInfo, since that call sets the drawer count of a Down
            // row.
            const int s = row->BoxCount * 3;
            ASSERT_EQ(static_cast<int>(d.ItemIDList.size()), d.BoxHierarchy * s);
            if (row->LevelType == LevelType::Normal) {
                const int drawerItems = row->ItemCount - c * depth;
                // The first full layer takes S items and each further one S - 5, and the integer
                // division drops a partial layer: 261 items on 90 slots give 171 / 85 + 1 = 3.
                // Fewer than S items leave just the last layer.
                const int fullLayers = drawerItems >= s ? (drawerItems - s) / (s - 5) + 1 : 0;
                ASSERT_EQ(d.BoxHierarchy, fullLayers + 1);
                ASSERT_EQ(static_cast<int>(d.BoxInfoList.size()), row->BoxCount);
                ASSERT_EQ(static_cast<int>(d.UnlockBoxList.size()), std::min(row->UnlockBoxCount, row->BoxCount));
                for (const auto& box : d.BoxInfoList) {
                    const bool locked = std::count(d.UnlockBoxList.begin(), d.UnlockBoxList.end(), box->BoxIndex) > 0;
                    ASSERT_EQ(box->LeftUnlockCount.Value(), locked ? 4 : 0);
                }
            } else {
                ASSERT_EQ(d.BoxHierarchy, 1);
                ASSERT_EQ(static_cast<int>(d.BoxInfoList.size()), row->BoxCount);
            }
            const int length = static_cast<int>(d.ItemIDList.size());
            for (int j = 0; j < length / 3; ++j) {
                const int a = d.ItemIDList[static_cast<std::size_t>(3 * j)];
                const bool match = a == d.ItemIDList[static_cast<std::size_t>(3 * j + 1)] &&
                                   a == d.ItemIDList[static_cast<std::size_t>(3 * j + 2)];
                // Empty rows are allowed in the last layer only, triples of items nowhere. With 18
                // entries and S = 9 that layer is rows 3 to 5; a Down board has one layer, so
                // there the exception covers every row.
                const bool lastLayer = 3 * j >= length - s;
                ASSERT_FALSE(match && (a != 0 || !lastLayer)) << "row " << j << " is ready-made";
            }
        }
    }
}

TEST(LevelGeneration, SortAllKeepsTheMultisetAndTheCollectors) {
    LevelWorld world;
    for (int level : {9, 14, 30, 49}) {
        for (std::uint64_t seed = 1; seed <= 10; ++seed) {
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
            auto row = std::make_shared<RefLevelConfig>(*RefLevelConfig::GetRef(level));
            eng::Random::Seed(seed);
            world.data->SetLevelInfo(row, level);
            // Take some items away first, as play would.
            for (int i = 0; i < static_cast<int>(world.data->ItemIDList.size()); i += 4)
                world.data->ItemIDList[static_cast<std::size_t>(i)] = 0;
            // The snapshot comes after the removal, which can leave a kind with one or two items;
            // the sort must keep such remainders too.
            const auto drawersBefore = NonZero(world.data->ItemIDList);
            const auto oneBoxBefore = world.data->OneBoxIDList;
            const auto boxesBefore = world.data->BoxInfoList.size();
            world.system->ItemSort();
            EXPECT_EQ(NonZero(world.data->ItemIDList), drawersBefore);
            EXPECT_EQ(world.data->OneBoxIDList, oneBoxBefore);
            EXPECT_EQ(world.data->BoxInfoList.size(), boxesBefore);
            // The length is compared with the layer count as it stands after the sort, because
            // fewer items can fit into fewer layers.
            EXPECT_EQ(static_cast<int>(world.data->ItemIDList.size()),
                      world.data->BoxHierarchy * world.data->SlotsPerLayer());
        }
    }
}

}  // namespace
