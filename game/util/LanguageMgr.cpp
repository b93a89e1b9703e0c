// Language choice at start-up and on request. The store is eng::Store::Main(), so the stored
// integer uses the same encoding as every other integer setting.
#include "game/util/LanguageMgr.h"

#include <algorithm>

#include "engine/platform/SystemLanguage.h"
#include "engine/store/Store.h"
#include "game/core/Send.h"

std::vector<std::pair<std::int32_t, std::string>> LanguageMgr::SupportedLanguages() {
    return {
        {10, "English"}, {40, "简体中文"}, {41, "繁體中文"},         {15, "Deutsch"},
        {34, "Español"}, {14, "français"}, {20, "Bahasa Indonesia"}, {21, "Italiano"},
        {22, "日本語"},  {23, "한국인"},   {28, "português"},        {30, "русский"},
        {36, "ไทย"},     {37, "Türk"},     {39, "Tiếng Việt"},
    };
}

void LanguageMgr::Init() {
    Init(static_cast<std::int32_t>(eng::SystemLanguage::Current()));
}

void LanguageMgr::Init(std::int32_t systemLanguage) {
    languageDic = SupportedLanguages();
    std::int32_t language = kEnglish;
    eng::Store& store = eng::Store::Main();
    if (store.HasKey(kCurLanguageKey)) {
        language = store.GetInt(kCurLanguageKey, kEnglish);
    } else {
        language = systemLanguage == kChinese ? kChineseSimplified : systemLanguage;
        if (!IsSupported(language)) language = kEnglish;
    }
    SwitchLanguage(language);
}

void LanguageMgr::SwitchLanguage(std::int32_t language) {
    curLang = language;
    eng::Store::Main().SetInt(kCurLanguageKey, language);
    Send::SendMsg(SendType::LangChange);
}

bool LanguageMgr::IsSupported(std::int32_t language) const {
    return std::any_of(languageDic.begin(), languageDic.end(),
                       [language](const auto& entry) { return entry.first == language; });
}

std::string_view LanguageMgr::DisplayName(std::int32_t language) const {
    for (const auto& [code, name] : languageDic) {
        if (code == language) return name;
    }
    return {};
}
