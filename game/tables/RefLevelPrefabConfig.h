// One level scene template: where its asset is and how many floors it has.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/tables/RefBase.h"
#include "game/tables/RefCacheMap.h"

// Table "levelprefabconfig", key column ID.
class RefLevelPrefabConfig : public RefBase {
public:
    static constexpr std::string_view kTypeName = "RefLevelPrefabConfig";
    // Every row of the table by key, in file order; filled once by RefDataMgr::InitBasic.
    static inline RefCacheMap<int, RefLevelPrefabConfig> cacheMap;

    int ID = 0;              // template number (key), referred to by RefLevelConfig::BoxID
    std::string PrefabPath;  // folder of the asset template
    std::string Name;        // asset template name (object pool)
    int FloorNum = 0;        // floors: places floor and camera

    std::string GetFirstKeyName() const override { return "ID"; }
    std::string_view RefTypeName() const override { return kTypeName; }
    void LoadByLine(const CellMap& cells, int lineNumber) override;

    // The row of a template number, or nullptr after logging "error RefLevelPrefabConfig key:"
    // followed by the key.
    static std::shared_ptr<RefLevelPrefabConfig> GetRef(int key);
};
