// The player's system language as a platform language code, read from the POSIX locale
// environment (LC_ALL, then LC_MESSAGES, then LANG). Pure string work; no locale is installed.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Platform language codes. The values are fixed: stored settings and the game's language table
// hold them as integers.
enum class LanguageCode : int {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,  // Chinese with neither script nor region given
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};

class SystemLanguage {
public:
    using EnvironmentReader = std::function<std::optional<std::string>(const char* name)>;

    // The language of the current process environment.
    static LanguageCode Current();
    // The same with another reader of environment variables (tests, a settings override).
    static LanguageCode FromEnvironment(const EnvironmentReader& read);
    // The locale that decides messages: the first non-empty of LC_ALL, LC_MESSAGES and LANG.
    static std::string LocaleFromEnvironment(const EnvironmentReader& read);

    // Maps a locale name such as "de_DE.UTF-8", "pt-BR", "zh_TW", "zh_Hans_SG" or "sr@latin" to
    // its code. Chinese goes by script, then region; "C", "POSIX", empty and unknown languages
    // give Unknown.
    static LanguageCode FromLocale(std::string_view locale);
};

}  // namespace eng
