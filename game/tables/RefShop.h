// One shop entry: how it unlocks and its text. Loaded with the others; no feature reads it yet.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/tables/RefBase.h"
#include "game/tables/RefCacheMap.h"
#include "game/tables/UnLockType.h"

// Table "shop", key column ItemId.
class RefShop : public RefBase {
public:
    static constexpr std::string_view kTypeName = "RefShop";
    // Every row of the table by key, in file order; filled once by RefDataMgr::InitBasic.
    static inline RefCacheMap<int, RefShop> cacheMap;

    int ItemId = 0;                            // shop entry (key)
    ::UnLockType UnLockType = ::UnLockType{};  // how the entry unlocks
    int Param = 0;                             // gold price or task count
    std::string Desc;                          // text

    std::string GetFirstKeyName() const override { return "ItemId"; }
    std::string_view RefTypeName() const override { return kTypeName; }
    void LoadByLine(const CellMap& cells, int lineNumber) override;
};
