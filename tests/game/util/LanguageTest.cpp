// Language choice (stored, else system when the table has its texts, generic Chinese as
// simplified, others as English), the languages offered (texts in the table, glyphs in the
// fonts), the language table's load with its refused rows, the settings' stored booleans, and the
// text look-up with its key fallback, line breaks, columns and format arguments.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "game/core/Send.h"
#include "game/tables/RefTextSource.h"
#include "game/util/LanguageMgr.h"
#include "game/util/RefLanguage.h"
#include "game/util/SettingsMgr.h"

namespace {

// A fresh memory store as the main store; the old one comes back afterwards.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override { previous_ = eng::Store::SetMain(eng::Store::OpenMemory()); }
    void TearDown() override {
        RefLanguage::cacheMap.Clear();
        eng::Store::SetMain(std::move(previous_));
    }
    eng::Store& store() { return eng::Store::Main(); }

    // A row with every column present (empty unless given), as a table file would have it.
    static void AddRow(CellMap given, int line = 3) {
        CellMap cells;
        for (const char* column : {"Key", "CN", "DE", "ES", "FR", "ID", "IT", "JA", "KO", "PT",
                                   "RU", "TH", "TR", "VI", "ZH_TW"}) {
            cells[column] = "";
        }
        for (auto& [column, text] : given) cells[column] = text;
        eng::LogCapture log;
        auto row = std::make_shared<RefLanguage>();
        row->LoadByLine(cells, line);
        RefBase::ClearData();
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
        RefLanguage::cacheMap.Set(row->Key, row);
    }

private:
    std::unique_ptr<eng::Store> previous_;
};

int langChanges = 0;
void CountLangChange(const SendArgs&) {
    ++langChanges;
}

using LanguageMgrTest = StoreFixture;

TEST_F(LanguageMgrTest, PicksStoredElseSystemLanguage) {
    AddRow({{"Key", "Play"}, {"CN", "开始"}, {"DE", "Spielen"}, {"ZH_TW", "開始"}});
    struct Case {
        const char* what;
        int stored;  // -1: nothing stored
        int system;
        int expected;
    };
    const Case cases[] = {
        {"generic Chinese", -1, 6, 40},
        {"Polish", -1, 27, 10},
        {"German", -1, 15, 15},
        {"traditional Chinese", -1, 41, 41},
        {"unknown locale", -1, 42, 10},
        {"Japanese without texts in the table", -1, 22, 10},
        {"stored beats system", 30, 15, 30},
        {"stored English beats Chinese", 10, 6, 10},
        {"stored code kept even without texts", 27, 15, 27},
    };
    for (const Case& c : cases) {
        store().DeleteKey("CurLanguage");
        if (c.stored >= 0) store().SetInt("CurLanguage", c.stored);
        LanguageMgr mgr;
        mgr.Init(c.system);
        EXPECT_EQ(mgr.CurLang(), c.expected) << c.what;
        EXPECT_EQ(store().GetInt("CurLanguage", -1), c.expected) << c.what;
        EXPECT_EQ(mgr.languageDic.size(), 15u);
    }
}

TEST_F(LanguageMgrTest, SwitchStoresAndAnnounces) {
    langChanges = 0;
    const BroadcastCallBack listener(&CountLangChange);
    Send::RegisterMsg(SendType::LangChange, listener);
    LanguageMgr mgr;
    mgr.Init(10);
    EXPECT_EQ(langChanges, 1);
    mgr.SetCurLang(22);
    EXPECT_EQ(langChanges, 2);
    EXPECT_EQ(store().GetInt("CurLanguage", -1), 22);
    EXPECT_EQ(mgr.DisplayName(22), "日本語");
    EXPECT_EQ(mgr.DisplayName(27), "");
    Send::UnregisterMsg(SendType::LangChange, listener);
}

TEST_F(LanguageMgrTest, OffersTheLanguagesWithTextsThatTheFontsCanDraw) {
    AddRow({{"Key", "Play"}, {"DE", "Spielen"}, {"RU", "Играть"}, {"JA", "遊ぶ"}}, 3);
    AddRow({{"Key", "Stop"}, {"DE", "Halt"}, {"TH", "หยุด"}}, 4);
    // Fonts without Japanese and Thai glyphs.
    const auto latinAndCyrillic = [](char32_t c) { return c < 0x0500; };
    eng::LogCapture log;
    LanguageMgr mgr;
    mgr.Init(22, latinAndCyrillic);
    std::vector<std::int32_t> offered;
    for (const auto& [code, name] : mgr.OfferedLanguages()) offered.push_back(code);
    EXPECT_EQ(offered, (std::vector<std::int32_t>{10, 15, 30}));
    EXPECT_EQ(mgr.CurLang(), 10) << "the system's Japanese cannot be drawn";
    EXPECT_TRUE(log.Contains("language line 3 (row Play) column JA: U+904A has no glyph"));
    EXPECT_TRUE(log.Contains("language line 4 (row Stop) column TH: U+0E2B has no glyph"));

    // Without a glyph check every language with a text is offered.
    mgr.Init(22);
    EXPECT_EQ(mgr.OfferedLanguages().size(), 5u);
    EXPECT_TRUE(mgr.IsOffered(36));
    EXPECT_FALSE(mgr.IsOffered(40)) << "no simplified Chinese text in the table";
}

