// The simulator's bot on the first 60 levels, 10 seeds each, at human pace (one move per 1.5 s of
// game time, fixed frames), each run in a fresh container (target under 5 seconds in all).
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "game/level/sim/BotReport.h"
#include "game/level/sim/SimWorld.h"

namespace {

void BM_BotSixtyLevelsTenSeeds(benchmark::State& state) {
    eng::Log::SetStderrLevel(eng::LogLevel::Error);
    if (const std::string problem = SimWorld::LoadTables({}); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    int wins = 0;
    for (auto _ : state) {
        const auto stats = PlayLevels(1, 60, 10, BotOptions{});
        wins = 0;
        for (const auto& s : stats) wins += s.wins;
        benchmark::DoNotOptimize(wins);
    }
    state.counters["wins_of_600"] = wins;
}
BENCHMARK(BM_BotSixtyLevelsTenSeeds)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
