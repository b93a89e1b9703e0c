// Locale strings to platform language codes, and which environment variable decides.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "engine/platform/SystemLanguage.h"

namespace {

using eng::LanguageCode;
using eng::SystemLanguage;

// One row of the locale table: the raw string handed to FromLocale and the code it must give.
struct LocaleCase {
    const char* locale;
    LanguageCode expected;
};

class SystemLanguageLocale : public ::testing::TestWithParam<LocaleCase> {};

// Runs once for each table row. The locale is streamed into the failure message because the
// generated test name carries only the row's index.
TEST_P(SystemLanguageLocale, MapsToItsCode) {
    EXPECT_EQ(SystemLanguage::FromLocale(GetParam().locale), GetParam().expected)
        << "locale \"" << GetParam().locale << "\"";
}

// The rows vary one part of the string at a time. Codeset and modifier have no say
// ("de_DE.UTF-8@euro" is German), '-' separates as well as '_' ("es-419"), letter case is ignored
// ("DE_de"), and "in" gives the same code as "id". For Chinese, "zh_HK" is Traditional by region,
// but "zh_Hans_HK" is Simplified because the script outranks the region. Rows are named by index
// since gtest names can't hold '.', '-' or '@'; inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Table, SystemLanguageLocale,
    ::testing::Values(
        LocaleCase{"en_US.UTF-8", LanguageCode::English}, LocaleCase{"en", LanguageCode::English},
        LocaleCase{"de_DE.UTF-8@euro", LanguageCode::German},
        LocaleCase{"fr_CA", LanguageCode::French}, LocaleCase{"es-419", LanguageCode::Spanish},
        LocaleCase{"pt_BR.utf8", LanguageCode::Portuguese},
        LocaleCase{"ru_RU.KOI8-R", LanguageCode::Russian},
        LocaleCase{"ja_JP.eucJP", LanguageCode::Japanese},
        LocaleCase{"ko_KR", LanguageCode::Korean}, LocaleCase{"th_TH", LanguageCode::Thai},
        LocaleCase{"tr_TR", LanguageCode::Turkish}, LocaleCase{"vi_VN", LanguageCode::Vietnamese},
        LocaleCase{"it_IT", LanguageCode::Italian}, LocaleCase{"id_ID", LanguageCode::Indonesian},
        LocaleCase{"in_ID", LanguageCode::Indonesian}, LocaleCase{"nb_NO", LanguageCode::Norwegian},
        LocaleCase{"sr_RS@latin", LanguageCode::SerboCroatian},
        LocaleCase{"he_IL", LanguageCode::Hebrew}, LocaleCase{"pl_PL", LanguageCode::Polish},
        LocaleCase{"DE_de", LanguageCode::German},
        // Chinese: script first, then region; neither gives the generic code.
        LocaleCase{"zh", LanguageCode::Chinese}, LocaleCase{"zh.UTF-8", LanguageCode::Chinese},
        LocaleCase{"zh_CN.UTF-8", LanguageCode::ChineseSimplified},
        LocaleCase{"zh_SG", LanguageCode::ChineseSimplified},
        LocaleCase{"zh_TW.Big5", LanguageCode::ChineseTraditional},
        LocaleCase{"zh_HK", LanguageCode::ChineseTraditional},
        LocaleCase{"zh-Hant", LanguageCode::ChineseTraditional},
        LocaleCase{"zh_Hans_HK", LanguageCode::ChineseSimplified},
        LocaleCase{"zh-Hant-CN", LanguageCode::ChineseTraditional},
        // Languages without a code of their own, and no language at all.
        LocaleCase{"hi_IN", LanguageCode::Unknown}, LocaleCase{"sw_KE", LanguageCode::Unknown},
        LocaleCase{"C", LanguageCode::Unknown}, LocaleCase{"C.UTF-8", LanguageCode::Unknown},
        LocaleCase{"POSIX", LanguageCode::Unknown}, LocaleCase{"", LanguageCode::Unknown},
        LocaleCase{"_@.", LanguageCode::Unknown}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Pins the integers themselves, so reordering the enumerators or inserting one among them shows up
// here even where code using the names still compiles.
TEST(SystemLanguage, CodesMatchThePlatformNumbering) {
    EXPECT_EQ(static_cast<int>(LanguageCode::Chinese), 6);
    EXPECT_EQ(static_cast<int>(LanguageCode::English), 10);
    EXPECT_EQ(static_cast<int>(LanguageCode::Polish), 27);
    EXPECT_EQ(static_cast<int>(LanguageCode::ChineseSimplified), 40);
    EXPECT_EQ(static_cast<int>(LanguageCode::ChineseTraditional), 41);
}

// A whole environment as a map. A missing key means the variable is unset, which differs from a
// key with an empty value.
struct EnvCase {
    std::map<std::string, std::string> vars;
    LanguageCode expected;
};

// Row two has LC_ALL present but empty, so the search moves on to LC_MESSAGES and gives German.
// Row four shows that LC_CTYPE is not consulted: Korean is ignored and LANG decides. With no
// variables at all the answer is Unknown.
TEST(SystemLanguage, FirstNonEmptyOfLcAllLcMessagesLangDecides) {
    const EnvCase cases[] = {
        {{{"LC_ALL", "fr_FR"}, {"LC_MESSAGES", "de_DE"}, {"LANG", "ja_JP"}}, LanguageCode::French},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "de_DE"}, {"LANG", "ja_JP"}}, LanguageCode::German},
        {{{"LANG", "zh_TW.UTF-8"}}, LanguageCode::ChineseTraditional},
        {{{"LC_CTYPE", "ko_KR"}, {"LANG", "ru_RU"}}, LanguageCode::Russian},
        {{}, LanguageCode::Unknown},
    };
    for (const EnvCase& c : cases) {
        // Stands in for getenv, so these cases leave the process environment alone. Unset comes
        // back as nullopt and set-but-empty as an empty string, and the lookup has to pass over
        // both.
        auto read = [&c](const char* name) -> std::optional<std::string> {
            auto it = c.vars.find(name);
            if (it == c.vars.end()) return std::nullopt;
            return it->second;
        };
        EXPECT_EQ(SystemLanguage::FromEnvironment(read), c.expected);
    }
}

// Changes real process variables, so it must put them back before it ends.
TEST(SystemLanguage, CurrentReadsTheProcessEnvironment) {
    const char* saved[3] = {std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")};
    // The values are copied before the first setenv or unsetenv, since those calls may invalidate
    // the pointers getenv returned. After this, saved is used only to tell whether a variable
    // existed.
    const std::string keep[3] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "",
                                 saved[2] ? saved[2] : ""};
    ::unsetenv("LC_ALL");
    ::setenv("LC_MESSAGES", "it_IT.UTF-8", 1);
    ::setenv("LANG", "en_US.UTF-8", 1);
    // EXPECT rather than ASSERT matters here: a failing ASSERT would return before the restore
    // below and leave the altered variables to later tests.
    EXPECT_EQ(SystemLanguage::Current(), LanguageCode::Italian);
    const char* names[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (int i = 0; i < 3; ++i) {
        // keep holds "" both for an unset variable and for an empty one, so the saved pointer
        // decides whether to set the old value or remove the name.
        if (saved[i]) {
            ::setenv(names[i], keep[i].c_str(), 1);
        } else {
            ::unsetenv(names[i]);
        }
    }
}

}  // namespace
