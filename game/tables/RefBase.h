// Base of every table row class: the row's line number, the cells of the row being read
// (`lineValue`, one shared slot, set only while a row loads) and the typed cell getters.
// Single-threaded: rows are read one at a time by the loader on the main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "game/tables/ParsedTable.h"
#include "game/tables/RefEnum.h"
#include "game/tables/RefText.h"

class RefBase {
public:
    RefBase() = default;
    virtual ~RefBase() = default;
    RefBase(const RefBase&) = default;
    RefBase& operator=(const RefBase&) = default;

    // The row number given by the loader (see D2TableMgr::LoadByTable).
    int line = 0;

    // A cell of this row that did not read as its column's type, kept for the row checks.
    struct BadCell {
        std::string field;
        std::string text;
    };
    // Filled by the number getters while the row loads, in reading order.
    mutable std::vector<BadCell> badCells;

    // The cells of the row being read; nothing outside a row's load. All getters read it.
    static inline std::optional<CellMap> lineValue;

    // The row's key column; every table overrides it.
    virtual std::string GetFirstKeyName() const { return "refbase"; }
    // Stores the cells in `lineValue` and the number in `line`. Tables call this first, then read
    // their own fields with the getters.
    virtual void LoadByLine(const CellMap& cells, int lineNumber);
    // The row class's full type name, used in the getters' messages ("RefLevelConfig").
    virtual std::string_view RefTypeName() const { return "RefBase"; }

    // Empties `lineValue`.
    static void ClearData() { lineValue.reset(); }

    // Typed getters over `lineValue`. A missing field logs
    // 表"<type>"：第<line>行第<field>列数据填写错误: <cell> and gives the default; an empty cell
    // gives the default silently. A number that does not parse (text, or out of range) gives 0
    // and is kept in badCells, so the row checks can refuse the row with its column.
    int GetInt(std::string_view field) const;
    float GetFloat(std::string_view field) const;
    // "true"/"false" without regard to case; any other text logs the missing-field error with the
    // text.
    bool GetBool(std::string_view field) const;
    std::string GetString(std::string_view field) const;
    // A member name without regard to case, or a decimal value; anything else logs
    // 字段名<field>:填写错误 <enum>枚举不存在<cell>这个值, 将返回一个默认值 and gives value 0.
    template <class E>
    E GetEnum(std::string_view field) const {
        const std::string* cell = Cell(field);
        if (cell == nullptr) {
            LogFieldError(field, "");
            LogEnumError(field, RefEnum<E>::TypeName(), "");
            return E{};
        }
        const std::string_view text = RefText::Trim(*cell);
        if (text.empty()) return E{};
        if (const std::optional<E> value = RefEnum<E>::Parse(text)) return *value;
        LogEnumError(field, RefEnum<E>::TypeName(), *cell);
        badCells.push_back({std::string(field), *cell});
        return E{};
    }

    // The message texts, for the loader and for tests that look for them in the log.
    static std::string FieldErrorMessage(std::string_view typeName, int line,
                                         std::string_view field, std::string_view cell);
    static std::string EnumErrorMessage(std::string_view field, std::string_view enumName,
                                        std::string_view cell);

private:
    // The named cell of `lineValue`, or nullptr when the field is missing (or no row is loading).
    const std::string* Cell(std::string_view field) const;
    void LogFieldError(std::string_view field, std::string_view cell) const;
    static void LogEnumError(std::string_view field, std::string_view enumName,
                             std::string_view cell);
};
