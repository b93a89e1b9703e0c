// The frames that change the level, headless, while the autoplayer plays from level 1 through the
// touch road (target: the worst of them under 2 ms in a release build). One iteration boots a
// fresh game and plays until kChanges level changes have happened; the counters are the worst
// and the mean of those frames over every iteration, beside the steady frame for scale.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "engine/core/AppLoop.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/store/Store.h"
#include "game/scene/AutoPlayer.h"
#include "game/scene/GameBoot.h"

namespace {

constexpr int kChanges = 6;
// A backstop: six short levels take about 7,000 frames.
constexpr int kFrameBudget = 60 * 60 * 12 * kChanges;

void BM_LevelChangeFrame(benchmark::State& state) {
    eng::Camera::SetScreenSize({1080, 1920});
    constexpr float kStep = 1.0f / 60.0f;
    double worstMs = 0.0, totalMs = 0.0, steadyWorstMs = 0.0, steadyTotalMs = 0.0;
    long long changes = 0, steadyFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto previous = eng::Store::SetMain(eng::Store::OpenMemory());
        eng::Random::Seed(3);
        eng::AppLoop loop;
        auto boot = std::make_unique<GameBoot>(loop, GameBootDesc::Embedded());
        for (int i = 0; i < GameBoot::kStartUpFrames; ++i) loop.RunFrame(kStep);
        AutoPlayer player;
        state.ResumeTiming();
        int seen = 0;
        for (int frame = 0; frame < kFrameBudget && seen < kChanges; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            loop.RunFrame(kStep);
            const double ms = std::chrono::duration<double, std::milli>(
                                  std::chrono::steady_clock::now() - start)
                                  .count();
            player.Tick();
            if (player.LastFrame() == AutoPlayFrame::LevelChange) {
                ++seen;
                worstMs = std::max(worstMs, ms);
                totalMs += ms;
            } else if (player.LastFrame() == AutoPlayFrame::Steady) {
                ++steadyFrames;
                steadyWorstMs = std::max(steadyWorstMs, ms);
                steadyTotalMs += ms;
            }
        }
        changes += seen;
        state.PauseTiming();
        boot->Shutdown();
        boot.reset();
        eng::Store::SetMain(std::move(previous));
        state.ResumeTiming();
        if (seen < kChanges) state.SkipWithError("the autoplayer did not reach six level changes");
    }
    state.counters["level_changes"] = static_cast<double>(changes);
    state.counters["level_change_ms_max"] = worstMs;
    state.counters["level_change_ms_mean"] = changes > 0 ? totalMs / static_cast<double>(changes) : 0.0;
    state.counters["steady_ms_max"] = steadyWorstMs;
    state.counters["steady_ms_mean"] =
        steadyFrames > 0 ? steadyTotalMs / static_cast<double>(steadyFrames) : 0.0;
}
BENCHMARK(BM_LevelChangeFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
