// Frame time of the whole game, headless, while the autoplayer plays through levels by the touch
// road: logic, scene, physics, tweens and UI in one frame (target: under 1 ms steady, under 3 ms
// at the busiest animation, in a release build). One iteration is one frame.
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

void BM_AutoplayFrame(benchmark::State& state) {
    eng::Camera::SetScreenSize({1080, 1920});
    auto previous = eng::Store::SetMain(eng::Store::OpenMemory());
    eng::Random::Seed(3);
    eng::AppLoop loop;
    GameBootDesc desc;
    desc.installCrashCatcher = false;
    desc.localAnalytics = false;
    auto boot = std::make_unique<GameBoot>(loop, desc);
    constexpr float kStep = 1.0f / 60.0f;
    loop.RunFrame(kStep);
    AutoPlayer player;
    double worstMs = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        loop.RunFrame(kStep);
        player.Tick();
        worstMs = std::max(worstMs, std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - start)
                                        .count());
    }
    state.counters["worst_ms"] = worstMs;
    state.counters["levels"] = player.Stats().levels;
    state.counters["moves"] = player.Stats().moves;
    boot->Shutdown();
    boot.reset();
    eng::Store::SetMain(std::move(previous));
}
BENCHMARK(BM_AutoplayFrame)->Iterations(6000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
