// One frame of the tween manager with 1,000 running tweens (target: under 0.2 ms): local moves,
// a mix of moves, scales and values, and tweens inside sequences.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

// Fills the process-wide tween manager with tweens that outlast the run, then times its Update
// with a fixed step of 0.016. Bench brackets each benchmark: it supplies a scene with one
// transform per item, and empties the manager before and after, so no benchmark pays for another's
// tweens. The benchmarks differ only in what they start before the loop.
constexpr int kTweens = 1000;
// Long enough that no tween finishes while the benchmark runs.
constexpr float kDuration = 1.0e7f;

struct Bench {
    eng::Scene scene;
    // Borrowed pointers to objects that the scene owns.
    std::vector<eng::Transform*> transforms;
    explicit Bench(int count) {
        eng::Scene::SetActive(&scene);
        eng::TweenManager::Main().KillAll();
        eng::TweenManager::Main().Update(0.0f, 0.0f);
        for (int i = 0; i < count; ++i)
            transforms.push_back(&scene.CreateObject("item").transform());
    }
    ~Bench() {
        // Runs before the scene member is destroyed, so the tweens are killed while their
        // transforms still exist. The zero-length Update gives the manager a pass after the kill
        // without moving time on.
        eng::TweenManager::Main().KillAll();
        eng::TweenManager::Main().Update(0.0f, 0.0f);
        eng::Scene::SetActive(nullptr);
    }
};

void BM_LocalMoves(benchmark::State& state) {
    Bench b(kTweens);
    for (auto* t : b.transforms) eng::Tweens::LocalMove(*t, {1, 2, 3}, kDuration);
    for (auto _ : state) eng::TweenManager::Main().Update(0.016f, 0.016f);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_LocalMoves)->Unit(benchmark::kMicrosecond);

void BM_MixedTweens(benchmark::State& state) {
    Bench b(kTweens);
    float sink = 0.0f;
    for (int i = 0; i < kTweens; ++i) {
        eng::Transform& t = *b.transforms[static_cast<std::size_t>(i)];
        // Gives 250 tweens of each kind; the value tweens leave their transform unused.
        switch (i % 4) {
            case 0:
                eng::Tweens::LocalMove(t, {1, 2, 3}, kDuration);
                break;
            case 1:
                eng::Tweens::Scale(t, 2.0f, kDuration).SetEase(eng::Ease::OutBack);
                break;
            case 2:
                eng::Tweens::Value(0, 1, kDuration, [&sink](float v) { sink += v; }).SetUnscaled();
                break;
            case 3:
                eng::Tweens::Move(t, {3, 2, 1}, kDuration).SetEase(eng::Ease::InOutSine);
                break;
        }
    }
    for (auto _ : state) eng::TweenManager::Main().Update(0.016f, 0.016f);
    // Makes the sum count as used, so the compiler can't drop the additions in the callback.
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_MixedTweens)->Unit(benchmark::kMicrosecond);

void BM_TweensInSequences(benchmark::State& state) {
    Bench b(kTweens);
    // 500 sequences of a scale and a move, as the star flights build them.
    for (int i = 0; i < kTweens; i += 2) {
        // Each sequence takes a pair of transforms, i and i + 1, so kTweens has to stay even. Of
        // its three tweens the first has no duration, which leaves two running: 500 * 2 = 1,000,
        // the number reported as items.
        eng::Transform& t = *b.transforms[static_cast<std::size_t>(i)];
        eng::Tweens::CreateSequence()
            .Append(eng::Tweens::Scale(t, 1.0f, 0.0f))
            .Join(eng::Tweens::LocalMove(t, {0, 1, 0}, kDuration))
            .Join(eng::Tweens::Scale(*b.transforms[static_cast<std::size_t>(i + 1)], 2.0f,
                                     kDuration));
    }
    // Gets the start of the sequences and their zero-length scales out of the way before timing.
    eng::TweenManager::Main().Update(0.016f, 0.016f);
    for (auto _ : state) eng::TweenManager::Main().Update(0.016f, 0.016f);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweensInSequences)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
