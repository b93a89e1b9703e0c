// Building tweens in a frame: the star-flight sequence (wait, scale, Catmull-Rom path, callback)
// that a level end starts for every star, and a plain local move.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

void Clear() {
    eng::TweenManager::Main().KillAll();
    eng::TweenManager::Main().Update(0.0f, 0.0f);
}

void BM_StarFlightSequence(benchmark::State& state) {
    eng::Scene scene;
    eng::Scene::SetActive(&scene);
    eng::Transform& star = scene.CreateObject("PhyStar(Clone)").transform();
    int landed = 0;
    int i = 0;
    for (auto _ : state) {
        eng::Tweens::CreateSequence()
            .AppendInterval(static_cast<float>(i % 20) * 0.1f)
            .Append(eng::Tweens::Scale(star, 1.0f, 0.0f))
            .Append(eng::Tweens::Path(
                star, {{0, 0, 0}, {0, 1.5f + 0.1f * static_cast<float>(i % 20), 0}}, 1.0f, 10))
            .AppendCallback([&landed] { ++landed; });
        // The first update starts the sequence: the path is built from the current position.
        eng::TweenManager::Main().Update(0.016f, 0.016f);
        ++i;
        state.PauseTiming();
        Clear();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(landed);
    Clear();
    eng::Scene::SetActive(nullptr);
}
BENCHMARK(BM_StarFlightSequence)->Unit(benchmark::kMicrosecond);

void BM_LocalMoveCreate(benchmark::State& state) {
    eng::Scene scene;
    eng::Scene::SetActive(&scene);
    eng::Transform& item = scene.CreateObject("item").transform();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(eng::Tweens::LocalMove(item, {1, 0, 1}, 0.2f));
        if (++i % 1024 == 0) {
            state.PauseTiming();
            Clear();
            state.ResumeTiming();
        }
    }
    Clear();
    eng::Scene::SetActive(nullptr);
}
BENCHMARK(BM_LocalMoveCreate);

}  // namespace

BENCHMARK_MAIN();
