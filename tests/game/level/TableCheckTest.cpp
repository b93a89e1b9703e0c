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

using scenarios::RowSwap;

// Runs CheckTables over the cached level rows, first as shipped and then with one thing broken at
// a time, and looks for the expected problem among those returned. Row and column must match
// exactly while the message is matched by a fragment, so the wording around that fragment can
// change freely. Each test that calls CheckTables loads the shipped tables first, since the cases
// edit the rows in the shared cache. The last test needs no tables: it checks the drawer
// arithmetic and the printed form of a problem.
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
    // One failure is added per problem, so a single run lists each bad cell instead of stopping at
    // the first.
    for (const auto& p : problems) ADD_FAILURE() << p.ToString();
}

TEST(TableCheck, EachBrokenRowIsNamed) {
    scenarios::LoadShippedTables();
    struct Case {
        // The key of the row to change, and also, as text, the row name the problem must carry.
        int level;
        std::function<void(RefLevelConfig&)> change;
        // The column the problem is reported under, which need not be the cell changed: raising
        // BoxCount by 1 on level 12 is reported under BoxID, where the template and the drawer
        // count disagree.
        const char* column;
        const char* text;
    };
    // The sizes are picked to get past the other rules. 1999999998 has the digit sum 81, so it is
    // a multiple of 3 and meets the upper limit instead; adding 3 items on level 14 likewise keeps
    // divisibility and upsets only the drawer count. Two cells of 2000000000 have the product 4 *
    // 10^18, which a 32-bit int cannot hold.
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
        // Past what a cabinet holds; nothing of these may be generated, or the check runs out of
        // memory.
        {12, [](RefLevelConfig& r) { r.BoxCount = 2000000000; }, "BoxCount", "a cabinet holds at most 15"},
        {12, [](RefLevelConfig& r) { r.BoxCount = 13; r.OneBoxCounnt = 3; r.OneBoxHirerarchy = 1; }, "BoxCount",
         "a cabinet holds at most 15"},
        {12, [](RefLevelConfig& r) { r.ItemCount = 1999999998; }, "ItemCount", "at most 450"},
        {14, [](RefLevelConfig& r) { r.ItemCount = 1999999998; }, "ItemCount", "a cabinet holds at most 15"},
        {12, [](RefLevelConfig& r) { r.OneBoxHirerarchy = 2000000000; }, "OneBoxHirerarchy", "at most 10 items"},
        {12, [](RefLevelConfig& r) { r.OneBoxCounnt = 2000000000; r.OneBoxHirerarchy = 2000000000; }, "OneBoxHirerarchy",
         "more than the"},
        {12, [](RefLevelConfig& r) { r.LevelTime = 2000000000; }, "LevelTime", "at most 3599"},
        {12, [](RefLevelConfig& r) { r.BoxCount = 2; r.UnlockBoxCount = 0; r.OneBoxCounnt = 0; r.ItemCount = 60; },
         "ItemCount", "need 60 layers"},
        // A cell that did not read as a number (or a name of the enum) at load.
        {12, [](RefLevelConfig& r) { r.badCells.push_back({"ItemCount", "abc"}); }, "ItemCount", "\"abc\" does not read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + ": " + c.text);
        // The swap lives for one pass of the loop, so the next case on level 12 starts from the
        // shipped row again.
        RowSwap swap(c.level, c.change);
        const auto problems = CheckTables();
        // One change may break several rules, so other problems beside the expected one are
        // accepted.
        EXPECT_TRUE(Names(problems, std::to_string(c.level), c.column, c.text));
        for (const auto& p : problems) EXPECT_NE(p.line, 0) << p.ToString();
    }
}

TEST(TableCheck, AGapInTheLevelNumbersIsNamed) {
    scenarios::LoadShippedTables();
    // A copy, because the cache is emptied next and refilled from it without level 30.
    auto saved = RefLevelConfig::cacheMap;
    RefLevelConfig::cacheMap.Clear();
    for (const auto& [key, row] : saved)
        if (key != 30) RefLevelConfig::cacheMap.Set(key, row);
    const auto problems = CheckTables();
    // Put back before anything is expected, so later tests see the full table whatever the
    // outcome.
    RefLevelConfig::cacheMap = saved;
    bool found = false;
    for (const auto& p : problems) found = found || (p.column == "Level" && p.message.find("30 is missing") != std::string::npos);
    EXPECT_TRUE(found);
}

TEST(TableCheck, DownLevelDrawersFollowTheEmptySlotRule) {
    // At three items a drawer, 18, 24 and 45 items fill 6, 8 and 15 drawers; the expected results
    // leave 1, 2 and 3 more.
    EXPECT_EQ(DownLevelDrawers(18), 7);
    EXPECT_EQ(DownLevelDrawers(24), 10);
    EXPECT_EQ(DownLevelDrawers(45), 18);
    EXPECT_EQ(TableProblem({"levelconfig", 14, "12", "ItemCount", "bad"}).ToString(),
              "levelconfig line 14 (row 12) column ItemCount: bad");
}

}  // namespace
