// Play report: runs and their summaries.
#include "game/level/sim/BotReport.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "game/level/LevelInfoData.h"
#include "game/level/LevelSystem.h"
#include "game/level/sim/SimWorld.h"

// Plays a range of levels with the bot and condenses the runs into one LevelStats row per level,
// which the two writers below turn into JSON or an aligned table. Wins and time left are gathered
// during the seed loop, and the means are worked out after it. The writers only format finished
// rows.
std::vector<LevelStats> PlayLevels(int first, int last, int seeds, const BotOptions& options) {
    std::vector<LevelStats> all;
    for (int level = first; level <= last; ++level) {
        LevelStats stats;
        stats.level = level;
        stats.seeds = seeds;
        double timeLeft = 0.0;
        double moves = 0.0;
        // Starts above any real countdown so the first win replaces it; without a win it is put
        // back to 0 below.
        stats.minTimeLeft = 1 << 30;
        for (int s = 1; s <= seeds; ++s) {
            // Level 12 with s = 3 gets seed 12003. Beyond 1000 seeds the ranges meet: level 12
            // with s = 1001 equals level 13 with s = 1.
            SimWorld world(eng::Store::OpenMemory(), static_cast<std::uint64_t>(level) * 1000u + static_cast<std::uint64_t>(s), level);
            auto& system = world.app().GetSystem<LevelSystem>();
            if (system.levelData->Config) stats.levelTime = system.levelData->Config->LevelTime;
            LevelBot bot(options);
            const BotRun run = bot.PlayLoadedLevel();
            if (run.won) {
                ++stats.wins;
                timeLeft += run.timeLeft;
                stats.minTimeLeft = std::min(stats.minTimeLeft, run.timeLeft);
            } else {
                ++stats.fails;
            }
            moves += run.moves;
            stats.deadEnds += run.deadEnds;
            stats.propsUsed += run.propsUsed;
        }
        // Divides by wins, not seeds: wins with 30 and 50 seconds left give 40 however many runs
        // failed. Moves are averaged over won and lost runs alike.
        stats.meanTimeLeft = stats.wins > 0 ? timeLeft / stats.wins : 0.0;
        stats.moves = seeds > 0 ? moves / seeds : 0.0;
        if (stats.wins == 0) stats.minTimeLeft = 0;
        all.push_back(stats);
    }
    return all;
}

std::string StatsToJson(const std::vector<LevelStats>& stats) {
    nlohmann::json levels = nlohmann::json::array();
    for (const auto& s : stats) {
        levels.push_back({{"level", s.level},
                          {"seeds", s.seeds},
                          {"wins", s.wins},
                          {"fails", s.fails},
                          {"mean_time_left", s.meanTimeLeft},
                          {"moves", s.moves},
                          {"dead_ends", s.deadEnds},
                          {"props_used", s.propsUsed},
                          {"level_time", s.levelTime},
                          {"min_time_left", s.minTimeLeft}});
    }
    return nlohmann::json{{"levels", levels}}.dump();
}

std::string StatsToText(const std::vector<LevelStats>& stats) {
    std::string text = "level  seeds  wins  fails  time  mean_left  min_left  moves  dead_ends  props\n";
    // A row at its column widths takes 78 characters with the newline; a wider value shifts the
    // columns after it.
    char line[160];
    for (const auto& s : stats) {
        std::snprintf(line, sizeof line, "%5d  %5d  %4d  %5d  %4d  %9.1f  %8d  %5.1f  %9d  %5d\n", s.level, s.seeds,
                      s.wins, s.fails, s.levelTime, s.meanTimeLeft, s.minTimeLeft, s.moves, s.deadEnds, s.propsUsed);
        text += line;
    }
    return text;
}
