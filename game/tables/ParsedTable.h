// The parser's result for one table: rows in file order, each a map from field name to trimmed
// cell text, unique by the row's first cell as written. Lives only while one table loads.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// The cells of one row by field name; a field repeated in the field line keeps its rightmost cell.
using CellMap = std::map<std::string, std::string, std::less<>>;

class ParsedTable {
public:
    struct Row {
        std::string name;  // the first cell before trimming
        CellMap cells;
    };

    // Adds a row at the end; false (and nothing added) when a row of that name exists.
    bool Add(std::string_view name, CellMap&& cells) {
        if (!index_.try_emplace(std::string(name), rows_.size()).second) return false;
        rows_.push_back(Row{std::string(name), std::move(cells)});
        return true;
    }

    bool Contains(std::string_view name) const {
        return index_.find(std::string(name)) != index_.end();
    }
    // The cells of the named row, or nullptr.
    const CellMap* Find(std::string_view name) const {
        const auto it = index_.find(std::string(name));
        return it == index_.end() ? nullptr : &rows_[it->second].cells;
    }

    std::size_t Count() const { return rows_.size(); }
    bool Empty() const { return rows_.empty(); }
    const std::vector<Row>& Rows() const { return rows_; }
    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }

private:
    std::vector<Row> rows_;
    std::unordered_map<std::string, std::size_t> index_;
};
