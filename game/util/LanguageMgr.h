// The language texts are shown in: stored ("CurLanguage"), else the system's if supported, else
// English (eng::LanguageCode values); setting it stores it and sends LangChange.
#pragma once

#include <cstdint>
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

    // The supported languages and their display names, in menu order; filled by Init.
    std::vector<std::pair<std::int32_t, std::string>> languageDic;

    // Fills languageDic, picks the language (stored, else the process's system language) and
    // sets it through SwitchLanguage.
    void Init();
    // The same with the system language given (tests, a settings override).
    void Init(std::int32_t systemLanguage);

    std::int32_t CurLang() const { return curLang; }
    void SetCurLang(std::int32_t language) { SwitchLanguage(language); }
    // Makes `language` current, stores it under "CurLanguage" and sends LangChange (always, even
    // for the current language).
    void SwitchLanguage(std::int32_t language);

    bool IsSupported(std::int32_t language) const;
    // The display name, or "" for an unsupported code.
    std::string_view DisplayName(std::int32_t language) const;

    // The languages the game has texts for, with their display names.
    static std::vector<std::pair<std::int32_t, std::string>> SupportedLanguages();

private:
    std::int32_t curLang = kEnglish;
};
