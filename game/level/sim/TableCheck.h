// Validates the loaded tables against everything the rules, the generator and the scene need of
// their content: level rows and their layouts, item kinds, templates, themes, props, sprites.
// Reads the row caches (load the tables first); changes nothing.
#pragma once

#include <string>
#include <vector>

#include "game/level/LevelRowCheck.h"  // the level row checks, DownLevelDrawers

struct TableProblem {
    std::string table;   // "levelconfig"
    int line = 0;        // line in the table file (0 when the problem is the table as a whole)
    std::string row;     // the row's key text ("12"), or "" for the table
    std::string column;  // the column concerned, or ""
    std::string message;

    // "levelconfig line 14 (row 12) column ItemCount: ..."
    std::string ToString() const;
};

std::vector<TableProblem> CheckTables();
