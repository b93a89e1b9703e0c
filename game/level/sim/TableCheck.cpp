// The table checks, table by table.
#include "game/level/sim/TableCheck.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "game/progress/LevelDesignData.h"
#include "game/tables/RefHeroNameConfig.h"
#include "game/tables/RefItemPrefabConfig.h"
#include "game/tables/RefLevelConfig.h"
#include "game/tables/RefLevelPrefabConfig.h"
#include "game/tables/RefPropConfig.h"
#include "game/tables/RefSkinConfig.h"
#include "game/tables/RefSpriteConfig.h"

namespace {

constexpr int kChangedItem = 100;

struct Report {
    std::vector<TableProblem>& out;
    void Add(std::string table, int line, std::string row, std::string column, std::string message) {
        out.push_back({std::move(table), line, std::move(row), std::move(column), std::move(message)});
    }
};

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

// Template names read "Level_<drawers>_<collectors>"; other names are not checked.
bool TemplateShape(const std::string& name, int& drawers, int& collectors) {
    return std::sscanf(name.c_str(), "Level_%d_%d", &drawers, &collectors) == 2;
}

void CheckLevelRow(Report& r, const RefLevelConfig& row) {
    const std::string t = "levelconfig";
    const std::string key = std::to_string(row.Level);
    const int line = row.line;
    auto add = [&](const std::string& column, const std::string& message) { r.Add(t, line, key, column, message); };
    const bool normal = row.LevelType == LevelType::Normal;
    const bool down = row.LevelType == LevelType::Down;
    if (!normal && !down) add("LevelType", "must be Normal or Down");
    if (row.LevelTime <= 0) add("LevelTime", "the countdown must be positive");
    if (row.ItemCount <= 0) add("ItemCount", "a level needs items");
    if (row.ItemCount % 3 != 0) add("ItemCount", "must be a multiple of 3 (items are dealt in threes)");
    if (row.BoxCount < 0) add("BoxCount", "must not be negative");
    if (row.UnlockBoxCount < 0) add("UnlockBoxCount", "must not be negative");
    if (row.OneBoxCounnt < 0) add("OneBoxCounnt", "must not be negative");
    if (row.OneBoxHirerarchy < 0) add("OneBoxHirerarchy", "must not be negative");
    const int collectorItems = std::max(0, row.OneBoxCounnt) * std::max(0, row.OneBoxHirerarchy);
    if (row.OneBoxCounnt > 0 && row.OneBoxHirerarchy <= 0)
        add("OneBoxHirerarchy", "collectors need a depth of at least 1");
    if (collectorItems > row.ItemCount)
        add("OneBoxHirerarchy", "the collectors would hold " + std::to_string(collectorItems) + " items, more than the " +
                                    std::to_string(row.ItemCount) + " dealt");
    if (normal) {
        if (row.Level != 1 && row.BoxCount < 2)
            add("BoxCount", "a Normal level needs at least 2 drawers, or its layers can never be filled");
        if (row.UnlockBoxCount >= row.BoxCount && row.BoxCount > 0)
            add("UnlockBoxCount", "every drawer would start locked: no move is possible");
        if (row.ItemCount - collectorItems < 3) add("ItemCount", "the drawers would hold fewer than 3 items");
    }
    if (down) {
        if (collectorItems > 0) add("OneBoxCounnt", "a Down level has no collectors; their items could never be reached");
        if (row.UnlockBoxCount > 0) add("UnlockBoxCount", "a Down level has no locks; the column is ignored");
    }
    if (row.Level == 1) {
        if (!normal || row.BoxCount != 3) add("BoxCount", "level 1 shows the fixed board: 3 drawers, Normal");
        if (row.ItemCount != 6) add("ItemCount", "level 1's fixed board holds 6 items");
        if (collectorItems > 0) add("OneBoxCounnt", "level 1's fixed board has no collectors");
        if (row.UnlockBoxCount > 0) add("UnlockBoxCount", "level 1's fixed board has no locks");
    }
    const auto prefab = RefLevelPrefabConfig::cacheMap.Find(row.BoxID);
    if (!prefab) {
        add("BoxID", "no level template " + std::to_string(row.BoxID) + " in levelprefabconfig");
        return;
    }
    int drawers = 0, collectors = 0;
    if (TemplateShape(prefab->Name, drawers, collectors)) {
        const int built = down ? DownLevelDrawers(row.ItemCount) : row.BoxCount;
        if (drawers != built)
            add("BoxID", "template " + prefab->Name + " has " + std::to_string(drawers) + " drawers, the level builds " +
                             std::to_string(built));
        if (collectors != row.OneBoxCounnt)
            add("BoxID", "template " + prefab->Name + " has " + std::to_string(collectors) +
                             " collectors, the level has " + std::to_string(row.OneBoxCounnt));
    }
}

}  // namespace

