// SimWorld: container set-up shared by the simulator's play, check and console.
#include "game/level/sim/SimWorld.h"

#include <map>

#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "game/core/App.h"
#include "game/level/LevelSystem.h"
#include "game/level/TambleroxArchitecture.h"
#include "game/tables/RefDataMgr.h"
#include "game/tables/RefLevelConfig.h"
#include "game/util/LanguageMgr.h"

namespace {

// BoxCount of every level row as loaded.
std::map<int, int>& LoadedBoxCounts() {
    // Function-local static, so one copy is shared by every SimWorld in the process; LoadTables
    // fills it and the constructor reads it.
    static std::map<int, int> counts;
    return counts;
}

}  // namespace

// Order matters: the old container goes before the store is swapped, and the store, level and seed
// are in place before App::Instance() builds the new one.
SimWorld::SimWorld(std::unique_ptr<eng::Store> store, std::uint64_t seed, int currentLevel) {
    App::ResetForTests();
    // The rows outlive each world, so a count written by an earlier run would otherwise carry
    // over.
    for (const auto& [level, boxes] : LoadedBoxCounts())
        if (const auto row = RefLevelConfig::cacheMap.Find(level)) row->BoxCount = boxes;
    previousStore_ = eng::Store::SetMain(std::move(store));
    if (currentLevel > 0) eng::Store::Main().SetInt(std::string(App::SaveKey) + "_CurrentLevel", currentLevel);
    eng::Random::Seed(seed);
    InstallTambleroxArchitecture();
    App::Instance();
    InstallPresenter();
}

void SimPresenter::OpenTreasureWindow() {
    ++treasureWindows;
    if (onRequest) onRequest("OpenTreasureWindow");
}

void SimPresenter::EmptyJar() {
    ++jarsEmptied;
    if (onRequest) onRequest("EmptyJar");
}

void SimWorld::InstallPresenter() { App::Instance().GetSystem<LevelSystem>().SetPresenter(presenter_); }

// The container is torn down while this world's store is still the main one; only then is that
// store saved and the previous one put back.
SimWorld::~SimWorld() {
    App::ResetForTests();
    if (eng::Store::HasMain()) eng::Store::Main().Save();
    eng::Store::SetMain(std::move(previousStore_));
}

App& SimWorld::app() { return App::Instance(); }

// Keeps the store, the presenter's counters and the random sequence: unlike the constructor, it
// neither reseeds nor restores BoxCount.
void SimWorld::Relaunch() {
    App::ResetForTests();
    App::Instance();
    InstallPresenter();
}

std::string SimWorld::LoadTables(const std::filesystem::path& assets) {
    static bool loaded = false;
    if (!loaded) {
        if (!assets.empty()) eng::Paths::SetAssetRoot(assets);
        RefDataMgr::Instance().InitBasic();
        // The texts too, so `check` names a refused language row beside the other tables' faults.
        LanguageMgr::LoadTable();
        // Taken right after loading, before play can change a row.
        for (const auto& [level, row] : RefLevelConfig::cacheMap) LoadedBoxCounts()[level] = row->BoxCount;
        // Set even when no level rows arrived, so later calls ignore their assets argument and
        // return the same message.
        loaded = true;
    }
    if (RefLevelConfig::cacheMap.Empty())
        return "no level rows loaded from " + (eng::Paths::AssetRoot() / "refdata" / "levelconfig.txt").string();
    return {};
}
