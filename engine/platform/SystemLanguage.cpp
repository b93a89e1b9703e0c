// Locale names are language[_territory][.codeset][@modifier] (POSIX) or BCP 47-like tags with '-';
// only the language subtag, a script subtag and the territory matter here.
#include "engine/platform/SystemLanguage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>
#include <vector>

namespace eng {
namespace {

using L = LanguageCode;

// ISO 639-1 codes, plus the three-letter and retired codes that old systems still report.
constexpr std::array<std::pair<std::string_view, LanguageCode>, 53> kLanguages{{
    {"af", L::Afrikaans},     {"ar", L::Arabic},        {"eu", L::Basque},
    {"be", L::Belarusian},    {"bg", L::Bulgarian},     {"ca", L::Catalan},
    {"cs", L::Czech},         {"da", L::Danish},        {"nl", L::Dutch},
    {"en", L::English},       {"et", L::Estonian},      {"fo", L::Faroese},
    {"fi", L::Finnish},       {"fr", L::French},        {"de", L::German},
    {"el", L::Greek},         {"he", L::Hebrew},        {"iw", L::Hebrew},
    {"hu", L::Hungarian},     {"is", L::Icelandic},     {"id", L::Indonesian},
    {"in", L::Indonesian},    {"it", L::Italian},       {"ja", L::Japanese},
    {"ko", L::Korean},        {"lv", L::Latvian},       {"lt", L::Lithuanian},
    {"no", L::Norwegian},     {"nb", L::Norwegian},     {"nn", L::Norwegian},
    {"pl", L::Polish},        {"pt", L::Portuguese},    {"ro", L::Romanian},
    {"mo", L::Romanian},      {"ru", L::Russian},       {"sr", L::SerboCroatian},
    {"hr", L::SerboCroatian}, {"bs", L::SerboCroatian}, {"sh", L::SerboCroatian},
    {"sk", L::Slovak},        {"sl", L::Slovenian},     {"es", L::Spanish},
    {"sv", L::Swedish},       {"th", L::Thai},          {"tr", L::Turkish},
    {"uk", L::Ukrainian},     {"vi", L::Vietnamese},    {"eng", L::English},
    {"deu", L::German},       {"fra", L::French},       {"spa", L::Spanish},
    {"rus", L::Russian},      {"jpn", L::Japanese},
}};

std::string Lower(std::string_view s) {
    std::string out(s);
    // Goes through unsigned char because tolower is undefined for negative values, which a plain
    // char holds for non-ASCII bytes where it is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// "zh_Hant_TW.UTF-8@x" -> {"zh", "hant", "tw"} split at '_' and '-', codeset and modifier cut.
std::vector<std::string> Subtags(std::string_view locale) {
    // Cuts at whichever of the two comes first, so "sr@latin" leaves "sr" and ".UTF-8" leaves
    // nothing.
    const auto cut = locale.find_first_of(".@");
    if (cut != std::string_view::npos) locale = locale.substr(0, cut);
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The start may equal the size after a trailing separator: "de_" gives "de", then an empty
    // piece that is dropped before the loop breaks. An empty locale gives no parts.
    while (start <= locale.size()) {
        const auto end = locale.find_first_of("_-", start);
        const auto piece = locale.substr(start, end == std::string_view::npos ? end : end - start);
        if (!piece.empty()) parts.push_back(Lower(piece));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

// Looks for a script in all the tags before it tries any region, so "zh_Hant_CN" is Traditional
// although its region alone would say Simplified. Both passes start at 1 to skip the language
// itself.
LanguageCode Chinese(const std::vector<std::string>& tags) {
    for (std::size_t i = 1; i < tags.size(); ++i) {
        const std::string& t = tags[i];
        if (t == "hans") return L::ChineseSimplified;
        if (t == "hant") return L::ChineseTraditional;
    }
    for (std::size_t i = 1; i < tags.size(); ++i) {
        const std::string& t = tags[i];
        if (t == "cn" || t == "sg" || t == "my") return L::ChineseSimplified;
        // Here "mo" is the territory Macau; the same letters in the language table mean Romanian.
        if (t == "tw" || t == "hk" || t == "mo") return L::ChineseTraditional;
    }
    return L::Chinese;
}

}  // namespace

LanguageCode SystemLanguage::FromLocale(std::string_view locale) {
    const std::vector<std::string> tags = Subtags(locale);
    if (tags.empty()) return L::Unknown;
    const std::string& language = tags.front();
    // Handled ahead of the table, which has no Chinese row, because the result depends on the
    // later tags.
    if (language == "zh" || language == "zho" || language == "chi") return Chinese(tags);
    // Only the first tag is compared, already in lower case: "pt-BR" gives Portuguese whatever its
    // region. "C" becomes "c", matches no row and falls through to Unknown.
    for (const auto& [code, value] : kLanguages)
        if (code == language) return value;
    return L::Unknown;
}

// Picks by being set, not by being recognised: with LC_ALL=C and LANG=de_DE the result is "C",
// which maps to Unknown. An empty LC_ALL is passed over as if unset.
std::string SystemLanguage::LocaleFromEnvironment(const EnvironmentReader& read) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (auto value = read(name); value && !value->empty()) return *value;
    }
    return {};
}

LanguageCode SystemLanguage::FromEnvironment(const EnvironmentReader& read) {
    return FromLocale(LocaleFromEnvironment(read));
}

LanguageCode SystemLanguage::Current() {
    // Copies the value into a string at once, since the pointer from getenv may not survive a
    // later change to the environment.
    return FromEnvironment([](const char* name) -> std::optional<std::string> {
        if (const char* v = std::getenv(name)) return std::string(v);
        return std::nullopt;
    });
}

}  // namespace eng
