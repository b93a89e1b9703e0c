// Cost of pointer ray casts against a cabinet-sized scene: 200 colliders (boxes and spheres in a
// grid, like items in drawers), cast from a camera through spread screen points. Measures the
// world alone (nearest and all hits) and the scene path (transform sync, collider lookup).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kColliders = 200;

glm::vec3 GridPosition(int i) {
    // 10 columns x 20 rows facing the camera, two depths like front and back layers.
    return {static_cast<float>(i % 10) * 0.8f - 3.6f, static_cast<float>((i / 10) % 10) * 0.8f,
            static_cast<float>(i / 100) * 1.2f};
}

// Rays from a camera at (0, 4, -12) toward points spread over the grid.
std::vector<glm::vec3> Directions() {
    std::vector<glm::vec3> dirs;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            dirs.push_back(glm::normalize(
                glm::vec3(static_cast<float>(x) * 0.5f - 4.0f, static_cast<float>(y) * 0.5f - 4.0f,
                          12.0f)));
    return dirs;
}

const glm::vec3 kOrigin{0.0f, 4.0f, -12.0f};

void FillWorld(eng::PhysicsWorld& world) {
    for (int i = 0; i < kColliders; ++i) {
        eng::BodyDesc d;
        d.shapes.push_back(i % 2 ? eng::ShapeDesc::Sphere(0.3f) : eng::ShapeDesc::Box({0.6f, 0.6f, 0.6f}));
        d.position = GridPosition(i);
        world.CreateBody(d);
    }
}

void BM_WorldRaycastNearest(benchmark::State& state) {
    eng::PhysicsWorld world;
    FillWorld(world);
    const auto dirs = Directions();
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        auto hit = world.Raycast(kOrigin, dirs[i++ % dirs.size()]);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WorldRaycastNearest);

void BM_WorldRaycastAll(benchmark::State& state) {
    eng::PhysicsWorld world;
    FillWorld(world);
    const auto dirs = Directions();
    std::size_t i = 0;
    for (auto _ : state) {
        auto hits = world.RaycastAll(kOrigin, dirs[i++ % dirs.size()]);
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_WorldRaycastAll);

// The pointer path: Physics::Raycast over GameObjects, with the per-cast transform sync; a tenth
// of the objects move every cast, as items do while they animate.
void BM_SceneRaycastWithMovingItems(benchmark::State& state) {
    auto physics = std::make_shared<eng::PhysicsScene>();
    eng::PhysicsScene::SetActive(physics);
    {
        eng::Scene scene;
        std::vector<eng::GameObject*> items;
        for (int i = 0; i < kColliders; ++i) {
            eng::GameObject& go = scene.CreateObject("item");
            go.transform().SetPosition(GridPosition(i));
            if (i % 2)
                go.AddComponent<eng::SphereCollider>(0.3f);
            else
                go.AddComponent<eng::BoxCollider>(glm::vec3(0.6f));
            items.push_back(&go);
        }
        const auto dirs = Directions();
        std::size_t i = 0;
        float wobble = 0.0f;
        for (auto _ : state) {
            wobble = wobble > 0.1f ? 0.0f : wobble + 0.01f;
            for (std::size_t k = i % 10; k < items.size(); k += 10)
                items[k]->transform().SetPosition(GridPosition(static_cast<int>(k)) +
                                                  glm::vec3(0, wobble, 0));
            auto hit = physics->Raycast(kOrigin, dirs[i++ % dirs.size()]);
            benchmark::DoNotOptimize(hit);
        }
    }
    eng::PhysicsScene::SetActive(nullptr);
}
BENCHMARK(BM_SceneRaycastWithMovingItems);

}  // namespace

BENCHMARK_MAIN();
