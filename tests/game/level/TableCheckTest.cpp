// The simulator's table check: the shipped tables pass, and each broken row is named with its
// table, row and column. Rows are swapped in the cache for a case and put back after.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/level/sim/TableCheck.h"
#include "scenarios/LevelScenario.h"

namespace {

// Replaces one level row for the life of the guard.
class RowSwap {
public:
    RowSwap(int level, const std::function<void(RefLevelConfig&)>& change)
        : level_(level), original_(RefLevelConfig::cacheMap.Find(level)) {
        auto copy = std::make_shared<RefLevelConfig>(*original_);
        change(*copy);
        RefLevelConfig::cacheMap.Set(level, copy);
    }
    ~RowSwap() { RefLevelConfig::cacheMap.Set(level_, original_); }

private:
    int level_;
    std::shared_ptr<RefLevelConfig> original_;
};

bool Names(const std::vector<TableProblem>& problems, const std::string& row, const std::string& column,
           const std::string& text) {
    for (const auto& p : problems)
        if (p.table == "levelconfig" && p.row == row && p.column == column && p.message.find(text) != std::string::npos)
            return true;
    return false;
}

TEST(TableCheck, ShippedTablesPass) {
    scenarios::LoadShippedTables();
    const auto problems = CheckTables();
    for (const auto& p : problems) ADD_FAILURE() << p.ToString();
}

TEST(TableCheck, EachBrokenRowIsNamed) {
    scenarios::LoadShippedTables();
    struct Case {
        int level;
        std::function<void(RefLevelConfig&)> change;
        const char* column;
        const char* text;
    };
    const std::vector<Case> cases = {
        {12, [](RefLevelConfig& r) { r.ItemCount += 1; }, "ItemCount", "multiple of 3"},
        {12, [](RefLevelConfig& r) { r.BoxCount = 1; }, "BoxCount", "at least 2 drawers"},
        {12, [](RefLevelConfig& r) { r.UnlockBoxCount = r.BoxCount; }, "UnlockBoxCount", "every drawer would start locked"},
        {12, [](RefLevelConfig& r) { r.OneBoxHirerarchy = 99; }, "OneBoxHirerarchy", "more than the"},
        {14, [](RefLevelConfig& r) { r.OneBoxCounnt = 1; r.OneBoxHirerarchy = 3; }, "OneBoxCounnt", "no collectors"},
        {12, [](RefLevelConfig& r) { r.LevelTime = 0; }, "LevelTime", "positive"},
        {12, [](RefLevelConfig& r) { r.LevelType = static_cast<LevelType>(5); }, "LevelType", "Normal or Down"},
        {12, [](RefLevelConfig& r) { r.BoxID = 999; }, "BoxID", "no level template 999"},
        {12, [](RefLevelConfig& r) { r.BoxCount += 1; }, "BoxID", "drawers, the level builds"},
        {14, [](RefLevelConfig& r) { r.ItemCount += 3; }, "BoxID", "drawers, the level builds"},
        {1, [](RefLevelConfig& r) { r.ItemCount = 9; }, "ItemCount", "fixed board holds 6"},
        {1, [](RefLevelConfig& r) { r.UnlockBoxCount = 1; }, "UnlockBoxCount", "no locks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + ": " + c.text);
        RowSwap swap(c.level, c.change);
        const auto problems = CheckTables();
        EXPECT_TRUE(Names(problems, std::to_string(c.level), c.column, c.text));
        for (const auto& p : problems) EXPECT_NE(p.line, 0) << p.ToString();
    }
}

TEST(TableCheck, AGapInTheLevelNumbersIsNamed) {
    scenarios::LoadShippedTables();
    auto saved = RefLevelConfig::cacheMap;
    RefLevelConfig::cacheMap.Clear();
    for (const auto& [key, row] : saved)
        if (key != 30) RefLevelConfig::cacheMap.Set(key, row);
    const auto problems = CheckTables();
    RefLevelConfig::cacheMap = saved;
    bool found = false;
    for (const auto& p : problems) found = found || (p.column == "Level" && p.message.find("30 is missing") != std::string::npos);
    EXPECT_TRUE(found);
}

TEST(TableCheck, DownLevelDrawersFollowTheEmptySlotRule) {
    EXPECT_EQ(DownLevelDrawers(18), 7);
    EXPECT_EQ(DownLevelDrawers(24), 10);
    EXPECT_EQ(DownLevelDrawers(45), 18);
    EXPECT_EQ(TableProblem({"levelconfig", 14, "12", "ItemCount", "bad"}).ToString(),
              "levelconfig line 14 (row 12) column ItemCount: bad");
}

}  // namespace
