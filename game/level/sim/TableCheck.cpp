// The table checks, table by table.
#include "game/level/sim/TableCheck.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "game/level/LevelRowCheck.h"
#include "game/progress/LevelDesignData.h"
#include "game/tables/RefHeroNameConfig.h"
#include "game/tables/RefItemPrefabConfig.h"
#include "game/tables/RefLevelConfig.h"
#include "game/tables/RefLevelPrefabConfig.h"
#include "game/tables/RefPropConfig.h"
#include "game/tables/RefSkinConfig.h"
#include "game/tables/RefSpriteConfig.h"

namespace {

// This ID lies apart from the run of dealt kinds but still counts as a row, hence the itemRows - 1
// below.
constexpr int kChangedItem = 100;

struct Report {
    std::vector<TableProblem>& out;
    void Add(std::string table, int line, std::string row, std::string column, std::string message) {
        out.push_back({std::move(table), line, std::move(row), std::move(column), std::move(message)});
    }
};

// With distinct keys, finding 1 to Count() proves there are no others. Keys 1, 2 and 4 give a
// count of 3, so 3 is reported missing; the stray 4 is not named itself. An empty table gets one
// problem and no key search.
template <class Row>
void CheckKeysOneToN(Report& r, const RefCacheMap<int, Row>& cache, const std::string& table, const std::string& column) {
    if (cache.Empty()) {
        r.Add(table, 0, "", "", "the table has no rows");
        return;
    }
    for (int k = 1; k <= static_cast<int>(cache.Count()); ++k)
        if (!cache.Contains(k))
            r.Add(table, 0, "", column, "keys must run 1 to " + std::to_string(cache.Count()) + " without gaps; " +
                                            std::to_string(k) + " is missing");
}

void CheckLevelRow(Report& r, const RefLevelConfig& row) {
    for (const LevelRowIssue& issue : LevelRowProblems(row))
        r.Add("levelconfig", row.line, std::to_string(row.Level), issue.column, issue.message);
}

}  // namespace

std::string TableProblem::ToString() const {
    std::string text = table;
    if (line > 0) text += " line " + std::to_string(line);
    if (!row.empty()) text += " (row " + row + ")";
    if (!column.empty()) text += " column " + column;
    return text + ": " + message;
}

// Runs every check instead of stopping at the first problem, so one call lists them all, grouped
// by table. An empty result means no check found anything.
std::vector<TableProblem> CheckTables() {
    std::vector<TableProblem> problems;
    Report r{problems};

    CheckKeysOneToN(r, RefLevelConfig::cacheMap, "levelconfig", "Level");
    // Independent of the key check, so an empty level table is reported twice.
    if (static_cast<int>(RefLevelConfig::cacheMap.Count()) <= LevelDesignData::ignoreLevel)
        r.Add("levelconfig", 0, "", "", "needs more than " + std::to_string(LevelDesignData::ignoreLevel) +
                                            " rows: levels past the table cycle through the rows after that");
    for (const auto& [key, row] : RefLevelConfig::cacheMap) CheckLevelRow(r, *row);

    // One row is taken to be the changed item: 12 rows mean kinds 1 to 11 plus item 100. If 100 is
    // absent and the rows run 1 to 12, this loop passes and only the check after it reports.
    const int itemRows = static_cast<int>(RefItemPrefabConfig::cacheMap.Count());
    if (itemRows < 2) r.Add("itemprefabconfig", 0, "", "", "needs at least one item kind besides the changed item");
    for (int k = 1; k < itemRows; ++k)
        if (!RefItemPrefabConfig::cacheMap.Contains(k))
            r.Add("itemprefabconfig", 0, "", "ID", "item kinds 1 to " + std::to_string(itemRows - 1) +
                                                       " are dealt; kind " + std::to_string(k) + " has no row");
    if (!RefItemPrefabConfig::cacheMap.Contains(kChangedItem))
        r.Add("itemprefabconfig", 0, "", "ID", "the change prop's item 100 has no row");
    // At most one problem per row: when both fields are empty, only Name is given as the column.
    for (const auto& [key, row] : RefItemPrefabConfig::cacheMap)
        if (row->Name.empty() || row->PrefabPath.empty())
            r.Add("itemprefabconfig", row->line, std::to_string(key), row->Name.empty() ? "Name" : "PrefabPath",
                  "an item needs its template folder and name");

    // Keys may have gaps here; only the contents of the rows present are checked.
    for (const auto& [key, row] : RefLevelPrefabConfig::cacheMap) {
        if (row->Name.empty()) r.Add("levelprefabconfig", row->line, std::to_string(key), "Name", "template name missing");
        if (row->FloorNum <= 0)
            r.Add("levelprefabconfig", row->line, std::to_string(key), "FloorNum", "a template has at least one floor");
    }

    CheckKeysOneToN(r, RefSkinConfig::cacheMap, "skinconfig", "ID");
    for (const auto& [key, row] : RefSkinConfig::cacheMap) {
        if (row->ADTimes < 0) r.Add("skinconfig", row->line, std::to_string(key), "ADTimes", "must not be negative");
        if (row->Cost < 0) r.Add("skinconfig", row->line, std::to_string(key), "Cost", "must not be negative");
    }

    // Sprites are keyed by name, so each head is looked up by its built name, Player_Head_1 to
    // Player_Head_9.
    for (int head = 1; head <= 9; ++head) {
        const std::string name = "Player_Head_" + std::to_string(head);
        if (!RefSpriteConfig::cacheMap.Contains(name))
            r.Add("spriteconfig", 0, "", "ImageName", "the ranking draws heads 1 to 9; " + name + " is missing");
    }
    // Only these four props are required; a missing one is reported by its enum name, with no line
    // because there is no row to point at.
    for (const PropState prop : {PropState::Clear, PropState::Change, PropState::Freezing, PropState::SortAll})
        if (!RefPropConfig::cacheMap.Contains(prop))
            r.Add("propconfig", 0, "", "PropState", "no row for " + RefEnum<PropState>::Name(prop));
    if (RefHeroNameConfig::cacheMap.Empty()) r.Add("heronameconfig", 0, "", "Name", "the ranking needs names");
    return problems;
}
