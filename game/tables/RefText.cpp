// Trimming decodes UTF-8 at both ends only; numbers go through std::from_chars, which never
// consults the C locale, so "1.5" reads the same whatever the process locale is.
#include "game/tables/RefText.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace {

// Turns raw table text into trimmed pieces and numbers without throwing on malformed input. Trim
// decodes whole code points from both ends, and the number parsers call it first, so they accept
// padded cells. The splitting and trimming functions return views into the caller's text, which
// must outlive them. The value below lies above every real code point, so IsWhiteSpace answers
// false for it and broken bytes stay in the text.
constexpr char32_t kInvalid = 0xFFFFFFFFu;

bool IsContinuation(unsigned char byte) {
    // The top two bits of a continuation byte are 10: 0x85 passes, while the lead byte 0xC2 does
    // not.
    return (byte & 0xC0u) == 0x80u;
}

// Decodes the code point that starts at `pos`; `length` gets its byte count. An invalid or
// truncated sequence yields kInvalid with length 1.
char32_t DecodeAt(std::string_view text, std::size_t pos, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    length = 1;
    if (lead < 0x80u) return lead;
    std::size_t count = 0;
    char32_t value = 0;
    // The lead byte gives the length and the top bits of the value. For E3 80 80, count is 3 and
    // value starts at 3; two shifts by 6 then make 0x3000.
    if ((lead & 0xE0u) == 0xC0u) {
        count = 2;
        value = lead & 0x1Fu;
    } else if ((lead & 0xF0u) == 0xE0u) {
        count = 3;
        value = lead & 0x0Fu;
    } else if ((lead & 0xF8u) == 0xF0u) {
        count = 4;
        value = lead & 0x07u;
    } else {
        return kInvalid;
    }
    // Checked before the loop reads ahead, so a sequence cut off at the end of the text is never
    // read past it.
    if (pos + count > text.size()) return kInvalid;
    for (std::size_t i = 1; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        if (!IsContinuation(byte)) return kInvalid;
        value = (value << 6) | (byte & 0x3Fu);
    }
    // Set only once every byte has passed; each earlier failure leaves length at 1, so a caller
    // moves on by a single byte.
    length = count;
    return value;
}

}  // namespace

bool RefText::IsWhiteSpace(char32_t c) {
    if (c == 0x20 || (c >= 0x09 && c <= 0x0D)) return true;
    if (c < 0x85) return false;
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
           c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string_view RefText::Trim(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t length = 0;
        if (!IsWhiteSpace(DecodeAt(text, begin, length))) break;
        begin += length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        std::size_t start = end - 1;
        // Steps back over at most three continuation bytes, since a code point has no more than
        // four bytes in all.
        while (start > begin && end - start < 4 &&
               IsContinuation(static_cast<unsigned char>(text[start]))) {
            --start;
        }
        std::size_t length = 0;
        const char32_t c = DecodeAt(text, start, length);
        // The decoded code point must end exactly at end. In "a" followed by a lone 0x85, start
        // falls back to the "a", whose length of 1 does not reach the end, so the stray byte is
        // kept.
        if (start + length != end || !IsWhiteSpace(c)) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

std::vector<std::string_view> RefText::SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t feed = text.find('\n', start);
        const std::size_t end = feed == std::string_view::npos ? text.size() : feed;
        // "a\n\nb" gives "a" and "b"; a line feed at the very end adds nothing.
        if (end > start) lines.push_back(text.substr(start, end - start));
        if (feed == std::string_view::npos) break;
        start = feed + 1;
    }
    return lines;
}

std::vector<std::string_view> RefText::SplitTabs(std::string_view text) {
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = text.find('\t', start);
        if (tab == std::string_view::npos) {
            // The rest after the last tab is always added, so even an empty text gives one empty
            // cell.
            cells.push_back(text.substr(start));
            return cells;
        }
        cells.push_back(text.substr(start, tab - start));
        start = tab + 1;
    }
}

std::optional<std::int64_t> RefText::ParseInteger(std::string_view text) {
    text = Trim(text);
    // std::from_chars takes a minus but no plus, so the plus is removed here. The check below
    // stops "+-5" from being read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() == '-') return std::nullopt;
    }
    std::int64_t value = 0;
    const char* const end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    // Comparing ptr with end rejects trailing text such as "12a"; empty and overflowing input is
    // caught through ec.
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

std::optional<std::int32_t> RefText::ParseInt32(std::string_view text) {
    const std::optional<std::int64_t> value = ParseInteger(text);
    // The wider parse lets the range be tested before the cast: 2147483648 is read correctly and
    // then refused.
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*value);
}

std::optional<float> RefText::ParseFloat(std::string_view text) {
    text = Trim(text);
    std::size_t i = 0;
    const auto digitsFrom = [&](std::size_t& pos) {
        const std::size_t start = pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
        return pos - start;
    };
    bool negative = false;
    // The shape is scanned by hand because from_chars would also take "inf" and "nan". The sign is
    // kept apart: "-1.5" is converted as "1.5" and negated at the end.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t mantissaStart = i;
    std::size_t digits = digitsFrom(i);
    if (i < text.size() && text[i] == '.') {
        ++i;
        digits += digitsFrom(i);
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass and "." fails.
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digitsFrom(i) == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    float value = 0.0f;
    const std::string_view number = text.substr(mantissaStart);
    const char* const end = number.data() + number.size();
    const auto [ptr, ec] = std::from_chars(number.data(), end, value, std::chars_format::general);
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return negative ? -value : value;
}

bool RefText::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        // Only A to Z are folded; the bytes of non-ASCII characters must match exactly.
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string RefText::ToLowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}
