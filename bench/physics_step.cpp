// Cost of one fixed physics step (0.02 s) with 100 pieces in a bowl: while they fall and pile
// (the busy moments after a star rain) and once they have settled.
#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/BowlMesh.h"

namespace {

constexpr int kPieces = 100;

eng::BodyDesc Piece(int i) {
    eng::BodyDesc d;
    d.shapes.push_back(i % 2 ? eng::ShapeDesc::Sphere(0.12f) : eng::ShapeDesc::Box({0.2f, 0.06f, 0.2f}));
    d.motion = eng::BodyMotion::Dynamic;
    d.position = {static_cast<float>(i % 5) * 0.25f - 0.5f, 0.5f + static_cast<float>(i / 25) * 0.3f,
                  static_cast<float>((i / 5) % 5) * 0.25f - 0.5f};
    d.linearVelocity = {0.0f, -1.0f, 0.0f};
    return d;
}

void Fill(eng::PhysicsWorld& world) {
    eng::BodyDesc bowl;
    bowl.shapes.push_back(eng::testing::MakeBowl(1.5f, 10, 32));
    world.CreateBody(bowl);
    for (int i = 0; i < kPieces; ++i) world.CreateBody(Piece(i));
}

void BM_StepWhilePiling(benchmark::State& state) {
    std::optional<eng::PhysicsWorld> world;
    for (auto _ : state) {
        state.PauseTiming();
        world.reset();
        world.emplace();
        Fill(*world);
        state.ResumeTiming();
        // The first second after the pieces are let go.
        for (int s = 0; s < 50; ++s) world->Step();
    }
    state.SetItemsProcessed(state.iterations() * 50);  // items = steps
}
BENCHMARK(BM_StepWhilePiling)->Unit(benchmark::kMillisecond);

void BM_StepSettled(benchmark::State& state) {
    eng::PhysicsWorld world;
    Fill(world);
    for (int s = 0; s < 500; ++s) world.Step();  // ten seconds: piled and mostly asleep
    for (auto _ : state) world.Step();
}
BENCHMARK(BM_StepSettled)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
