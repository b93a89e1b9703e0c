// One theme: its pictures, its three materials and how it unlocks. Themes are keyed 1..T
// in table order; position i of the cache is theme index i.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/tables/RefBase.h"
#include "game/tables/RefCacheMap.h"

// Table "skinconfig", key column ID.
class RefSkinConfig : public RefBase {
public:
    static constexpr std::string_view kTypeName = "RefSkinConfig";
    // Every row of the table by key, in file order; filled once by RefDataMgr::InitBasic.
    static inline RefCacheMap<int, RefSkinConfig> cacheMap;

    int ID = 0;           // theme number (key)
    std::string MainImg;  // large picture sprite ("UI" atlas)
    std::string MinImg;   // icon sprite ("UI" atlas)
    std::string drawer;   // drawer material name
    std::string floor;    // floor material name
    std::string wall;     // wall material name
    int ADTimes = 0;      // advertisements to watch to unlock it
    int Cost = 0;         // gold price

    std::string GetFirstKeyName() const override { return "ID"; }
    std::string_view RefTypeName() const override { return kTypeName; }
    void LoadByLine(const CellMap& cells, int lineNumber) override;

    // The row of a theme number, or nullptr after logging "error RefSkillConfig key:" followed by
    // the key.
    static std::shared_ptr<RefSkinConfig> GetRef(int key);
};
