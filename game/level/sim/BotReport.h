// The simulator's play report: the bot on a range of levels over several seeds, each run in a
// fresh container, summed up per level.
#pragma once

#include <string>
#include <vector>

#include "game/level/sim/LevelBot.h"

struct LevelStats {
    int level = 0;
    int seeds = 0;
    int wins = 0;
    int fails = 0;
    double meanTimeLeft = 0.0;  // over the won runs, in seconds
    double moves = 0.0;         // mean moves per run
    int deadEnds = 0;           // over all runs
    int propsUsed = 0;          // over all runs
    int levelTime = 0;          // the row's countdown
    int minTimeLeft = 0;        // least time left over the won runs
};

// Runs levels first..last, seeds 1..seeds each (seed = level * 1000 + s). The tables must be loaded.
std::vector<LevelStats> PlayLevels(int first, int last, int seeds, const BotOptions& options);

// {"levels": [{"level": 1, "seeds": 10, "wins": 10, ...}, ...]}
std::string StatsToJson(const std::vector<LevelStats>& stats);
// One aligned line per level with a header.
std::string StatsToText(const std::vector<LevelStats>& stats);
