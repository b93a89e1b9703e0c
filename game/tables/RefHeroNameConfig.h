// One name the simulated ranking may draw; the ranking picks random rows of the cache.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/tables/RefBase.h"
#include "game/tables/RefCacheMap.h"

// Table "heronameconfig", key column Name.
class RefHeroNameConfig : public RefBase {
public:
    static constexpr std::string_view kTypeName = "RefHeroNameConfig";
    // Every row of the table by key, in file order; filled once by RefDataMgr::InitBasic.
    static inline RefCacheMap<std::string, RefHeroNameConfig> cacheMap;

    std::string Name;  // the name (key)

    std::string GetFirstKeyName() const override { return "Name"; }
    std::string_view RefTypeName() const override { return kTypeName; }
    void LoadByLine(const CellMap& cells, int lineNumber) override;
};
