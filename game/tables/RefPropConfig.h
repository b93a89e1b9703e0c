// One stocked prop: its icon and the buy-prop window text.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/tables/PropState.h"
#include "game/tables/RefBase.h"
#include "game/tables/RefCacheMap.h"

// Table "propconfig", key column PropState.
class RefPropConfig : public RefBase {
public:
    static constexpr std::string_view kTypeName = "RefPropConfig";
    // Every row of the table by key, in file order; filled once by RefDataMgr::InitBasic.
    static inline RefCacheMap<::PropState, RefPropConfig> cacheMap;

    ::PropState PropState = ::PropState{};  // the prop (key), by member name
    std::string Icon;                       // icon sprite in the "UI" atlas
    std::string Desc;                       // buy-prop window text

    std::string GetFirstKeyName() const override { return "PropState"; }
    std::string_view RefTypeName() const override { return kTypeName; }
    void LoadByLine(const CellMap& cells, int lineNumber) override;

    // The row of a prop, or nullptr after logging "error PropConfig key:" followed by the key.
    static std::shared_ptr<RefPropConfig> GetRef(::PropState key);
};
