// The tables the game ships: they load without a message and hold what the code that reads them
// needs (contiguous keys, templates for every level, the tutorial board, valid level rows).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "game/tables/D2TableMgr.h"
#include "game/tables/RefDataMgr.h"
#include "game/tables/RefHeroNameConfig.h"
#include "game/tables/RefItemPrefabConfig.h"
#include "game/tables/RefLevelConfig.h"
#include "game/tables/RefLevelPrefabConfig.h"
#include "game/tables/RefPropConfig.h"
#include "game/tables/RefShop.h"
#include "game/tables/RefSkinConfig.h"
#include "game/tables/RefSpriteConfig.h"
#include "game/tables/RefText.h"
#include "game/tables/RefTextSource.h"

namespace {

// The source tree's assets: $TBX_SOURCE/assets under CTest, else found from this file's path.
std::filesystem::path SourceAssets() {
    // A variable that is set but empty counts as unset, otherwise the path would become a bare
    // "assets" under the working directory.
    if (const char* source = std::getenv("TBX_SOURCE"); source != nullptr && *source != '\0') {
        return std::filesystem::path(source) / "assets";
    }
    // The first parent_path drops the file name and the next three drop tables, game and tests,
    // which leaves the source root. Moving this file to another depth changes the number of steps
    // needed.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
           "assets";
}

// The tables are loaded once for the whole suite and live in the static cache maps, so the tests
// share the same rows and should only read them.
class ShippedTables : public ::testing::Test {
protected:
    // The order matters: old rows are cleared first, the folder source is set before InitBasic
    // asks for text, and the log capture exists before loading starts so that it sees the
    // messages. The source can be reset right after, since the tests read the loaded rows and not
    // the text.
    static void SetUpTestSuite() {
        RefDataMgr::ClearAll();
        const std::filesystem::path root = SourceAssets();
        // The folder path is captured by value, so the callback owns its copy.
        RefTextSource::Set(
            [root](std::string_view path) { return RefTextSource::LoadFromFolder(root, path); });
        eng::LogCapture log;
        RefDataMgr::Instance().InitBasic();
        RefTextSource::Reset();
        // Info records are allowed; a record of any other level is kept for the first test to
        // report.
        for (const auto& record : log.Records()) {
            if (record.level != eng::LogLevel::Info) problems_ += record.message + "\n";
        }
    }
    // Clearing here keeps the shipped rows out of later suites in the same program.
    static void TearDownTestSuite() { RefDataMgr::ClearAll(); }

