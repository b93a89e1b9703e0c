// The pool's steady state: taking an effect whose idle instance is waiting and recycling it again
// (loads nothing, creates nothing), against making a fresh copy of the template each time.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/util/LocalAssetMgr.h"
#include "game/util/ObjectPool.h"

namespace {

// A coin effect of a few objects, as the fly-in coins and stars are.
std::shared_ptr<const eng::Template> CoinTemplate(eng::AssetDatabase& database) {
    std::vector<std::string> errors;
    return eng::Template::FromText(
        R"({"children": [{"name": "glow"}, {"name": "trail", "children": [{"name": "a"},
            {"name": "b"}]}]})",
        "Prefab/Fx/PhyCoin", errors, database);
}

void BM_PoolTakeAndRecycle(benchmark::State& state) {
    eng::Scene scene;
    eng::Scene::SetActive(&scene);
    eng::AssetDatabase database{std::filesystem::path("/nonexistent-assets")};
    database.Add<eng::Template>("Prefab/Fx/PhyCoin", CoinTemplate(database));
    LocalAssetMgr::Instance().UseDatabase(database);
    ObjectPool pool;
    pool.Init();
    pool.Recycle(pool.Get("Fx", "PhyCoin", false), true);
    for (auto _ : state) {
        eng::GameObject* coin = pool.Get("Fx", "PhyCoin", true);
        benchmark::DoNotOptimize(coin);
        pool.Recycle(coin, true);
    }
    LocalAssetMgr::Instance().UseDatabase(eng::AssetDatabase::Default());
    scene.Clear();
    eng::Scene::SetActive(nullptr);
}
BENCHMARK(BM_PoolTakeAndRecycle);

void BM_InstantiateAndDestroy(benchmark::State& state) {
    eng::Scene scene;
    eng::AssetDatabase database{std::filesystem::path("/nonexistent-assets")};
    const auto coin = CoinTemplate(database);
    for (auto _ : state) {
        eng::GameObject& made = coin->Instantiate(scene, nullptr);
        benchmark::DoNotOptimize(&made);
        scene.Destroy(&made);
        scene.FlushDestroyed();
    }
}
BENCHMARK(BM_InstantiateAndDestroy);

}  // namespace
BENCHMARK_MAIN();
