// Level generation on a big board: a 30-drawer row dealt into 4 layers with collectors and locks
// (target under 20 microseconds). Relies on the shipped tables for the item kinds.
#include <benchmark/benchmark.h>

#include "scenarios/LevelScenario.h"

namespace {

void BM_GenerateThirtyDrawersFourLayers(benchmark::State& state) {
    scenarios::LevelWorld world(7, 2);
    const auto row = scenarios::BigNormalRow();
    world.data->SetLevelInfo(row, 2);  // the start report goes out once, before timing
    if (world.data->BoxHierarchy != 4 || world.data->BoxInfoList.size() != 30) {
        state.SkipWithError("the scenario row no longer makes a 30-drawer, 4-layer level");
        return;
    }
    for (auto _ : state) {
        world.data->SetLevelInfo(row, 2);
        benchmark::DoNotOptimize(world.data->ItemIDList.data());
    }
}
BENCHMARK(BM_GenerateThirtyDrawersFourLayers)->Unit(benchmark::kMicrosecond);

void BM_SortAllThirtyDrawers(benchmark::State& state) {
    scenarios::LevelWorld world(7, 2);
    const auto row = scenarios::BigNormalRow();
    world.data->SetLevelInfo(row, 2);
    for (auto _ : state) {
        world.data->ReLoadItemIDList(30);
        benchmark::DoNotOptimize(world.data->ItemIDList.data());
    }
}
BENCHMARK(BM_SortAllThirtyDrawers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