    static inline std::string problems_;
};

// Comparing the collected text with "" makes a failure print the messages themselves, next to the
// folder they came from.
TEST_F(ShippedTables, LoadWithoutAMessage) {
    EXPECT_EQ(problems_, "") << "read from " << SourceAssets();
    EXPECT_FALSE(RefShop::cacheMap.Empty());
    EXPECT_FALSE(RefHeroNameConfig::cacheMap.Empty());
}

TEST_F(ShippedTables, LevelsAreNumberedWithoutGapsAndPastTheReplayedOnes) {
    const auto& levels = RefLevelConfig::cacheMap;
    ASSERT_GT(levels.Count(), 6u)
        << "levels past 6 are replayed; the table needs more rows than that";
    // Key and Level must both equal the position plus one. If level 4 were missing, index 3 would
    // hold 5 where 4 is expected.
    for (std::size_t i = 0; i < levels.Count(); ++i) {
        EXPECT_EQ(levels.At(i).first, static_cast<int>(i) + 1);
        EXPECT_EQ(levels.At(i).second->Level, static_cast<int>(i) + 1);
    }
}

TEST_F(ShippedTables, FirstLevelFitsTheTutorialBoard) {
    const auto first = RefLevelConfig::cacheMap.Find(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->BoxCount, 3);
    EXPECT_EQ(first->LevelType, LevelType::Normal);
    EXPECT_EQ(first->ItemCount, 6);
    // The product is zero as soon as one factor is, so the other may hold any value.
    EXPECT_EQ(first->OneBoxCounnt * first->OneBoxHirerarchy, 0);
    EXPECT_EQ(first->UnlockBoxCount, 0);
}

TEST_F(ShippedTables, EveryLevelRowCanBeGeneratedAndBuilt) {
    for (const auto& [level, row] : RefLevelConfig::cacheMap) {
        SCOPED_TRACE("level " + std::to_string(level));
        // Zero and negative multiples of three also leave no remainder, hence the separate check
        // that the count is positive.
        EXPECT_EQ(row->ItemCount % 3, 0);
        EXPECT_GT(row->ItemCount, 0);
        // The product alone would let two negative factors through, so each is also checked
        // against zero below.
        EXPECT_LE(row->OneBoxCounnt * row->OneBoxHirerarchy, row->ItemCount);
        EXPECT_GE(row->OneBoxCounnt, 0);
        EXPECT_GE(row->OneBoxHirerarchy, 0);
        EXPECT_GT(row->LevelTime, 0);
        if (row->LevelType == LevelType::Normal) {
            EXPECT_GE(row->BoxCount, 2);
            EXPECT_GE(row->UnlockBoxCount, 0);
            // Strictly less: at least one of the row's boxes is not counted in UnlockBoxCount.
            EXPECT_LT(row->UnlockBoxCount, row->BoxCount);
        } else {
            // The else branch takes whatever is not Normal, so this stops on a level type that
            // these rules do not cover.
            ASSERT_EQ(row->LevelType, LevelType::Down);
            EXPECT_EQ(row->OneBoxCounnt, 0);
            EXPECT_EQ(row->UnlockBoxCount, 0);
        }
        // BoxID is the key into the level prefab table. The assert guards the reads through the
        // pointer below, and a failure ends the test at this level.
        const auto scene = RefLevelPrefabConfig::cacheMap.Find(row->BoxID);
        ASSERT_NE(scene, nullptr) << "BoxID " << row->BoxID << " has no levelprefabconfig row";
        // The floor view places 6 floors too, but no cabinet that tall frames its slots large
        // enough for a finger.
        const std::set<int> floors{2, 4, 5};
        EXPECT_TRUE(floors.contains(scene->FloorNum)) << "template " << scene->ID;
        EXPECT_FALSE(scene->PrefabPath.empty());
        EXPECT_FALSE(scene->Name.empty());
    }
}

TEST_F(ShippedTables, ItemKindsAreOneToKPlusTheChangedItem) {
    const auto& items = RefItemPrefabConfig::cacheMap;
    // With at least two rows, Count() - 1 below cannot wrap round, and there is a normal kind
    // before the last one.
    ASSERT_GE(items.Count(), 2u);
    std::set<std::string> names;
    // The loop leaves out the last row, whose key must be 100. Five rows, for example, must have
    // the keys 1, 2, 3, 4 and 100.
    for (std::size_t i = 0; i + 1 < items.Count(); ++i) {
        EXPECT_EQ(items.At(i).first, static_cast<int>(i) + 1);
    }
    EXPECT_EQ(items.At(items.Count() - 1).first, 100);
    for (const auto& [kind, row] : items) {
        EXPECT_EQ(row->PrefabPath, "Item") << kind;
        // insert reports false for a name already in the set, which exposes two kinds that share
        // one template.
        EXPECT_TRUE(names.insert(row->Name).second) << "item template used twice: " << row->Name;
    }
}

TEST_F(ShippedTables, ThemesAreOneToTWithTheFirstFree) {
    const auto& themes = RefSkinConfig::cacheMap;
    ASSERT_GE(themes.Count(), 1u);
    for (std::size_t i = 0; i < themes.Count(); ++i) {
        const auto& row = themes.At(i).second;
        EXPECT_EQ(themes.At(i).first, static_cast<int>(i) + 1);
        EXPECT_FALSE(row->drawer.empty() || row->floor.empty() || row->wall.empty()) << row->ID;
        EXPECT_FALSE(row->MainImg.empty() || row->MinImg.empty()) << row->ID;
        // The first theme is exempt; each later one needs a positive ADTimes or a positive Cost,
        // and either is enough.
        if (i > 0) {
            EXPECT_TRUE(row->ADTimes > 0 || row->Cost > 0)
                << "theme " << row->ID << " unlocks for nothing";
        }
    }
    EXPECT_EQ(themes.At(0).second->ADTimes, 0);
}

TEST_F(ShippedTables, RankingFindsItsHeadsAndNames) {
    for (int head = 1; head <= 9; ++head) {
        EXPECT_TRUE(
            RefSpriteConfig::cacheMap.Contains(std::string("Player_Head_") + std::to_string(head)))
            << head;
    }
    // The map key and the row's own Name must agree, so a lookup by name returns the row that
    // carries it.
    for (const auto& [name, row] : RefHeroNameConfig::cacheMap) {
        EXPECT_FALSE(RefText::IsBlank(name));
        EXPECT_EQ(row->Name, name);
    }
}

TEST_F(ShippedTables, EveryPropHasItsIcon) {
    const std::pair<PropState, std::string> icons[] = {{PropState::Clear, "icon_hammer"},
                                                       {PropState::Change, "icon_wand"},
                                                       {PropState::Freezing, "icon_snow"},
                                                       {PropState::SortAll, "icon_refresh"}};
    // Four rows in total, together with the four distinct props found below, leave no room for a
    // row of another prop.
    EXPECT_EQ(RefPropConfig::cacheMap.Count(), 4u);
    for (const auto& [prop, icon] : icons) {
        const auto row = RefPropConfig::cacheMap.Find(prop);
        ASSERT_NE(row, nullptr) << RefEnum<PropState>::Name(prop);
        EXPECT_EQ(row->Icon, icon);
        EXPECT_FALSE(row->Desc.empty());
    }
}

// This is a plain test without the fixture: it reads the files itself and compares two parses of
// each, so it does not depend on the loaded cache maps.
TEST(ShippedTableText, ReadsTheSameWithCrlfLineEnds) {
    // Tables edited on another system come back with CRLF; every shipped one must parse the same.
    ASSERT_EQ(RefDataMgr::TableNames().size(), 8u);
    for (const std::string& table : RefDataMgr::TableNames()) {
        SCOPED_TRACE(table);
        const auto lf = RefTextSource::LoadFromFolder(SourceAssets(), "refdata/" + table);
        ASSERT_TRUE(lf.has_value());
        // A CR already in the file would turn into "\r\r\n" in the copy made below, which would no
        // longer be a plain CRLF text.
        EXPECT_EQ(lf->find('\r'), std::string::npos) << "shipped with CR characters";
        std::string crlf;
        for (const char c : *lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        const ParsedTable a = D2TableMgr::LoadTableByText(table, *lf, 2, 3);
        const ParsedTable b = D2TableMgr::LoadTableByText(table, crlf, 2, 3);
        // Equal counts are asserted first because the loop indexes both tables with the bound of
        // the first.
        ASSERT_EQ(a.Count(), b.Count());
        for (std::size_t i = 0; i < a.Count(); ++i) EXPECT_EQ(a.Rows()[i].cells, b.Rows()[i].cells);
    }
}

}  // namespace