std::string TableProblem::ToString() const {
    std::string text = table;
    if (line > 0) text += " line " + std::to_string(line);
    if (!row.empty()) text += " (row " + row + ")";
    if (!column.empty()) text += " column " + column;
    return text + ": " + message;
}

int DownLevelDrawers(int itemCount) {
    int n = static_cast<int>(std::ceil(static_cast<double>(itemCount / 3) * 0.5));
    if (n % 3 != 0) n = n + 3 - n % 3;
    return (itemCount + n) / 3;
}

std::vector<TableProblem> CheckTables() {
    std::vector<TableProblem> problems;
    Report r{problems};

    CheckKeysOneToN(r, RefLevelConfig::cacheMap, "levelconfig", "Level");
    if (static_cast<int>(RefLevelConfig::cacheMap.Count()) <= LevelDesignData::ignoreLevel)
        r.Add("levelconfig", 0, "", "", "needs more than " + std::to_string(LevelDesignData::ignoreLevel) +
                                            " rows: levels past the table cycle through the rows after that");
    for (const auto& [key, row] : RefLevelConfig::cacheMap) CheckLevelRow(r, *row);

    const int itemRows = static_cast<int>(RefItemPrefabConfig::cacheMap.Count());
    if (itemRows < 2) r.Add("itemprefabconfig", 0, "", "", "needs at least one item kind besides the changed item");
    for (int k = 1; k < itemRows; ++k)
        if (!RefItemPrefabConfig::cacheMap.Contains(k))
            r.Add("itemprefabconfig", 0, "", "ID", "item kinds 1 to " + std::to_string(itemRows - 1) +
                                                       " are dealt; kind " + std::to_string(k) + " has no row");
    if (!RefItemPrefabConfig::cacheMap.Contains(kChangedItem))
        r.Add("itemprefabconfig", 0, "", "ID", "the change prop's item 100 has no row");
    for (const auto& [key, row] : RefItemPrefabConfig::cacheMap)
        if (row->Name.empty() || row->PrefabPath.empty())
            r.Add("itemprefabconfig", row->line, std::to_string(key), row->Name.empty() ? "Name" : "PrefabPath",
                  "an item needs its template folder and name");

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

    for (int head = 1; head <= 9; ++head) {
        const std::string name = "Player_Head_" + std::to_string(head);
        if (!RefSpriteConfig::cacheMap.Contains(name))
            r.Add("spriteconfig", 0, "", "ImageName", "the ranking draws heads 1 to 9; " + name + " is missing");
    }
    for (const PropState prop : {PropState::Clear, PropState::Change, PropState::Freezing, PropState::SortAll})
        if (!RefPropConfig::cacheMap.Contains(prop))
            r.Add("propconfig", 0, "", "PropState", "no row for " + RefEnum<PropState>::Name(prop));
    if (RefHeroNameConfig::cacheMap.Empty()) r.Add("heronameconfig", 0, "", "Name", "the ranking needs names");
    return problems;
}
