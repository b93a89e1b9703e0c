// The language table's row (key = English text, one column per language) and the text look-up
// that falls back to the key. Relies on game/tables' row base and LanguageMgr.
#pragma once

#include <charconv>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/tables/RefBase.h"
#include "game/tables/RefCacheMap.h"

// A cell of a language row the game cannot show as written: its column and why.
struct RefLanguageIssue {
    std::string column;
    std::string message;
};

// Table "language", key column Key: loaded at start by LanguageMgr::LoadTable (assets/refdata/
// language.txt), which refuses the rows that Problems finds fault with.
class RefLanguage : public RefBase {
public:
    static constexpr std::string_view kTypeName = "RefLanguage";
    static inline RefCacheMap<std::string, RefLanguage> cacheMap;

    std::string Key;  // the look-up key and the English text
    std::string CN, DE, ES, FR, ID, IT, JA, KO, PT, RU, TH, TR, VI, ZH_TW;

    std::string GetFirstKeyName() const override { return "Key"; }
    std::string_view RefTypeName() const override { return kTypeName; }
    void LoadByLine(const CellMap& cells, int lineNumber) override;

    // The column read for a language code: Key for English and for codes without a column.
    const std::string& TextFor(std::int32_t language) const;

    // The language columns besides Key, in table order: the language code and the column name.
    struct Column {
        std::int32_t code;
        std::string_view name;
        std::string RefLanguage::*cell;
    };
    static const std::vector<Column>& Columns();

    // What keeps the row from being shown as written, column by column: a cell that is not UTF-8,
    // or whose placeholders ("{0}", "{1}", ...) are not the key's (a translation must fill every
    // argument the code passes and no other). Empty when the row is good.
    static std::vector<RefLanguageIssue> Problems(const RefLanguage& row);

    // Every backslash + "n" of `text` turned into a line feed.
    static std::string WithLineBreaks(std::string_view text);
    // The other way round: the form a text with line breaks takes in a table cell.
    static std::string AsCell(std::string_view text);

    // The text of `key` in the current language, with every backslash + "n" turned into a line
    // feed; "" for an empty key; the key itself (its backslash + "n" pairs broken too, as the
    // English text is) when no row has it or its cell is empty.
    static std::string GetValue(std::string_view key);
    // GetValue(key) with "{0}", "{1}", ... replaced by the arguments; unformatted without any.
    static std::string GetValueParam(std::string_view key, const std::vector<std::string>& args);

    // "{n}" replaced by args[n]; a placeholder without its argument, and any other brace, stays.
    static std::string Format(std::string_view text, const std::vector<std::string>& args);

    // Format arguments from values: texts as they are, numbers in the en-US form ("1.5").
    template <class... Values>
    static std::vector<std::string> Args(const Values&... values) {
        std::vector<std::string> out;
        out.reserve(sizeof...(values));
        (out.push_back(ArgText(values)), ...);
        return out;
    }

private:
    template <class V>
    static std::string ArgText(const V& value) {
        if constexpr (std::is_same_v<V, bool>) {
            return value ? "True" : "False";
        } else if constexpr (std::is_arithmetic_v<V>) {
            char buffer[64];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
            return std::string(buffer, result.ptr);
        } else {
            return std::string(std::string_view(value));
        }
    }
};
