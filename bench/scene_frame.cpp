// One scene frame (Update, LateUpdate, end-of-frame flush) over 2,000 active objects with one
// updating component each; the target is under 0.5 ms per frame.
#include <benchmark/benchmark.h>

#include "engine/scene/Scene.h"

namespace {

// Counts time, as most per-frame game components do.
struct Ticker : eng::Component {
    float elapsed = 0;

protected:
    void Update(float dt) override { elapsed += dt; }
};

// Moves its object every frame, so the transform cache is invalidated and rebuilt each frame.
struct Bobber : eng::Component {
    float phase = 0;

protected:
    void Update(float dt) override {
        phase += dt;
        transform().SetLocalPosition({0.0f, phase, 0.0f});
    }
    void LateUpdate(float) override { benchmark::DoNotOptimize(transform().Position()); }
};

template <class C>
void BM_SceneFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    eng::Scene scene;
    // Twenty cabinets of a hundred objects, like a level's drawers under their roots.
    for (int group = 0; group < count / 100; ++group) {
        eng::GameObject& root = scene.CreateObject("group");
        for (int i = 0; i < 100; ++i) scene.CreateObject("item", &root).AddComponent<C>();
    }
    scene.Step(0.016f);  // every Start runs before timing
    for (auto _ : state) scene.Step(0.016f);
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_SceneFrame<Ticker>)
    ->Name("SceneFrame/Ticker")
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneFrame<Bobber>)
    ->Name("SceneFrame/MovingTransforms")
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
