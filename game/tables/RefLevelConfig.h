// One level: its scene template, drawers, locks, collectors, items, layout kind and countdown.
// Shared row: the layout generation writes the built drawer count back into BoxCount of Down
// levels.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/tables/LevelType.h"
#include "game/tables/RefBase.h"
#include "game/tables/RefCacheMap.h"

// Table "levelconfig", key column Level.
class RefLevelConfig : public RefBase {
public:
    static constexpr std::string_view kTypeName = "RefLevelConfig";
    // Every row of the table by key, in file order; filled once by RefDataMgr::InitBasic.
    static inline RefCacheMap<int, RefLevelConfig> cacheMap;

    int Level = 0;                          // level number (key)
    int BoxID = 0;                          // scene template, key of RefLevelPrefabConfig
    int BoxCount = 0;                       // drawers of a Normal level
    int UnlockBoxCount = 0;                 // drawers that start locked (4 unlock steps each)
    int OneBoxCounnt = 0;                   // single-item collectors
    int OneBoxHirerarchy = 0;               // items each collector holds
    int ItemCount = 0;                      // items in the level, a multiple of 3
    ::LevelType LevelType = ::LevelType{};  // layout kind
    int LevelTime = 0;                      // countdown in seconds

    std::string GetFirstKeyName() const override { return "Level"; }
    std::string_view RefTypeName() const override { return kTypeName; }
    void LoadByLine(const CellMap& cells, int lineNumber) override;

    // The row of a level, or nullptr after logging "error RefLevelConfig key:" followed by the key.
    static std::shared_ptr<RefLevelConfig> GetRef(int key);
};
