// Text rules of the table format: Unicode white-space trimming of UTF-8 text, line and tab
// splitting, and the en-US number rules of the typed getters. Pure functions; no locale is read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RefText {
public:
    // True for the Unicode white-space class: U+0009..U+000D, U+0020, U+0085, U+00A0, U+1680,
    // U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
    static bool IsWhiteSpace(char32_t codePoint);

    // `text` without white space at either end. Bytes that are not valid UTF-8 count as text.
    static std::string_view Trim(std::string_view text);
    static bool IsBlank(std::string_view text) { return Trim(text).empty(); }

    // Pieces between line feeds, empty pieces dropped (a lone "\r" is kept: it is not empty).
    static std::vector<std::string_view> SplitLines(std::string_view text);
    // Pieces between tabs, empty ones kept: "a\t\tb" gives "a", "", "b".
    static std::vector<std::string_view> SplitTabs(std::string_view text);

    // A decimal integer: optional white space, an optional "+" or "-", then digits only.
    // Nothing when the text is not such a number or does not fit 64 bits.
    static std::optional<std::int64_t> ParseInteger(std::string_view text);
    // The integer rule of the table cells: as ParseInteger, and within the 32-bit range.
    static std::optional<std::int32_t> ParseInt32(std::string_view text);
    // A decimal number with "." as the decimal point and an optional exponent ("-1.5", "2e3",
    // ".5"); no thousands separators, no "inf" or "nan". Nothing when the text is not such a
    // number or its value is out of the float range.
    static std::optional<float> ParseFloat(std::string_view text);

    // ASCII case-insensitive equality (member names and "true"/"false" are ASCII).
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);
    static std::string ToLowerAscii(std::string_view text);
};