// The table as the game reads it from "refdata/language": good rows load, rows whose texts could
// not be shown as written are refused with their line and column, and each refused key shows as
// itself.
TEST_F(LanguageMgrTest, LoadTableRefusesRowsThatCannotBeShownAndNamesTheirPlace) {
    const std::string header = "Key\tCN\tDE\tES\tFR\tID\tIT\tJA\tKO\tPT\tRU\tTH\tTR\tVI\tZH_TW";
    const std::string table = "texts\n" + header + "\n" +
                              "Play\t开始\tSpielen\n"                   // line 3
                              "Level {0}\t第{0}关\tStufe\n"             // line 4: DE lost {0}
                              "Gold {0}\t金币 {1}\tGold {0}\n"          // line 5: CN has {1}
                              "Broken\t\xff\xfe\tKaputt\n"              // line 6: not UTF-8
                              "no tab on this line\n"                   // line 7: not a row
                              "Two\\nlines\t两\\n行\tZwei\\nZeilen\n";  // line 8
    RefTextSource::Set([&](std::string_view path) -> std::optional<std::string> {
        if (path == "refdata/language") return table;
        return std::nullopt;
    });
    eng::LogCapture log;
    LanguageMgr::LoadTable();
    RefTextSource::Reset();
    EXPECT_TRUE(
        log.Contains("language line 4 (row Level {0}) column DE: placeholders none, the key has "
                     "{0}; the row is refused"));
    EXPECT_TRUE(
        log.Contains("language line 5 (row Gold {0}) column CN: placeholders {1}, the key has {0}; "
                     "the row is refused"));
    EXPECT_TRUE(log.Contains("language line 6 (row Broken) column CN: the text is not UTF-8"));
    EXPECT_TRUE(log.Contains("这是一个空行,表:language , 行:7"));
    EXPECT_EQ(RefLanguage::cacheMap.Count(), 2u);

    LanguageMgr::Instance().SwitchLanguage(15);
    struct Case {
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"Play", "Spielen"},
        {"Level {0}", "Level {0}"},  // refused: the key in every language
        {"Broken", "Broken"},
        {"Two\\nlines", "Zwei\nZeilen"},
        {"Not in the table", "Not in the table"},
        {"Not\\nin the table", "Not\nin the table"},  // a missing key still breaks its line
    };
    for (const Case& c : cases) EXPECT_EQ(RefLanguage::GetValue(c.key), c.expected) << c.key;
    LanguageMgr::Instance().SwitchLanguage(10);
    EXPECT_EQ(RefLanguage::GetValue("Two\\nlines"), "Two\nlines");
}

using SettingsMgrTest = StoreFixture;

TEST_F(SettingsMgrTest, SwitchesDefaultOnAndPersistAsIntegers) {
    SettingsMgr settings;
    EXPECT_TRUE(settings.OpenMusic());
    EXPECT_TRUE(settings.OpenVirate());
    settings.SetOpenMusic(false);
    EXPECT_FALSE(settings.OpenMusic());
    EXPECT_EQ(store().GetInt("OpenMusic", -1), 0);
    EXPECT_TRUE(settings.OpenVirate());
    store().SetInt("OpenVirate", 7);  // anything but 1 reads as off
    EXPECT_FALSE(settings.OpenVirate());
}

class RefLanguageTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        AddRow({{"Key", "Play"}, {"CN", "开始"}, {"DE", "Spielen"}, {"FR", ""}});
        AddRow({{"Key", "Level {0} of {1}"}, {"DE", "Level {0} von {1}"}});
        AddRow({{"Key", "Two lines"}, {"DE", "Zeile eins\\nZeile zwei\\n"}, {"CN", "a\\\\nb"}});
    }
    static void Use(int language) { LanguageMgr::Instance().SwitchLanguage(language); }
};

TEST_F(RefLanguageTest, LooksUpTheCurrentColumnWithTheKeyAsFallback) {
    struct Case {
        int language;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {15, "Play", "Spielen"},
        {40, "Play", "开始"},
        {6, "Play", "Play"},   // a code without a column reads Key
        {14, "Play", "Play"},  // empty cell: the key
        {10, "Play", "Play"},
        {15, "Missing key", "Missing key"},
        {15, "", ""},
        {15, "Two lines", "Zeile eins\nZeile zwei\n"},
        {40, "Two lines", "a\\\nb"},  // only backslash + n pairs become line feeds
    };
    for (const Case& c : cases) {
        Use(c.language);
        EXPECT_EQ(RefLanguage::GetValue(c.key), c.expected) << c.language << " " << c.key;
    }
}

TEST_F(RefLanguageTest, FormatsArgumentsIntoTheText) {
    Use(15);
    EXPECT_EQ(RefLanguage::GetValueParam("Level {0} of {1}", RefLanguage::Args(3, 40)),
              "Level 3 von 40");
    EXPECT_EQ(RefLanguage::GetValueParam("Level {0} of {1}", {}), "Level {0} von {1}");
    EXPECT_EQ(RefLanguage::GetValueParam("x {1} {0} {2} {a} {", RefLanguage::Args("p", 1.5)),
              "x 1.5 p {2} {a} {");
}

}  // namespace
