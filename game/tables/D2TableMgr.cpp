// The table text format: one pass over the numbered lines, messages on the engine log.
#include "game/tables/D2TableMgr.h"

#include <vector>

// Parses tab-separated text into rows keyed by their first cell, each mapping field names to
// trimmed cells. LoadTable unwraps the asset, giving an empty table when there is none, and
// LoadTableByText makes the single pass. Short or repeated rows are logged and parsing goes on,
// while a missing field line ends it. The remaining methods build names and log messages.
ParsedTable D2TableMgr::LoadTable(const std::optional<TableAsset>& asset, int fieldLine,
                                  int contentLine) {
    if (!asset) return {};
    return LoadTableByText(asset->name, asset->text, fieldLine, contentLine);
}

ParsedTable D2TableMgr::LoadTableByText(std::string_view tableName, std::string_view tableText,
                                        int fieldLine, int contentLine) {
    ParsedTable result;
    const std::vector<std::string_view> lines = RefText::SplitLines(tableText);
    std::vector<std::string> fields;
    bool haveFields = false;
    int number = 0;
    for (const std::string_view text : lines) {
        ++number;
        if (RefText::IsBlank(text)) continue;
        if (number == fieldLine) {
            fields.clear();
            for (const std::string_view name : RefText::SplitTabs(text))
                fields.emplace_back(RefText::Trim(name));
            haveFields = true;
            continue;
        }
        if (number < contentLine) continue;
        // Reached when the field line is blank or comes after the first content line.
        if (!haveFields) {
            eng::Log::Error(NoFieldLineMessage(tableName, fieldLine));
            return result;
        }
        const std::vector<std::string_view> cells = RefText::SplitTabs(text);
        // A lone cell is an error only if the table has at least two fields; a one-field table
        // accepts it.
        if (cells.size() < 2 && cells.size() < fields.size()) {
            eng::Log::Error(EmptyLineMessage(tableName, number));
            continue;
        }
        CellMap row;
        // The field list sets the width: missing cells become empty strings and surplus cells are
        // dropped. If a field name occurs twice, the rightmost cell wins.
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const std::string_view cell =
                i < cells.size() ? RefText::Trim(cells[i]) : std::string_view{};
            row.insert_or_assign(fields[i], std::string(cell));
        }
        if (!result.Add(cells.front(), std::move(row))) {
            eng::Log::Error(RepeatedRowMessage(tableName, cells.front(), number));
        }
    }
    return result;
}

std::string D2TableMgr::TableNameOf(std::string_view rowTypeName) {
    // Drops the first three characters and lower-cases the rest, so "RefItem" gives "item". A name
    // of three characters or fewer gives an empty string.
    return RefText::ToLowerAscii(rowTypeName.size() > 3 ? rowTypeName.substr(3)
                                                        : std::string_view{});
}

std::string D2TableMgr::StartMessage(std::string_view tableName) {
    return "LoadTable:<" + std::string(tableName) + "> start ...";
}

std::string D2TableMgr::EndMessage(std::string_view tableName, std::size_t count) {
    return "LoadTable:<" + std::string(tableName) + "> end !!! cnt:" + std::to_string(count);
}

std::string D2TableMgr::RowErrorMessage(std::string_view tableName, int line) {
    return std::string(tableName) + "表第" + std::to_string(line) +
           "行解析错误 字段填写错误或是枚举不存在或是存在空行";
}

std::string D2TableMgr::NoFieldLineMessage(std::string_view tableName, int fieldLine) {
    return "ParseTable fieldCnt null(fieldLine: " + std::to_string(fieldLine) +
           "), name: " + std::string(tableName);
}

std::string D2TableMgr::EmptyLineMessage(std::string_view tableName, int line) {
    return "这是一个空行,表:" + std::string(tableName) + " , 行:" + std::to_string(line);
}

std::string D2TableMgr::RepeatedRowMessage(std::string_view tableName, std::string_view rowName,
                                           int line) {
    return "ParseTable repeated row: An item with the same key has already been added. Key: " +
           std::string(rowName) + ", name: " + std::string(tableName) +
           ", line: " + std::to_string(line);
}
