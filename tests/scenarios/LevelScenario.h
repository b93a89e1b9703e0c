// Shared level scenarios for tests and benchmarks: a fresh container over an in-memory store with
// the shipped tables, exact boards, and a recorder of the level's event records. Header-only, so
// the shared test-support library does not need the game's rules.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/store/Store.h"
#include "game/ads/SDKBundle.h"
#include "game/core/App.h"
#include "game/core/EventRecords.h"
#include "game/level/LevelBoard.h"
#include "game/level/LevelCommands.h"
#include "game/level/LevelInfoData.h"
#include "game/level/LevelSystem.h"
#include "game/level/TambleroxArchitecture.h"
#include "game/progress/LevelDesignData.h"
#include "game/tables/RefDataMgr.h"
#include "game/tables/RefLevelConfig.h"

namespace scenarios {

// Loads the shipped tables once per process (from eng::Paths::AssetRoot()).
inline void LoadShippedTables() {
    static const bool loaded = [] {
        RefDataMgr::Instance().InitBasic();
        return true;
    }();
    (void)loaded;
}

// Every event record a level sends, in order of arrival, by kind.
struct LevelEvents {
    std::vector<ItemPosChangeArg> moves;
    std::vector<RemoveItemInfo> removes;
    std::vector<RefreshItemArg> refreshes;
    std::vector<RefreshSpecialArg> specials;
    std::vector<ChangeItemInfo> changes;
    int sorts = 0;
    int showLevels = 0;
    std::vector<int> oneBoxCounts;
    UnregisterList handles;

    void Listen(App& app) {
        handles.Add(app.RegisterEvent<ItemPosChangeArg>([this](const ItemPosChangeArg& e) { moves.push_back(e); }));
        handles.Add(app.RegisterEvent<RemoveItemInfo>([this](const RemoveItemInfo& e) { removes.push_back(e); }));
        handles.Add(app.RegisterEvent<RefreshItemArg>([this](const RefreshItemArg& e) { refreshes.push_back(e); }));
        handles.Add(app.RegisterEvent<RefreshSpecialArg>([this](const RefreshSpecialArg& e) { specials.push_back(e); }));
        handles.Add(app.RegisterEvent<ChangeItemInfo>([this](const ChangeItemInfo& e) { changes.push_back(e); }));
        handles.Add(app.RegisterEvent<SortItem>([this](const SortItem&) { ++sorts; }));
        handles.Add(app.RegisterEvent<ShowLevelInfo>([this](const ShowLevelInfo&) { ++showLevels; }));
        handles.Add(app.RegisterEvent<OneBoxCountChange>([this](const OneBoxCountChange& e) { oneBoxCounts.push_back(e.boxIndex); }));
    }
    int Total() const {
        return static_cast<int>(moves.size() + removes.size() + refreshes.size() + specials.size() + changes.size()) +
               sorts + showLevels + static_cast<int>(oneBoxCounts.size());
    }
};

// A fresh game container: memory store (optionally pre-filled), shipped tables, a seeded random
// generator, the real registrations. Destroying it tears the container down again.
class LevelWorld {
public:
    explicit LevelWorld(std::uint64_t seed = 1, int currentLevel = 1) {
        LoadShippedTables();
        previousStore_ = eng::Store::SetMain(eng::Store::OpenMemory());
        eng::Store::Main().SetInt(std::string(App::SaveKey) + "_CurrentLevel", currentLevel);
        eng::Random::Seed(seed);
        App::ResetForTests();
        InstallTambleroxArchitecture();
        App& app = App::Instance();
        data = &app.GetModel<LevelInfoData>();
        system = &app.GetSystem<LevelSystem>();
        design = &app.GetModel<LevelDesignData>();
        events.Listen(app);
    }
    ~LevelWorld() {
        events.handles.UnregisterAll();
        App::ResetForTests();
        eng::Store::SetMain(std::move(previousStore_));
    }
    LevelWorld(const LevelWorld&) = delete;
    LevelWorld& operator=(const LevelWorld&) = delete;

    // Installs an exact board and puts the level in Play.
    void Board(const LevelBoard& board) {
        const std::string problem = ApplyBoard(*data, board);
        if (!problem.empty()) throw std::runtime_error(problem);
        data->State.SetValueWithoutEvent(LevelState::Play);
    }

    LevelInfoData* data = nullptr;
    LevelSystem* system = nullptr;
    LevelDesignData* design = nullptr;
    LevelEvents events;

private:
    std::unique_ptr<eng::Store> previousStore_;
};

// Replaces one row of the loaded level table for the life of the guard.
class RowSwap {
public:
    RowSwap(int level, const std::function<void(RefLevelConfig&)>& change)
        : level_(level), original_(RefLevelConfig::cacheMap.Find(level)) {
        auto copy = std::make_shared<RefLevelConfig>(*original_);
        change(*copy);
        RefLevelConfig::cacheMap.Set(level, copy);
    }
    ~RowSwap() { RefLevelConfig::cacheMap.Set(level_, original_); }
    RowSwap(const RowSwap&) = delete;
    RowSwap& operator=(const RowSwap&) = delete;

private:
    int level_;
    std::shared_ptr<RefLevelConfig> original_;
};

// A board of `boxes` drawers in one or more layers, given row by row: rows[L][b] is drawer b's
// three items in layer L.
inline LevelBoard Rows(const std::vector<std::vector<std::vector<int>>>& rows, int level = 2) {
    LevelBoard board;
    board.level = level;
    board.layers = static_cast<int>(rows.size());
    board.boxCount = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    for (const auto& layer : rows)
        for (const auto& row : layer) board.items.insert(board.items.end(), row.begin(), row.end());
    return board;
}

// A generated 30-drawer, 4-layer Normal row (85 items per full layer, 5 empty slots each).
inline std::shared_ptr<RefLevelConfig> BigNormalRow() {
    auto row = std::make_shared<RefLevelConfig>();
    row->Level = 99;
    row->BoxID = 1;
    row->BoxCount = 30;
    row->UnlockBoxCount = 4;
    row->OneBoxCounnt = 3;
    row->OneBoxHirerarchy = 3;
    row->ItemCount = 270;  // 261 on the drawers: 85 + 85 + 85 + 6 -> four layers
    row->LevelType = LevelType::Normal;
    row->LevelTime = 300;
    return row;
}

}  // namespace scenarios
