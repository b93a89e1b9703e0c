// The game's own use of the row checks: refused rows are named once at start and never played,
// a stored level without a row plays a valid one, and the generator refuses counts past any board.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "game/level/LevelRowCheck.h"
#include "scenarios/LevelScenario.h"

namespace {

using scenarios::LevelWorld;
using scenarios::RowSwap;

std::size_t CountContaining(const eng::LogCapture& log, const std::string& text) {
    std::size_t n = 0;
    for (const auto& r : log.Records()) n += r.message.find(text) != std::string::npos;
    return n;
}

TEST(LevelRowCheck, ARefusedRowIsNamedOnceAtStartAndTheLevelPlaysTheNearestValidRow) {
    scenarios::LoadShippedTables();
    RowSwap broken(12, [](RefLevelConfig& r) {
        r.badCells.push_back({"ItemCount", "abc"});
        r.BoxCount = 2000000000;
    });
    {
        eng::LogCapture log;
        LevelRowCheck::LogRefusedRows();
        // Only row 12 is refused, once for each problem (its template no longer fits either).
        EXPECT_EQ(CountContaining(log, "levelconfig line"), CountContaining(log, "(row 12)"));
        EXPECT_EQ(CountContaining(log, "levelconfig line"), 3u);
        EXPECT_EQ(CountContaining(log, "; the row is refused"), 3u);
        EXPECT_EQ(CountContaining(log, "(row 12) column ItemCount: \"abc\""), 1u);
        EXPECT_EQ(CountContaining(log, "(row 12) column BoxCount"), 1u);
    }
    eng::LogCapture log;
    LevelWorld world(1, 12);
    ASSERT_TRUE(world.data->Config);
    EXPECT_EQ(world.data->Config->Level, 11);  // 11 and 13 are as near; the lower one
    EXPECT_EQ(world.design->CurrentLevel.Value(), 12);
    EXPECT_FALSE(world.data->BoxInfoList.empty());
    EXPECT_EQ(CountContaining(log, "row 12 is refused"), 1u);
}

TEST(LevelRowCheck, AStoredLevelWithoutARowPlaysAValidOneWithOneWarningNamingTheKey) {
    scenarios::LoadShippedTables();
    struct Case {
        int stored;
        int currentAfter;
    };
    for (const Case c : {Case{0, 1}, Case{-7, 1}, Case{std::numeric_limits<int>::min(), 1}}) {
        SCOPED_TRACE(c.stored);
        eng::LogCapture log;
        LevelWorld world(1, c.stored);
        ASSERT_TRUE(world.data->Config);
        EXPECT_EQ(world.data->Config->Level, 1);
        EXPECT_EQ(world.design->CurrentLevel.Value(), c.currentAfter);
        EXPECT_EQ(CountContaining(log, "Tamblerox_CurrentLevel"), 1u);
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
    }
    // A table with a gap: the level that wraps onto the missing row plays row 1.
    auto saved = RefLevelConfig::cacheMap;
    RefLevelConfig::cacheMap.Clear();
    for (const auto& [key, row] : saved)
        if (key != 30) RefLevelConfig::cacheMap.Set(key, row);
    {
        eng::LogCapture log;
        LevelWorld world(1, 30);
        ASSERT_TRUE(world.data->Config);
        EXPECT_EQ(world.data->Config->Level, 1);
        EXPECT_EQ(world.design->CurrentLevel.Value(), 30);
        EXPECT_EQ(CountContaining(log, "Tamblerox_CurrentLevel"), 1u);
    }
    RefLevelConfig::cacheMap = saved;
}

TEST(LevelRowCheck, TheGeneratorRefusesCountsPastAnyBoard) {
    LevelWorld world(1, 2);
    const auto before = world.data->Config;
    for (auto change : {+[](RefLevelConfig& r) { r.ItemCount = 1999999998; },
                        +[](RefLevelConfig& r) { r.BoxCount = 2000000000; },
                        +[](RefLevelConfig& r) { r.OneBoxCounnt = 2000000; r.OneBoxHirerarchy = 3; }}) {
        auto row = std::make_shared<RefLevelConfig>(*before);
        change(*row);
        eng::LogCapture log;
        world.data->SetLevelInfo(row, 2);
        EXPECT_EQ(world.data->Config, before);
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "counts beyond any board"));
    }
}

}  // namespace
