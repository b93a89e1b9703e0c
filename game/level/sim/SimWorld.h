// A fresh game container for the simulator and the console: the given store installed as the main
// store, the random generator seeded, the player's level set, the real registrations. The tables
// must be loaded first (LoadTables). Destroying it tears the container down and puts the previous
// main store back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "game/level/ILevelPresenter.h"

#include "engine/store/Store.h"

class App;

// The simulator stands in for the scene and windows: it has no jar and no treasure window, so it
// reports each request to whoever listens (the console shows them as events).
class SimPresenter : public ILevelPresenter {
public:
    std::function<void(const std::string& request)> onRequest;
    int treasureWindows = 0;
    int jarsEmptied = 0;

    void OpenTreasureWindow() override;
    void EmptyJar() override;
};

class SimWorld {
public:
    // currentLevel <= 0 keeps whatever level the store holds.
    SimWorld(std::unique_ptr<eng::Store> store, std::uint64_t seed, int currentLevel);
    ~SimWorld();
    SimWorld(const SimWorld&) = delete;
    SimWorld& operator=(const SimWorld&) = delete;

    App& app();
    SimPresenter& presenter() { return *presenter_; }

    // Tears the container down and builds it again over the same store: the next launch.
    void Relaunch();

    // Loads the eight tables from assets (empty: the default asset root) once per process.
    // Returns "" or why the level table is unusable (missing or empty). Every SimWorld then
    // starts from the level rows as loaded (Down levels write their drawer count into their row),
    // so each run is a fresh launch.
    static std::string LoadTables(const std::filesystem::path& assets);

private:
    void InstallPresenter();

    std::unique_ptr<eng::Store> previousStore_;
    std::shared_ptr<SimPresenter> presenter_ = std::make_shared<SimPresenter>();
};
