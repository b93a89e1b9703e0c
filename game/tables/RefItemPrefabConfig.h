// One item kind and its asset template.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/tables/RefBase.h"
#include "game/tables/RefCacheMap.h"

// Table "itemprefabconfig", key column ID.
class RefItemPrefabConfig : public RefBase {
public:
    static constexpr std::string_view kTypeName = "RefItemPrefabConfig";
    // Every row of the table by key, in file order; filled once by RefDataMgr::InitBasic.
    static inline RefCacheMap<int, RefItemPrefabConfig> cacheMap;

    int ID = 0;              // item kind (key)
    std::string PrefabPath;  // folder of the item template
    std::string Name;        // item template name (object pool)

    std::string GetFirstKeyName() const override { return "ID"; }
    std::string_view RefTypeName() const override { return kTypeName; }
    void LoadByLine(const CellMap& cells, int lineNumber) override;

    // The row of a item kind, or nullptr after logging "error RefItemPrefabConfig key:" followed by
    // the key.
    static std::shared_ptr<RefItemPrefabConfig> GetRef(int key);
};
