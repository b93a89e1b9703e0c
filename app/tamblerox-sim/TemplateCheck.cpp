// Level rows against their scene templates, on a throwaway scene and container.
#include "app/tamblerox-sim/TemplateCheck.h"

#include <filesystem>
#include <map>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/store/Store.h"
#include "game/core/App.h"
#include "game/level/LevelInfoData.h"
#include "game/level/LevelRowCheck.h"
#include "game/level/sim/SimWorld.h"
#include "game/scene/GameBoot.h"
#include "game/tables/RefItemPrefabConfig.h"
#include "game/tables/RefLevelConfig.h"
#include "game/tables/RefLevelPrefabConfig.h"

namespace {

// What was learned from one scene template, kept under its levelprefabconfig id, which level rows
// refer to as BoxID. The counts mean something only when loaded is true.
struct Cabinet {
    bool loaded = false;
    std::size_t drawers = 0, collectors = 0;
    std::string name;
};

}  // namespace

// Works in two passes: the first loads each cabinet template and counts its drawer objects, the
// second generates each level and compares its lists with those counts. Several levels can share a
// cabinet, so each template is instantiated once and its counts reused.
std::vector<TableProblem> CheckLevelTemplates() {
    GameBoot::RegisterComponents();
    std::vector<TableProblem> problems;
    eng::Scene scene;
    // The active scene and physics are set before any template is instantiated. The scene is a
    // local object, so it must stop being the active one before this function returns.
    eng::Scene::SetActive(&scene);
    auto physics = std::make_shared<eng::PhysicsScene>();
    eng::PhysicsScene::SetActive(physics);

    // What every level needs besides its cabinet: an item template per kind, the jar, the
    // interface folder (windows and their parts).
    eng::AssetDatabase& assets = eng::AssetDatabase::Default();
    for (const auto& [id, row] : RefItemPrefabConfig::cacheMap) {
        if (row->Name.empty() || row->PrefabPath.empty()) continue;  // the table check names it
        const std::string path = "Prefab/" + row->PrefabPath + "/" + row->Name;
        if (!assets.Load<eng::Template>(path))
            problems.push_back({"itemprefabconfig", row->line, std::to_string(id), "Name",
                                "the item template " + path + " is missing or refused"});
    }
    if (!assets.Load<eng::Template>("Prefab/General/Jar"))
        problems.push_back({"assets", 0, "", "", "the jar template Prefab/General/Jar is missing or refused"});
    std::error_code error;
    const std::filesystem::path ui = assets.Root() / "ui";
    // The overloads taking an error code do not throw. A folder that does not exist is simply not
    // a directory, and is_empty is then not called.
    if (!std::filesystem::is_directory(ui, error) || std::filesystem::is_empty(ui, error))
        problems.push_back({"assets", 0, "", "", "the interface folder " + ui.string() + " is missing or empty"});

    std::map<int, Cabinet> cabinets;
    for (const auto& [id, row] : RefLevelPrefabConfig::cacheMap) {
        // The entry is created before the load is tried, so a refused template leaves one with
        // loaded still false. The second pass skips its levels, and the fault is reported once
        // here instead of again for each level.
        Cabinet& c = cabinets[id];
        c.name = row->PrefabPath + "/" + row->Name;
        auto t = eng::AssetDatabase::Default().Load<eng::Template>("Prefab/" + c.name);
        if (!t) {
            problems.push_back({"levelprefabconfig", 0, std::to_string(id), "Name",
                                "the scene template Prefab/" + c.name + " is missing or refused"});
            continue;
        }
        eng::GameObject& level = t->Instantiate(scene);
        // Only direct children with exactly these names count, each comparison adding 0 or 1.
        // Children DrawerShow, DrawerShow and DrawerShowOne give 2 drawers and 1 collector.
        for (std::size_t i = 0; i < level.ChildCount(); ++i) {
            c.drawers += level.GetChild(i).Name() == "DrawerShow";
            c.collectors += level.GetChild(i).Name() == "DrawerShowOne";
        }
        c.loaded = true;
    }
    {
        // The store is in memory, so generating levels writes no save file through it. The
        // enclosing block destroys the world before the scene is cleared below.
        SimWorld world(eng::Store::OpenMemory(), 1, 1);
        auto& data = world.app().GetModel<LevelInfoData>();
        for (const auto& [number, row] : RefLevelConfig::cacheMap) {
            const auto it = cabinets.find(row->BoxID);
            // The table check reports a missing BoxID and every refused row; generating a row
            // past the limits is what the check exists to prevent.
            if (it == cabinets.end() || !it->second.loaded || LevelRowCheck::IsRefused(*row)) continue;
            // The same model is refilled for each row, so its list sizes have to be read before
            // the next call.
            data.SetLevelInfo(row, number);
            const Cabinet& c = it->second;
            // Drawers and collectors are compared separately, so one level can add two problems.
            if (c.drawers != data.BoxInfoList.size())
                problems.push_back({"levelconfig", 0, std::to_string(number), "BoxID",
                                    "Prefab/" + c.name + " has " + std::to_string(c.drawers) +
                                        " DrawerShow, the level has " +
                                        std::to_string(data.BoxInfoList.size()) + " drawers"});
            if (c.collectors != data.OneBoxInfoList.size())
                problems.push_back({"levelconfig", 0, std::to_string(number), "BoxID",
                                    "Prefab/" + c.name + " has " + std::to_string(c.collectors) +
                                        " DrawerShowOne, the level has " +
                                        std::to_string(data.OneBoxInfoList.size()) +
                                        " collectors"});
        }
    }
    // The objects go while the scene and physics are still active; only then are both active
    // pointers reset, before the locals they were set from are destroyed.
    scene.Clear();
    eng::PhysicsScene::SetActive(nullptr);
    eng::Scene::SetActive(nullptr);
    return problems;
}
