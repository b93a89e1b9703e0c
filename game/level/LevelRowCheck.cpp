// Level row checks. Counts are compared in 64 bits: a row may hold any 32-bit number.
#include "game/level/LevelRowCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "engine/core/Log.h"
#include "game/level/sim/TableCheck.h"
#include "game/tables/RefLevelConfig.h"
#include "game/tables/RefLevelPrefabConfig.h"

namespace {

// Template names read "Level_<drawers>_<collectors>"; other names are not checked.
bool TemplateShape(const std::string& name, int& drawers, int& collectors) {
    // The result counts conversions, so text after the second number is ignored. On a partial
    // match drawers may already be written, so the outputs count only when this returns true.
    return std::sscanf(name.c_str(), "Level_%d_%d", &drawers, &collectors) == 2;
}

std::string Num(std::int64_t n) { return std::to_string(n); }

}  // namespace

int DownLevelDrawers(int itemCount) {
    // Widened first because items + n can pass the int range before the division by 3 brings it
    // back.
    const std::int64_t items = itemCount;
    // Half the number of item triples, rounded up, gives the first guess at the empty slots: 24
    // items are 8 triples, so n is 4.
    std::int64_t n = static_cast<std::int64_t>(std::ceil(static_cast<double>(items / 3) * 0.5));
    // Raised to a multiple of 3, so that a multiple of 3 items plus n divides evenly into drawers:
    // 4 becomes 6, and (24 + 6) / 3 gives 10 drawers.
    if (n % 3 != 0) n = n + 3 - n % 3;
    const std::int64_t drawers = (items + n) / 3;
    return static_cast<int>(std::clamp<std::int64_t>(drawers, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

std::vector<LevelRowIssue> LevelRowProblems(const RefLevelConfig& row) {
    using L = LevelRowLimits;
    std::vector<LevelRowIssue> issues;
    auto add = [&](const std::string& column, const std::string& message) { issues.push_back({column, message}); };
    // Unreadable cells are reported first, and the checks below still run on the values the fields
    // hold.
    for (const auto& bad : row.badCells) add(bad.field, "\"" + bad.text + "\" does not read as this column's value");

    // With neither type both flags stay false: the type-specific blocks are skipped and the drawer
    // count comes from BoxCount.
    const bool normal = row.LevelType == LevelType::Normal;
    const bool down = row.LevelType == LevelType::Down;
    if (!normal && !down) add("LevelType", "must be Normal or Down");
    if (row.LevelTime <= 0) add("LevelTime", "the countdown must be positive");
    if (row.LevelTime > L::MaxLevelTime)
        add("LevelTime", "at most " + Num(L::MaxLevelTime) + " seconds (the clock shows minutes and seconds)");
    if (row.ItemCount <= 0) add("ItemCount", "a level needs items");
    // Zero and negative multiples such as -6 also leave remainder 0, so the sign needs its own
    // check above.
    if (row.ItemCount % 3 != 0) add("ItemCount", "must be a multiple of 3 (items are dealt in threes)");
    if (row.ItemCount > L::MaxItemCount)
        add("ItemCount", "at most " + Num(L::MaxItemCount) + " (" + Num(L::MaxCells) + " cells of " +
                             Num(L::MaxLayers) + " layers of 3)");
    if (row.BoxCount < 0) add("BoxCount", "must not be negative");
    if (row.UnlockBoxCount < 0) add("UnlockBoxCount", "must not be negative");
    if (row.OneBoxCounnt < 0) add("OneBoxCounnt", "must not be negative");
    if (row.OneBoxHirerarchy < 0) add("OneBoxHirerarchy", "must not be negative");
    if (row.OneBoxHirerarchy > L::MaxCollectorDepth)
        add("OneBoxHirerarchy", "a collector holds at most " + Num(L::MaxCollectorDepth) + " items");
    // Clamping each factor keeps two negative numbers from multiplying into a plausible positive
    // count.
    const std::int64_t collectorItems =
        static_cast<std::int64_t>(std::max(0, row.OneBoxCounnt)) * std::max(0, row.OneBoxHirerarchy);
    // Depth 0 makes collectorItems 0, so the comparison below would let such collectors through
    // although they still take cells.
    if (row.OneBoxCounnt > 0 && row.OneBoxHirerarchy <= 0)
        add("OneBoxHirerarchy", "collectors need a depth of at least 1");
    if (collectorItems > row.ItemCount)
        add("OneBoxHirerarchy", "the collectors would hold " + Num(collectorItems) + " items, more than the " +
                                    Num(row.ItemCount) + " dealt");
    // A Down level derives its drawers from the items and ignores BoxCount, which is why too many
    // cells are reported under ItemCount there.
    const std::int64_t drawers = down ? DownLevelDrawers(std::max(0, row.ItemCount)) : std::max(0, row.BoxCount);
    const std::int64_t cells = drawers + std::max(0, row.OneBoxCounnt);
    if (cells > L::MaxCells)
        add(down ? "ItemCount" : "BoxCount",
            Num(drawers) + " drawers and " + Num(std::max(0, row.OneBoxCounnt)) +
                " collectors: a cabinet holds at most " + Num(L::MaxCells) + " (5 floors of 3 cells)");
    if (normal) {
        // Three slots less the five kept free leaves nothing for one drawer. Level 1 is exempt
        // because its own block below fixes its board.
        if (row.Level != 1 && row.BoxCount < 2)
            add("BoxCount", "a Normal level needs at least 2 drawers, or its layers can never be filled");
        // One drawer must start open: 3 drawers allow 2 locks. With no drawers at all this message
        // would add nothing.
        if (row.UnlockBoxCount >= row.BoxCount && row.BoxCount > 0)
            add("UnlockBoxCount", "every drawer would start locked: no move is possible");
        // Goes negative when the collectors claim more than the row deals, hence the drawerItems >
        // 0 guard below.
        const std::int64_t drawerItems = row.ItemCount - collectorItems;
        if (drawerItems < 3) add("ItemCount", "the drawers would hold fewer than 3 items");
        // Every full layer keeps five slots free.
        const std::int64_t perLayer = 3 * static_cast<std::int64_t>(std::max(0, row.BoxCount)) - 5;
        if (row.Level != 1 && perLayer > 0 && drawerItems > 0) {
            // Division rounded up. 4 drawers take 7 items per layer, so 69 drawer items need 75 /
            // 7 = 10 layers and pass, while 72 need 78 / 7 = 11 and are refused.
            const std::int64_t layers = (drawerItems + perLayer - 1) / perLayer;
            if (layers > L::MaxLayers)
                add("ItemCount", Num(drawerItems) + " items on " + Num(row.BoxCount) + " drawers need " + Num(layers) +
                                     " layers; a drawer holds at most " + Num(L::MaxLayers));
        }
    }
    if (down) {
        // Tests the items, not the count: collectors without depth were reported above.
        if (collectorItems > 0) add("OneBoxCounnt", "a Down level has no collectors; their items could never be reached");
        if (row.UnlockBoxCount > 0) add("UnlockBoxCount", "a Down level has no locks; the column is ignored");
    }
    if (row.Level == 1) {
        if (!normal || row.BoxCount != 3) add("BoxCount", "level 1 shows the fixed board: 3 drawers, Normal");
        if (row.ItemCount != 6) add("ItemCount", "level 1's fixed board holds 6 items");
        if (collectorItems > 0) add("OneBoxCounnt", "level 1's fixed board has no collectors");
        if (row.UnlockBoxCount > 0) add("UnlockBoxCount", "level 1's fixed board has no locks");
    }
    // The template comes last, so the early return on a missing one skips only the shape
    // comparison.
    const auto prefab = RefLevelPrefabConfig::cacheMap.Find(row.BoxID);
    if (!prefab) {
        add("BoxID", "no level template " + Num(row.BoxID) + " in levelprefabconfig");
        return issues;
    }
    int templateDrawers = 0, templateCollectors = 0;
    if (TemplateShape(prefab->Name, templateDrawers, templateCollectors)) {
        // Compared with the derived count, so a Down row needs a template for the drawers it
        // builds, whatever its BoxCount says.
        if (templateDrawers != drawers)
            add("BoxID", "template " + prefab->Name + " has " + Num(templateDrawers) + " drawers, the level builds " +
                             Num(drawers));
        if (templateCollectors != row.OneBoxCounnt)
            add("BoxID", "template " + prefab->Name + " has " + Num(templateCollectors) +
                             " collectors, the level has " + Num(row.OneBoxCounnt));
    }
    return issues;
}

void LevelRowCheck::LogRefusedRows() {
    for (const auto& [key, row] : RefLevelConfig::cacheMap) {
        // The verdict is recomputed from the row at each call and stored nowhere, so IsRefused
        // agrees with this log as long as the tables stay unchanged.
        const auto issues = LevelRowProblems(*row);
        if (issues.empty()) continue;
        for (const auto& issue : issues)
            eng::Log::Warning(
                TableProblem{"levelconfig", row->line, std::to_string(key), issue.column, issue.message}.ToString() +
                "; the row is refused");
    }
}

std::shared_ptr<RefLevelConfig> LevelRowCheck::NearestValidRow(int key) {
    std::shared_ptr<RefLevelConfig> best;
    std::int64_t bestDistance = 0;
    for (const auto& [k, row] : RefLevelConfig::cacheMap) {
        if (IsRefused(*row)) continue;
        // Taken in 64 bits, as the difference of two ints can overflow an int.
        const std::int64_t distance = std::abs(static_cast<std::int64_t>(k) - key);
        // For key 5, rows 3 and 7 are both 2 away and row 3 wins in either visiting order. The tie
        // test relies on a row's Level being its map key.
        if (!best || distance < bestDistance || (distance == bestDistance && k < best->Level)) {
            best = row;
            bestDistance = distance;
        }
    }
    return best;
}
