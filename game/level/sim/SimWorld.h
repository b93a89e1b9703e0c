// A fresh game container for the simulator and the console: the given store installed as the main
// store, the random generator seeded, the player's level set, the real registrations. The tables
// must be loaded first (LoadTables). Destroying it tears the container down and puts the previous
// main store back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/store/Store.h"

class App;

class SimWorld {
public:
    // currentLevel <= 0 keeps whatever level the store holds.
    SimWorld(std::unique_ptr<eng::Store> store, std::uint64_t seed, int currentLevel);
    ~SimWorld();
    SimWorld(const SimWorld&) = delete;
    SimWorld& operator=(const SimWorld&) = delete;

    App& app();

    // Tears the container down and builds it again over the same store: the next launch.
    void Relaunch();

    // Loads the eight tables from assets (empty: the default asset root) once per process.
    // Returns "" or why the level table is unusable (missing or empty). Every SimWorld then
    // starts from the level rows as loaded (Down levels write their drawer count into their row),
    // so each run is a fresh launch.
    static std::string LoadTables(const std::filesystem::path& assets);

private:
    std::unique_ptr<eng::Store> previousStore_;
};
