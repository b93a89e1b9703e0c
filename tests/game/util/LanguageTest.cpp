// Language choice (stored, else system, generic Chinese as simplified, unsupported as English),
// the settings' stored booleans, and the text look-up with its key fallback, line breaks,
// columns and format arguments.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "game/core/Send.h"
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

private:
    std::unique_ptr<eng::Store> previous_;
};

int langChanges = 0;
void CountLangChange(const SendArgs&) {
    ++langChanges;
}

using LanguageMgrTest = StoreFixture;

TEST_F(LanguageMgrTest, PicksStoredElseSystemLanguage) {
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
    // Every column present (empty unless given), as a table file would have them.
    static void AddRow(CellMap given) {
        CellMap cells;
        for (const char* column : {"Key", "CN", "DE", "ES", "FR", "ID", "IT", "JA", "KO", "PT",
                                   "RU", "TH", "TR", "VI", "ZH_TW"}) {
            cells[column] = "";
        }
        for (auto& [column, text] : given) cells[column] = text;
        eng::LogCapture log;
        auto row = std::make_shared<RefLanguage>();
        row->LoadByLine(cells, 1);
        RefBase::ClearData();
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
        RefLanguage::cacheMap.Set(row->Key, row);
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
