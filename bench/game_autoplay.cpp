// Frame time of the whole game, headless, while the autoplayer plays through levels by the touch
// road: logic, scene, physics, tweens and UI in one frame (target: under 1 ms steady, under 3 ms
// at the busiest animation, in a release build). One iteration is one frame; the counters split
// the game's frames (the player's own choice of move left out) into steady, busy and the frames
// that built a new level's scene.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/AppLoop.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/store/Store.h"
#include "game/scene/AutoPlayer.h"
#include "game/scene/GameBoot.h"

namespace {

void Report(benchmark::State& state, const std::string& name,
            const AutoPlayFrameTimes::Bucket& bucket) {
    state.counters[name + "_frames"] = static_cast<double>(bucket.frames);
    state.counters[name + "_ms_mean"] = bucket.MeanMs();
    state.counters[name + "_ms_max"] = bucket.maxMs;
}

void BM_AutoplayFrame(benchmark::State& state) {
    eng::Camera::SetScreenSize({1080, 1920});
    auto previous = eng::Store::SetMain(eng::Store::OpenMemory());
    eng::Random::Seed(3);
    eng::AppLoop loop;
    auto boot = std::make_unique<GameBoot>(loop, GameBootDesc::Embedded());
    constexpr float kStep = 1.0f / 60.0f;
    for (int i = 0; i < GameBoot::kStartUpFrames; ++i) loop.RunFrame(kStep);
    AutoPlayer player;
    AutoPlayFrameTimes times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        loop.RunFrame(kStep);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        player.Tick();
        times.Add(player.LastFrame(), ms);
    }
    Report(state, "steady", times.Of(AutoPlayFrame::Steady));
    Report(state, "busy", times.Of(AutoPlayFrame::Busy));
    Report(state, "level_change", times.Of(AutoPlayFrame::LevelChange));
    state.counters["levels"] = player.Stats().levels;
    state.counters["moves"] = player.Stats().moves;
    state.counters["refused"] = player.Stats().refused;
    boot->Shutdown();
    boot.reset();
    eng::Store::SetMain(std::move(previous));
}
// About six minutes of play: the short first levels and a few level changes.
BENCHMARK(BM_AutoplayFrame)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
