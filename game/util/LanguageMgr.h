// The language texts are shown in: stored ("CurLanguage"), else the system's if offered, else
// English (eng::LanguageCode values); setting it stores it and sends LangChange. Also loads the
// language table and knows which languages the player can pick: those the table has texts for
// and the game's fonts can draw.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/Singleton.h"

class LanguageMgr : public Singleton<LanguageMgr> {
public:
    LanguageMgr() = default;

    static constexpr std::string_view kCurLanguageKey = "CurLanguage";
    static constexpr std::int32_t kEnglish = 10;
    static constexpr std::int32_t kChinese = 6;  // generic Chinese from the platform
    static constexpr std::int32_t kChineseSimplified = 40;

    using Language = std::pair<std::int32_t, std::string>;
    // Whether the game's fonts draw a character.
    using GlyphCheck = std::function<bool(char32_t)>;

    // The supported languages and their display names, in menu order; filled by Init.
    std::vector<Language> languageDic;

    // At start, after the other tables: loads the language table (LoadTable), takes the interface
    // fonts' glyphs as the check of what can be drawn, then Init(system language).
    void Init();
    // Fills languageDic and the offered languages (from the table as it is now loaded, and
    // `canDraw`, which without a function lets every character through), picks the language
    // (stored, else `systemLanguage` when offered, else English) and sets it through
    // SwitchLanguage.
    void Init(std::int32_t systemLanguage, GlyphCheck canDraw = {});

    // Loads "refdata/language" into RefLanguage's cache. A row RefLanguage::Problems finds fault
    // with is logged ("language line 7 (row Start) column DE: ...; the row is refused") and left
    // out, so its key shows in every language.
    static void LoadTable();

    std::int32_t CurLang() const { return curLang; }
    void SetCurLang(std::int32_t language) { SwitchLanguage(language); }
    // Makes `language` current, stores it under "CurLanguage" and sends LangChange (always, even
    // for the current language).
    void SwitchLanguage(std::int32_t language);

    bool IsSupported(std::int32_t language) const;
    // The display name, or "" for an unsupported code.
    std::string_view DisplayName(std::int32_t language) const;

    // The languages the settings offer, in menu order: English, and each supported language whose
    // column of the language table holds a text and whose every text the fonts can draw. A
    // language left out for a character is logged once by Init, naming the row and the character.
    const std::vector<Language>& OfferedLanguages() const { return offered; }
    bool IsOffered(std::int32_t language) const;

    // The languages the game has texts for, with their display names.
    static std::vector<Language> SupportedLanguages();

    // The interface faces whose glyphs decide what can be offered.
    static constexpr std::string_view kInterfaceFonts[] = {"Font/Quicksand-Bold",
                                                           "Font/Quicksand-Medium"};

private:
    void FindOffered(const GlyphCheck& canDraw);

    std::int32_t curLang = kEnglish;
    std::vector<Language> offered;
};
