// Row classes and an in-memory text source for the table tests.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "game/tables/RefBase.h"
#include "game/tables/RefCacheMap.h"
#include "game/tables/RefEnum.h"
#include "game/tables/RefTextSource.h"

// Gives the table tests small row classes to load and a way to supply table text without files. A
// row class names its key column, copies the cells of one line into its fields in LoadByLine, and
// has a static cache map whose key type matches that column. The maps are static, so rows can
// outlast the test that loaded them. MemoryTables stands in as the text source and has to stay
// alive while tables are being loaded from it.
enum class Fruit : std::int32_t { None = 0, Apple = 1, BigPear = 2 };

// Lists the text name of each Fruit value for the enum cells. A new enumerator needs an entry here
// and a larger array size.
template <>
struct RefEnumTraits<Fruit> {
    static constexpr std::string_view typeName = "Fruit";
    static constexpr std::array<RefEnumMember<Fruit>, 3> members{{
        {"None", Fruit::None},
        {"Apple", Fruit::Apple},
        {"BigPear", Fruit::BigPear},
    }};
};

// One row with a field of every getter kind, keyed by an integer.
class RefProbe : public RefBase {
public:
    static constexpr std::string_view kTypeName = "RefProbe";
    static inline RefCacheMap<int, RefProbe> cacheMap;

    int ID = 0;
    int Count = 0;
    float Scale = 0.0f;
    bool On = false;
    std::string Text;
    Fruit Kind = Fruit::None;

    std::string GetFirstKeyName() const override { return "ID"; }
    std::string_view RefTypeName() const override { return kTypeName; }
    void LoadByLine(const CellMap& cells, int lineNumber) override {
        // The base call comes first because the getters below take only a column name and rely on
        // the line handed to the base.
        RefBase::LoadByLine(cells, lineNumber);
        ID = GetInt("ID");
        Count = GetInt("Count");
        Scale = GetFloat("Scale");
        On = GetBool("On");
        Text = GetString("Text");
        Kind = GetEnum<Fruit>("Kind");
    }
};

// Keyed by text.
class RefWord : public RefBase {
public:
    static constexpr std::string_view kTypeName = "RefWord";
    static inline RefCacheMap<std::string, RefWord> cacheMap;
    std::string Word;
    int Weight = 0;
    std::string GetFirstKeyName() const override { return "Word"; }
    std::string_view RefTypeName() const override { return kTypeName; }
    void LoadByLine(const CellMap& cells, int lineNumber) override {
        RefBase::LoadByLine(cells, lineNumber);
        Word = GetString("Word");
        Weight = GetInt("Weight");
    }
};

// Keyed by an enumeration.
class RefBasket : public RefBase {
public:
    static constexpr std::string_view kTypeName = "RefBasket";
    static inline RefCacheMap<Fruit, RefBasket> cacheMap;
    Fruit Kind = Fruit::None;
    int Size = 0;
    std::string GetFirstKeyName() const override { return "Kind"; }
    std::string_view RefTypeName() const override { return kTypeName; }
    void LoadByLine(const CellMap& cells, int lineNumber) override {
        RefBase::LoadByLine(cells, lineNumber);
        // The key field itself is an enum cell, so this row depends on the Fruit names listed
        // above.
        Kind = GetEnum<Fruit>("Kind");
        Size = GetInt("Size");
    }
};

// Its reading throws on the cell "boom", as a row class with a failing field check would.
class RefBomb : public RefBase {
public:
    static constexpr std::string_view kTypeName = "RefBomb";
    static inline RefCacheMap<int, RefBomb> cacheMap;
    int ID = 0;
    std::string GetFirstKeyName() const override { return "ID"; }
    std::string_view RefTypeName() const override { return kTypeName; }
    void LoadByLine(const CellMap& cells, int lineNumber) override {
        RefBase::LoadByLine(cells, lineNumber);
        ID = GetInt("ID");
        // Only the exact text "boom" throws, so one table can mix failing lines with lines that
        // load normally.
        if (GetString("Fuse") == "boom") throw std::runtime_error("fuse lit");
    }
};

// Serves tables from memory while alive ("refdata/<name>" -> text) and restores the default after.
class MemoryTables {
public:
    explicit MemoryTables(std::initializer_list<std::pair<const std::string, std::string>> tables)
        : tables_(tables) {
        // The callback keeps a pointer to this object and looks up the full path, such as
        // "refdata/<name>". An unknown path gives no value, while a table with empty text still
        // gives a string.
        RefTextSource::Set([this](std::string_view path) -> std::optional<std::string> {
            const auto it = tables_.find(std::string(path));
            if (it == tables_.end()) return std::nullopt;
            return it->second;
        });
    }
    // The destructor body runs before tables_ is destroyed, so the callback is withdrawn while its
    // map still exists. It restores the default and not an earlier source, so these objects should
    // not be nested.
    ~MemoryTables() { RefTextSource::Reset(); }
    // A copy would reset the source when it died, although the original was still serving it.
    MemoryTables(const MemoryTables&) = delete;
    MemoryTables& operator=(const MemoryTables&) = delete;

private:
    std::map<std::string, std::string> tables_;
};
