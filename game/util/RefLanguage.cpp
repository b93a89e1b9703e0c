// Column choice per language code and the key fallback of the text look-up.
#include "game/util/RefLanguage.h"

#include <algorithm>
#include <set>

#include "engine/render/Font.h"
#include "game/util/LanguageMgr.h"

// GetString is given only a column name, so it relies on the base call having taken in the cells
// first. A new language needs a line here and an entry in Columns(); without that entry its text
// is loaded but neither shown nor checked.
void RefLanguage::LoadByLine(const CellMap& cells, int lineNumber) {
    RefBase::LoadByLine(cells, lineNumber);
    Key = GetString("Key");
    CN = GetString("CN");
    DE = GetString("DE");
    ES = GetString("ES");
    FR = GetString("FR");
    ID = GetString("ID");
    IT = GetString("IT");
    JA = GetString("JA");
    KO = GetString("KO");
    PT = GetString("PT");
    RU = GetString("RU");
    TH = GetString("TH");
    TR = GetString("TR");
    VI = GetString("VI");
    ZH_TW = GetString("ZH_TW");
}

// TextFor and Problems both walk this one list, so the columns that can be shown are the ones that
// get checked. Each entry holds a pointer to a member, not a row's value, so one shared list
// serves every row.
const std::vector<RefLanguage::Column>& RefLanguage::Columns() {
    static const std::vector<Column> columns = {
        {40, "CN", &RefLanguage::CN}, {15, "DE", &RefLanguage::DE},
        {34, "ES", &RefLanguage::ES}, {14, "FR", &RefLanguage::FR},
        {20, "ID", &RefLanguage::ID}, {21, "IT", &RefLanguage::IT},
        {22, "JA", &RefLanguage::JA}, {23, "KO", &RefLanguage::KO},
        {28, "PT", &RefLanguage::PT}, {30, "RU", &RefLanguage::RU},
        {36, "TH", &RefLanguage::TH}, {37, "TR", &RefLanguage::TR},
        {39, "VI", &RefLanguage::VI}, {41, "ZH_TW", &RefLanguage::ZH_TW},
    };
    return columns;
}

// The reference points into this row and is valid only while the row lives. An empty cell comes
// back empty; GetValue is what replaces it by Key.
const std::string& RefLanguage::TextFor(std::int32_t language) const {
    for (const Column& column : Columns()) {
        if (column.code == language) return this->*column.cell;
    }
    return Key;
}

namespace {

// The argument numbers of the "{n}" placeholders in `text`.
std::set<std::size_t> Placeholders(std::string_view text) {
    std::set<std::size_t> found;
    // The search resumes just after the opening brace, not after the closing one: in "{{0}" the
    // first try reads "{0" and fails, the second finds 0. Format scans the same way, so both agree
    // on what a placeholder is.
    for (std::size_t open = text.find('{'); open != std::string_view::npos;
         open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open + 1);
        if (close == std::string_view::npos) break;
        std::size_t index = 0;
        const char* first = text.data() + open + 1;
        const char* last = text.data() + close;
        const auto [ptr, ec] = std::from_chars(first, last, index);
        // The number must fill the braces completely: "{}", "{1x}" and a number too large for
        // size_t are not counted.
        if (first != last && ec == std::errc{} && ptr == last) found.insert(index);
    }
    return found;
}

std::string PlaceholderList(const std::set<std::size_t>& indices) {
    if (indices.empty()) return "none";
    std::string out;
    for (std::size_t i : indices) out += (out.empty() ? "{" : ", {") + std::to_string(i) + "}";
    return out;
}

// A malformed sequence decodes to U+FFFD: more of them than the text spells out is a fault.
bool IsUtf8(std::string_view text) {
    const std::u32string decoded = eng::Font::DecodeUtf8(text);
    const auto replaced = std::count(decoded.begin(), decoded.end(), U'\uFFFD');
    // Counts U+FFFD characters that the text really contains, by their three UTF-8 bytes. A text
    // with one of them and no malformed bytes gives 1 == 1 and passes.
    std::ptrdiff_t spelled = 0;
    for (std::size_t at = text.find("\xEF\xBF\xBD"); at != std::string_view::npos;
         at = text.find("\xEF\xBF\xBD", at + 3))
        ++spelled;
    return replaced == spelled;
}

}  // namespace

std::vector<RefLanguageIssue> RefLanguage::Problems(const RefLanguage& row) {
    std::vector<RefLanguageIssue> issues;
    if (!IsUtf8(row.Key)) issues.push_back({"Key", "the text is not UTF-8"});
    // As sets, order and repetition do not matter: "{1} {0} {0}" matches a key with "{0} {1}". A
    // key "{0} {1}" against a cell "{0}" reports "placeholders {0}, the key has {0}, {1}".
    const std::set<std::size_t> wanted = Placeholders(row.Key);
    for (const Column& column : Columns()) {
        const std::string& cell = row.*column.cell;
        // An untranslated cell is no issue, since GetValue shows the key in its place.
        if (cell.empty()) continue;
        if (!IsUtf8(cell)) {
            issues.push_back({std::string(column.name), "the text is not UTF-8"});
            continue;
        }
        const std::set<std::size_t> used = Placeholders(cell);
        if (used != wanted)
            issues.push_back({std::string(column.name), "placeholders " + PlaceholderList(used) +
                                                            ", the key has " +
                                                            PlaceholderList(wanted)});
    }
    return issues;
}

std::string RefLanguage::WithLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The bounds test keeps a backslash at the very end as it is. With two backslashes before
        // an n, the first is copied and the second forms the line feed, so the pair cannot be
        // escaped.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string RefLanguage::AsCell(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::string RefLanguage::GetValue(std::string_view key) {
    if (key.empty()) return {};
    // Holding the shared pointer keeps the row alive while `cell` refers into it.
    const std::shared_ptr<RefLanguage> row = cacheMap.Find(key);
    if (!row) return WithLineBreaks(key);
    const std::string& cell = row->TextFor(LanguageMgr::Instance().CurLang());
    return WithLineBreaks(cell.empty() ? row->Key : cell);
}

std::string RefLanguage::GetValueParam(std::string_view key, const std::vector<std::string>& args) {
    // Line breaks are converted before the arguments go in, so a backslash + "n" inside an
    // argument stays as written.
    std::string text = GetValue(key);
    return args.empty() ? text : Format(text, args);
}

std::string RefLanguage::Format(std::string_view text, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '{') {
            const std::size_t close = text.find('}', i + 1);
            if (close != std::string_view::npos && close > i + 1) {
                std::size_t index = 0;
                const char* first = text.data() + i + 1;
                const char* last = text.data() + close;
                const auto [ptr, ec] = std::from_chars(first, last, index);
                if (ec == std::errc{} && ptr == last && index < args.size()) {
                    // The argument goes straight to the output and is never scanned: "{0}" with
                    // the arguments "{1}" and "x" gives "{1}", not "x".
                    out += args[index];
                    i = close + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}
