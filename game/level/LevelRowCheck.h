// The checks one level row must pass before it is played: what the rules, the generator and a
// cabinet template need of it, and limits derived from what a cabinet can hold. `tamblerox-sim
// check` lists the same problems the game logs at start; a row with any is never played (the level
// falls back to the nearest valid row). Reads the row caches; main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

class RefLevelConfig;

// What a cabinet template can hold (docs/levels.md, "Limits of a row").
struct LevelRowLimits {
    // A template has at most 5 floors of 3 cells (a taller one cannot show its slots large enough
    // for a finger on a phone); each drawer and collector takes a cell.
    static constexpr int MaxCells = 15;
    // Layers behind a drawer's front and items per collector. A drawer shows its front and one
    // layer behind; the deepest shipped level needs 3 layers and 5 collector items.
    static constexpr int MaxLayers = 10;
    static constexpr int MaxCollectorDepth = 10;
    // Every cell a drawer of MaxLayers layers.
    static constexpr int MaxItemCount = MaxCells * 3 * MaxLayers;
    // The clock shows minutes and seconds.
    static constexpr int MaxLevelTime = 59 * 60 + 59;
};

struct LevelRowIssue {
    std::string column;
    std::string message;
};

// Every problem of the row, in column order; empty when the row can be played.
std::vector<LevelRowIssue> LevelRowProblems(const RefLevelConfig& row);

// The number of drawers a Down level of itemCount items builds (items plus empty slots, by three).
// Saturates instead of overflowing for counts past the limits.
int DownLevelDrawers(int itemCount);

class LevelRowCheck {
public:
    // Checks every loaded level row and logs each problem of a refused row once, one line each:
    // "levelconfig line 14 (row 12) column ItemCount: ...". Run at start after the tables load.
    static void LogRefusedRows();
    static bool IsRefused(const RefLevelConfig& row) { return !LevelRowProblems(row).empty(); }
    // The valid row nearest to `key` (the lower one on a tie), or nullptr when no row is valid.
    static std::shared_ptr<RefLevelConfig> NearestValidRow(int key);
};
