// Loads one table into a row class's cache: asks the text source for "refdata/<table>", parses it
// and fills the cache, logging the start and end lines. Synchronous, main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/tables/D2TableMgr.h"
#include "game/tables/RefCacheMap.h"

class BaseRefDataMgr {
public:
    // Table loads requested and not finished; back to 0 when each LoadGeneric call returns.
    static inline int pendings = 0;

    // Loads the table of `Row` (see D2TableMgr::TableName) into `cacheMap`. A missing text asset
    // is logged and leaves the cache as it was (the end line then shows its count).
    template <class Key, class Row>
    static void LoadGeneric(RefCacheMap<Key, Row>& cacheMap) {
        ++pendings;
        const std::string tableName = D2TableMgr::TableName<Row>();
        eng::Log::Info(D2TableMgr::StartMessage(tableName));
        Load_RefData(tableName, [&cacheMap](const std::optional<TableAsset>& asset) {
            const ParsedTable table = D2TableMgr::LoadTable(asset, 2, 3);
            if (D2TableMgr::LoadByTable(cacheMap, table)) --pendings;
        });
    }

    // The text asset "refdata/<name>" from RefTextSource, handed to `callback` at once: the asset,
    // or nothing after logging "Failed Load_RefData from refdata/<name>".
    static void Load_RefData(std::string_view name,
                             const std::function<void(const std::optional<TableAsset>&)>& callback);

    static std::string RefDataPath(std::string_view name) { return "refdata/" + std::string(name); }
};
