// The table parser and the row loader: tab-separated text to rows of named cells, and parsed rows
// into a row class's static cache. Every problem is logged on the engine log and loading goes on.
// Main thread only (rows are read through RefBase's one shared `lineValue` slot).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Log.h"
#include "game/tables/ParsedTable.h"
#include "game/tables/RefBase.h"
#include "game/tables/RefCacheMap.h"
#include "game/tables/RefEnum.h"
#include "game/tables/RefRowError.h"
#include "game/tables/RefText.h"

// A table's text as the asset loader hands it over: the asset's name ("levelconfig") and its
// decoded text.
struct TableAsset {
    std::string name;
    std::string text;
};

class D2TableMgr {
public:
    // The parsed table of `asset`, or an empty one when there is no asset. The asset's name is the
    // table name in every message.
    static ParsedTable LoadTable(const std::optional<TableAsset>& asset, int fieldLine,
                                 int contentLine);

    // Parses `tableText`: lines split at line feeds (empty pieces dropped, then numbered from 1),
    // blank lines skipped but counted, `fieldLine` holds the field names, lines from `contentLine`
    // on are rows keyed by their untrimmed first cell. See docs/game/tables.md for the messages.
    static ParsedTable LoadTableByText(std::string_view tableName, std::string_view tableText,
                                       int fieldLine, int contentLine);

    // The table name of a row class: its type name without "Ref", lower-cased ("RefShop" ->
    // "shop").
    static std::string TableNameOf(std::string_view rowTypeName);
    template <class Row>
    static std::string TableName() {
        return TableNameOf(Row::kTypeName);
    }

    // Loads every parsed row into `cacheMap`, numbering rows from 3. A failing row is logged (the
    // exception, then "<table>表第<n>行解析错误 ...") and skipped. Logs the end line; returns true.
    template <class Key, class Row>
    static bool LoadByTable(RefCacheMap<Key, Row>& cacheMap, const ParsedTable& table) {
        const std::string tableName = TableName<Row>();
        int counter = 3;
        for (const ParsedTable::Row& parsed : table) {
            try {
                LoadGenericLineBySelf(cacheMap, parsed.cells, counter);
            } catch (const std::exception& error) {
                eng::Log::Error(std::string("Exception: ") + error.what());
                eng::Log::Error(RowErrorMessage(tableName, counter));
            } catch (...) {
                eng::Log::Error("Exception: unknown");
                eng::Log::Error(RowErrorMessage(tableName, counter));
            }
            ++counter;
        }
        eng::Log::Info(EndMessage(tableName, cacheMap.Count()));
        return true;
    }

    // Builds one row from `cells`, reads it and stores it under its key (a later row with an equal
    // key replaces the earlier one). Throws RefRowError when the key cannot be made; only
    // LoadByTable calls it. `lineValue` is empty again afterwards, whatever happened.
    template <class Key, class Row>
    static void LoadGenericLineBySelf(RefCacheMap<Key, Row>& cacheMap, const CellMap& cells,
                                      int line) {
        static_assert(std::is_base_of_v<RefBase, Row>, "row classes derive from RefBase");
        auto row = std::make_shared<Row>();
        const std::string keyName = row->GetFirstKeyName();
        const auto keyCell = cells.find(keyName);
        const std::string* keyText = keyCell == cells.end() ? nullptr : &keyCell->second;
        const std::optional<Key> key = ConvertKey<Key>(keyText, keyName);

        struct ClearGuard {
            ~ClearGuard() { RefBase::ClearData(); }
        } clearGuard;
        row->LoadByLine(cells, line);
        if (!key) throw RefRowError("the key column " + keyName + " is missing");
        cacheMap.Set(*key, std::move(row));
    }

    // The loader's message texts (also used by tests that look for them).
    static std::string StartMessage(std::string_view tableName);
    static std::string EndMessage(std::string_view tableName, std::size_t count);
    static std::string RowErrorMessage(std::string_view tableName, int line);
    static std::string NoFieldLineMessage(std::string_view tableName, int fieldLine);
    static std::string EmptyLineMessage(std::string_view tableName, int line);
    static std::string RepeatedRowMessage(std::string_view tableName, std::string_view rowName,
                                          int line);

private:
    // Integer keys follow the integer cell rule with 0 for a missing or bad text; text keys are
    // taken as they are (nothing when missing: the row fails when stored); enumeration keys are a
    // member name without regard to case or a decimal value, and throw otherwise.
    template <class Key>
    static std::optional<Key> ConvertKey(const std::string* text, const std::string& keyName) {
        if constexpr (std::is_same_v<Key, std::string>) {
            if (text == nullptr) return std::nullopt;
            return *text;
        } else if constexpr (std::is_enum_v<Key>) {
            if (text == nullptr) {
                throw RefRowError("the key column " + keyName + " is missing");
            }
            if (const std::optional<Key> value = RefEnum<Key>::Parse(RefText::Trim(*text)))
                return value;
            throw RefRowError("Requested value '" + *text + "' was not found in enum " +
                              std::string(RefEnum<Key>::TypeName()));
        } else {
            static_assert(std::is_same_v<Key, int>,
                          "table keys are int, std::string or an enumeration");
            if (text == nullptr) return 0;
            return RefText::ParseInt32(*text).value_or(0);
        }
    }
};
