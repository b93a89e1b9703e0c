// Language choice at start-up and on request. The store is eng::Store::Main(), so the stored
// integer uses the same encoding as every other integer setting.
#include "game/util/LanguageMgr.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/Font.h"
#include "engine/store/Store.h"
#include "game/core/Send.h"
#include "game/tables/BaseRefDataMgr.h"
#include "game/util/LocalAssetMgr.h"
#include "game/util/RefLanguage.h"

// The order here is the menu order, and FindOffered keeps it. A new entry also needs a RefLanguage
// column with the same code, otherwise it is supported but not offered.
std::vector<LanguageMgr::Language> LanguageMgr::SupportedLanguages() {
    return {
        {10, "English"}, {40, "简体中文"}, {41, "繁體中文"},         {15, "Deutsch"},
        {34, "Español"}, {14, "français"}, {20, "Bahasa Indonesia"}, {21, "Italiano"},
        {22, "日本語"},  {23, "한국인"},   {28, "português"},        {30, "русский"},
        {36, "ไทย"},     {37, "Türk"},     {39, "Tiếng Việt"},
    };
}

namespace {

std::string Where(const RefLanguage& row, std::string_view column) {
    return "language line " + std::to_string(row.line) + " (row " + row.Key + ") column " +
           std::string(column);
}

// Pads to at least four digits and lets longer values grow: 0xE01 becomes U+0E01, 0x1F600 becomes
// U+1F600.
std::string Hex(char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

}  // namespace

void LanguageMgr::Init() {
    // Must come before the other Init, whose FindOffered reads the rows this puts into the cache.
    LoadTable();
    // A character is drawable when every interface face (with its fallbacks) has it; without
    // the fonts nothing can be judged, and the table alone decides.
    std::vector<std::shared_ptr<const eng::Font>> fonts;
    for (std::string_view name : kInterfaceFonts) {
        // A face that does not load is left out, and the remaining ones decide alone.
        if (auto font = LocalAssetMgr::Instance().Database().Load<eng::Font>(std::string(name)))
            fonts.push_back(std::move(font));
    }
    GlyphCheck canDraw;
    if (!fonts.empty()) {
        // Captures the list by value, so the check shares ownership of the fonts for as long as it
        // exists.
        canDraw = [fonts](char32_t c) {
            return std::all_of(fonts.begin(), fonts.end(),
                               [c](const auto& font) { return font->HasGlyph(c); });
        };
    }
    Init(static_cast<std::int32_t>(eng::SystemLanguage::Current()), canDraw);
}

void LanguageMgr::Init(std::int32_t systemLanguage, GlyphCheck canDraw) {
    // Order matters: FindOffered walks languageDic, and IsOffered below reads the list FindOffered
    // builds.
    languageDic = SupportedLanguages();
    FindOffered(canDraw);
    std::int32_t language = kEnglish;
    eng::Store& store = eng::Store::Main();
    // A stored choice is used as it is; the offered test applies only to the system's language.
    if (store.HasKey(kCurLanguageKey)) {
        language = store.GetInt(kCurLanguageKey, kEnglish);
    } else {
        // The generic Chinese code has no entry of its own, so 6 becomes 40 before the test, while
        // 41 goes through unchanged.
        language = systemLanguage == kChinese ? kChineseSimplified : systemLanguage;
        if (!IsOffered(language)) language = kEnglish;
    }
    // This also stores the pick, so after the first start the system language is no longer
    // consulted.
    SwitchLanguage(language);
}

void LanguageMgr::LoadTable() {
    // Rows go into a separate map first, so a refused one never enters the shared cache.
    RefCacheMap<std::string, RefLanguage> loaded;
    BaseRefDataMgr::LoadGeneric(loaded);
    RefLanguage::cacheMap.Clear();
    for (const auto& [key, row] : loaded) {
        const std::vector<RefLanguageIssue> issues = RefLanguage::Problems(*row);
        for (const RefLanguageIssue& issue : issues)
            eng::Log::Warning(Where(*row, issue.column) + ": " + issue.message +
                              "; the row is refused");
        if (issues.empty()) RefLanguage::cacheMap.Set(key, row);
    }
}

void LanguageMgr::FindOffered(const GlyphCheck& canDraw) {
    offered.clear();
    for (const Language& language : languageDic) {
        // English skips the text and glyph tests, which keeps the fallback in Init an offered
        // language whatever the table or fonts hold.
        if (language.first == kEnglish) {
            offered.push_back(language);
            continue;
        }
        const auto& columns = RefLanguage::Columns();
        const auto column = std::find_if(columns.begin(), columns.end(),
                                         [&](const auto& c) { return c.code == language.first; });
        if (column == columns.end()) continue;
        bool hasText = false;
        bool drawable = true;
        for (const auto& [key, row] : RefLanguage::cacheMap) {
            const std::string& cell = (*row).*column->cell;
            // An untranslated cell counts neither as text nor against the language; a column of
            // nothing but empty cells leaves hasText false.
            if (cell.empty()) continue;
            hasText = true;
            if (!canDraw) continue;
            for (const char32_t c : eng::Font::DecodeUtf8(cell)) {
                // Control characters such as line breaks are not drawn, so they need no glyph.
                if (c < 0x20 || canDraw(c)) continue;
                eng::Log::Warning(Where(*row, column->name) + ": " + Hex(c) +
                                  " has no glyph in the interface fonts; " + language.second +
                                  " is not offered");
                // The first missing character settles the language. This break leaves only the
                // character loop; the test after it ends the walk over the rows, which keeps it to
                // one warning per language.
                drawable = false;
                break;
            }
            if (!drawable) break;
        }
        if (hasText && drawable) offered.push_back(language);
    }
}

// The new value is set and stored before the message goes out, so a listener that asks for CurLang
// while refreshing its text already gets the new language. The code is not checked here.
void LanguageMgr::SwitchLanguage(std::int32_t language) {
    curLang = language;
    eng::Store::Main().SetInt(kCurLanguageKey, language);
    Send::SendMsg(SendType::LangChange);
}

// Before Init languageDic is empty, so no code counts as supported.
bool LanguageMgr::IsSupported(std::int32_t language) const {
    return std::any_of(languageDic.begin(), languageDic.end(),
                       [language](const auto& entry) { return entry.first == language; });
}

bool LanguageMgr::IsOffered(std::int32_t language) const {
    return std::any_of(offered.begin(), offered.end(),
                       [language](const auto& entry) { return entry.first == language; });
}

// The view points into languageDic's strings, so it must not be kept across another Init, which
// replaces them.
std::string_view LanguageMgr::DisplayName(std::int32_t language) const {
    for (const auto& [code, name] : languageDic) {
        if (code == language) return name;
    }
    return {};
}
