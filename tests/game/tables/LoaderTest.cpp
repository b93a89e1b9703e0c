// The loader: from text source to cache, failing rows, replaced keys, keyed look-ups and the
// start-up list.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "TestRows.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/tables/BaseRefDataMgr.h"
#include "game/tables/RefDataMgr.h"
#include "game/tables/RefHeroNameConfig.h"
#include "game/tables/RefItemPrefabConfig.h"
#include "game/tables/RefLevelConfig.h"
#include "game/tables/RefLevelPrefabConfig.h"
#include "game/tables/RefPropConfig.h"
#include "game/tables/RefShop.h"
#include "game/tables/RefSkinConfig.h"
#include "game/tables/RefSpriteConfig.h"

namespace {

// Runs table texts through the loader and checks the cached rows together with the exact log.
// MemoryTables supplies the texts by path, LoadGeneric parses one table into the static cacheMap
// of its row class, and InitBasic does this for the whole start-up list. Because the caches, the
// pending count and RefBase::lineValue are shared by all tests, the Loader fixture empties caches
// around each test and several tests check that the rest is reset. Lines puts the level before
// each message, so one comparison covers severity, text and order. The last test reads real files
// instead.
std::vector<std::string> Lines(const eng::LogCapture& log) {
    std::vector<std::string> lines;
    for (const auto& record : log.Records()) {
        lines.push_back(std::string(eng::ToString(record.level)) + " " + record.message);
    }
    return lines;
}

// The caches are static and outlive a test, so they are emptied both before and after it.
// Otherwise rows of an earlier test would change counts and make the missing-key look-ups succeed.
class Loader : public ::testing::Test {
protected:
    // RefBomb is not in this list; the one test that fills its cache clears it itself.
    void SetUp() override {
        RefProbe::cacheMap.Clear();
        RefWord::cacheMap.Clear();
        RefBasket::cacheMap.Clear();
        RefDataMgr::ClearAll();
    }
    void TearDown() override { SetUp(); }
};

TEST_F(Loader, MissingAssetLeavesTheCacheEmptyAndSaysSo) {
    MemoryTables tables({});
    eng::LogCapture log;
    BaseRefDataMgr::LoadGeneric(RefProbe::cacheMap);
    // The pending count has to return to 0 on failure too, and the end line is still logged, with
    // a count of 0.
    EXPECT_EQ(BaseRefDataMgr::pendings, 0);
    EXPECT_TRUE(RefProbe::cacheMap.Empty());
    EXPECT_EQ(Lines(log), (std::vector<std::string>{"info LoadTable:<probe> start ...",
                                                    "error Failed Load_RefData from refdata/probe",
                                                    "info LoadTable:<probe> end !!! cnt:0"}));
}

// A table without rows is valid: unlike a missing asset it logs no error between the start and end
// lines.
TEST_F(Loader, HeaderOnlyTableLoadsNoRow) {
    MemoryTables tables({{"refdata/probe", "desc\nID\tCount\n"}});
    eng::LogCapture log;
    BaseRefDataMgr::LoadGeneric(RefProbe::cacheMap);
    EXPECT_TRUE(RefProbe::cacheMap.Empty());
    EXPECT_EQ(Lines(log), (std::vector<std::string>{"info LoadTable:<probe> start ...",
                                                    "info LoadTable:<probe> end !!! cnt:0"}));
}

// The parser compares first cells as text, so "7" and "07" both get through, but as integer keys
// both are 7. The later row replaces the value while the key keeps its place: position 0 still
// holds 7, now with the text "third".
TEST_F(Loader, RowsKeepFileOrderAndAnEqualKeyReplacesInPlace) {
    MemoryTables tables({{"refdata/probe",
                          "desc\nID\tCount\tScale\tOn\tText\tKind\n"
                          "7\t1\t0.5\ttrue\tfirst\tApple\n"
                          "2\t2\t\t\tsecond\t\n"
                          "07\t3\t1e1\tFALSE\tthird\tbigpear\n"}});
    eng::LogCapture log;
    BaseRefDataMgr::LoadGeneric(RefProbe::cacheMap);
    // The second row leaves Scale, On and Kind empty; empty cells give defaults without an error.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
    ASSERT_EQ(RefProbe::cacheMap.Count(), 2u);
    EXPECT_EQ(RefProbe::cacheMap.At(0).first, 7);
    EXPECT_EQ(RefProbe::cacheMap.At(1).first, 2);
    const auto seven = RefProbe::cacheMap.Find(7);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->Text, "third");
    EXPECT_EQ(seven->Count, 3);
    EXPECT_FLOAT_EQ(seven->Scale, 10.0f);
    EXPECT_FALSE(seven->On);
    EXPECT_EQ(seven->Kind, Fruit::BigPear);
    EXPECT_EQ(seven->line, 5);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "LoadTable:<probe> end !!! cnt:2"));
    // The cells of the current row live in a static, which must be empty again once the load ends.
    EXPECT_FALSE(RefBase::lineValue.has_value());
}

// The table has no Kind column. Each row logs two errors for it, first the missing cell with its
// line (3, then 4) and then the enum default, and the row is still kept.
TEST_F(Loader, MissingColumnIsReportedOncePerRowAndDefaults) {
    MemoryTables tables(
        {{"refdata/probe",
          "desc\nID\tCount\tScale\tOn\tText\n1\t5\t1\ttrue\ta\n2\tx\t1\ttrue\tb\n"}});
    eng::LogCapture log;
    BaseRefDataMgr::LoadGeneric(RefProbe::cacheMap);
    ASSERT_EQ(RefProbe::cacheMap.Count(), 2u);
    EXPECT_EQ(RefProbe::cacheMap.Find(2)->Count, 0);  // "x" reads 0 without a message
    EXPECT_EQ(RefProbe::cacheMap.Find(1)->Kind, Fruit::None);
    // Nothing stands between the words where the bad value would be quoted, because there was no
    // cell to quote.
    const std::string enumError = "字段名Kind:填写错误 Fruit枚举不存在这个值, 将返回一个默认值";
    EXPECT_EQ(Lines(log),
              (std::vector<std::string>{
                  "info LoadTable:<probe> start ...",
                  "error 表\"RefProbe\"：第3行第Kind列数据填写错误: ", "error " + enumError,
                  "error 表\"RefProbe\"：第4行第Kind列数据填写错误: ", "error " + enumError,
                  "info LoadTable:<probe> end !!! cnt:2"}));
}

// Both "abc" and the empty key read as 0. Their first cells differ, so neither is dropped as a
// repeat, and the second row replaces the first, leaving one row with Count 2.
TEST_F(Loader, BadIntegerKeyBecomesZero) {
    MemoryTables tables({{"refdata/probe", "desc\nID\tCount\nabc\t1\n\t2\n"}});
    eng::LogCapture log;
    BaseRefDataMgr::LoadGeneric(RefProbe::cacheMap);
    ASSERT_EQ(RefProbe::cacheMap.Count(), 1u);
    EXPECT_EQ(RefProbe::cacheMap.At(0).first, 0);
    EXPECT_EQ(RefProbe::cacheMap.Find(0)->Count, 2);
}

TEST_F(Loader, UnknownEnumKeyFailsOnlyThatRow) {
    // The dropped duplicate shifts the counter: rows after it report one line less than the file.
    MemoryTables tables(
        {{"refdata/basket", "desc\nKind\tSize\nApple\t1\nApple\t9\nPlum\t2\nbigpear\t3\n1\t4\n"}});
    eng::LogCapture log;
    BaseRefDataMgr::LoadGeneric(RefBasket::cacheMap);
    ASSERT_EQ(RefBasket::cacheMap.Count(), 2u);
    EXPECT_EQ(RefBasket::cacheMap.At(0).first, Fruit::Apple);
    EXPECT_EQ(RefBasket::cacheMap.Find(Fruit::Apple)->Size, 4);  // "1" is Apple by value
    EXPECT_EQ(RefBasket::cacheMap.Find(Fruit::BigPear)->Size, 3);
    EXPECT_EQ(Lines(log), (std::vector<std::string>{
                              "info LoadTable:<basket> start ...",
                              "error " + D2TableMgr::RepeatedRowMessage("basket", "Apple", 4),
                              "error Exception: Requested value 'Plum' was not found in enum Fruit",
                              "error basket表第4行解析错误 字段填写错误或是枚举不存在或是存在空行",
                              "info LoadTable:<basket> end !!! cnt:2"}));
    // A row that fails must clear the shared cells as well, or later getters would read the cells
    // of the failed row.
    EXPECT_FALSE(RefBase::lineValue.has_value());
}

TEST_F(Loader, ARowWhoseReadingThrowsIsDroppedAndTheRestLoad) {
    MemoryTables tables({{"refdata/bomb", "desc\nID\tFuse\n1\tok\n2\tboom\n3\tok\n"}});
    eng::LogCapture log;
    BaseRefDataMgr::LoadGeneric(RefBomb::cacheMap);
    EXPECT_EQ(RefBomb::cacheMap.Count(), 2u);
    EXPECT_FALSE(RefBomb::cacheMap.Contains(2));
    EXPECT_TRUE(RefBomb::cacheMap.Contains(3));
    EXPECT_FALSE(RefBase::lineValue.has_value());
    EXPECT_EQ(Lines(log), (std::vector<std::string>{
                              "info LoadTable:<bomb> start ...", "error Exception: fuse lit",
                              "error bomb表第4行解析错误 字段填写错误或是枚举不存在或是存在空行",
                              "info LoadTable:<bomb> end !!! cnt:2"}));
    // The fixture does not empty this cache. The checks above are all EXPECTs, so this line is
    // reached even when one of them fails.
    RefBomb::cacheMap.Clear();
}

// A missing text key does not fall back to a default key, as a bad integer key does. Each row
// first logs the missing cell from reading its field, then the exception about the key, then the
// row failure, so two rows give six errors.
TEST_F(Loader, MissingTextKeyFailsTheRowAfterItsFieldsAreRead) {
    MemoryTables tables({{"refdata/word", "desc\nWeight\n1\n2\n"}});
    eng::LogCapture log;
    BaseRefDataMgr::LoadGeneric(RefWord::cacheMap);
    EXPECT_TRUE(RefWord::cacheMap.Empty());
    EXPECT_EQ(Lines(log), (std::vector<std::string>{
                              "info LoadTable:<word> start ...",
                              "error 表\"RefWord\"：第3行第Word列数据填写错误: ",
                              "error Exception: the key column Word is missing",
                              "error word表第3行解析错误 字段填写错误或是枚举不存在或是存在空行",
                              "error 表\"RefWord\"：第4行第Word列数据填写错误: ",
                              "error Exception: the key column Word is missing",
                              "error word表第4行解析错误 字段填写错误或是枚举不存在或是存在空行",
                              "info LoadTable:<word> end !!! cnt:0"}));
}

// "Ada" and "Ada " differ as raw first cells, so the parser keeps both. Trimmed they are one key,
// and the later weight, 2, wins.
TEST_F(Loader, TextKeysAreTrimmedCellsSoSpacedDuplicatesReplace) {
    MemoryTables tables({{"refdata/word", "desc\nWord\tWeight\nAda\t1\nAda \t2\nBo\t3\n"}});
    BaseRefDataMgr::LoadGeneric(RefWord::cacheMap);
    ASSERT_EQ(RefWord::cacheMap.Count(), 2u);
    EXPECT_EQ(RefWord::cacheMap.Find(std::string("Ada"))->Weight, 2);
}

struct LookupCase {
    const char* title;
    // Turns look-ups with different row and key types into one signature. It runs inside the test
    // body, when the caches are already empty and the log is being captured.
    std::function<bool()> lookUp;  // true when the look-up found a row
    // The message without its level. These texts themselves begin with "error", so the full line
    // compared in the test starts with the word twice.
    std::string error;
};

// Loader already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MissingKey : public Loader, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(MissingKey, LogsTheLookupErrorAndGivesNothing) {
    eng::LogCapture log;
    EXPECT_FALSE(GetParam().lookUp()) << GetParam().title;
    EXPECT_EQ(Lines(log), std::vector<std::string>{"error " + GetParam().error})
        << GetParam().title;
}

// Messages are compared exactly, so a changed wording fails here. The name is not always the class
// name: the prop look-up says PropConfig. An enum key is printed by name, as in SortAll. Level 0
// and negative levels get no special treatment and are reported like other missing keys.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingKey,
    ::testing::Values(
        LookupCase{"level 0", [] { return RefLevelConfig::GetRef(0) != nullptr; },
                   "error RefLevelConfig key:0"},
        LookupCase{"level -3", [] { return RefLevelConfig::GetRef(-3) != nullptr; },
                   "error RefLevelConfig key:-3"},
        LookupCase{"template", [] { return RefLevelPrefabConfig::GetRef(12) != nullptr; },
                   "error RefLevelPrefabConfig key:12"},
        LookupCase{"item", [] { return RefItemPrefabConfig::GetRef(100) != nullptr; },
                   "error RefItemPrefabConfig key:100"},
        LookupCase{"sprite", [] { return RefSpriteConfig::GetRef("Player_Head_10") != nullptr; },
                   "error RefSpriteConfig key:Player_Head_10"},
        LookupCase{"prop", [] { return RefPropConfig::GetRef(PropState::SortAll) != nullptr; },
                   "error PropConfig key:SortAll"},
        LookupCase{"theme", [] { return RefSkinConfig::GetRef(1) != nullptr; },
                   "error RefSkillConfig key:1"}));

// Column names must stay spelled as they are here: a column the row class cannot find would log an
// error and break the single-error check below. The header is split across two literals, where
// "Level" and "Type" join into LevelType. Level 2 writes its type in lower case and has a BoxCount
// of 0, which the test later overwrites.
const char* const kLevels =
    "desc\nLevel\tBoxID\tBoxCount\tUnlockBoxCount\tOneBoxCounnt\tOneBoxHirerarchy\tItemCount\tLevel"
    "Type\tLevelTime\n"
    "1\t1\t3\t0\t0\t0\t6\tNormal\t180\n2\t4\t0\t0\t0\t0\t18\tdown\t100\n";

TEST_F(Loader, InitBasicLoadsEveryTableInOrderAndSharesRows) {
    MemoryTables tables({
        {"refdata/shop", "d\nItemId\tUnLockType\tParam\tDesc\n1\tGold\t500\tMint\n"},
        {"refdata/levelconfig", kLevels},
        {"refdata/levelprefabconfig",
         "d\nID\tPrefabPath\tName\tFloorNum\n1\tLevel\tLevel_03_0\t2\n"},
        {"refdata/itemprefabconfig",
         "d\nID\tPrefabPath\tName\n1\tItem\tApple\n100\tItem\tMagicGem\n"},
        // heronameconfig missing: logged, the rest still loads
        {"refdata/spriteconfig", "d\nImageName\tImageSprite\nPlayer_Head_1\thead_1\n"},
        {"refdata/propconfig",
         "d\nPropState\tIcon\tDesc\nfreezing\ticon_snow\tFreeze\nClear\ticon_hammer\tSmash\n"},
        {"refdata/skinconfig",
         "d\nID\tMainImg\tMinImg\tdrawer\tfloor\twall\tADTimes\tCost\n1\tm\tn\tD\tF\tW\t0\t0\n"},
    });
    eng::LogCapture log;
    RefDataMgr::Instance().InitBasic();
    // The missing table must be counted off as well, or the pending count would stay above 0.
    EXPECT_EQ(BaseRefDataMgr::pendings, 0);

    std::vector<std::string> starts;
    for (const auto& record : log.Records()) {
        // Matching both ends of the message leaves out the end lines, which share the prefix.
        if (record.message.starts_with("LoadTable:<") && record.message.ends_with("start ...")) {
            starts.push_back(record.message);
        }
    }
    std::vector<std::string> expected;
    for (const std::string& name : RefDataMgr::TableNames()) {
        expected.push_back("LoadTable:<" + name + "> start ...");
    }
    EXPECT_EQ(starts, expected);
    // The comparison above only shows that loading follows TableNames. The written-out list also
    // fixes the order itself, so reordering TableNames fails here.
    EXPECT_EQ(
        starts,
        (std::vector<std::string>{
            "LoadTable:<shop> start ...", "LoadTable:<levelconfig> start ...",
            "LoadTable:<levelprefabconfig> start ...", "LoadTable:<itemprefabconfig> start ...",
            "LoadTable:<heronameconfig> start ...", "LoadTable:<spriteconfig> start ...",
            "LoadTable:<propconfig> start ...", "LoadTable:<skinconfig> start ..."}));
    // Exactly one error overall means that the other seven tables loaded without complaint,
    // including all their columns.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
    EXPECT_TRUE(
        log.Contains(eng::LogLevel::Error, "Failed Load_RefData from refdata/heronameconfig"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "LoadTable:<heronameconfig> end !!! cnt:0"));

    EXPECT_EQ(RefShop::cacheMap.Find(1)->UnLockType, UnLockType::Gold);
    const auto down = RefLevelConfig::GetRef(2);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->LevelType, LevelType::Down);
    EXPECT_EQ(down->BoxID, 4);
    down->BoxCount = 7;  // as the layout generation does for Down levels
    // A second look-up sees the 7 written through the first pointer, so GetRef hands out the
    // cached row and not a copy. Callers that change a row change it for everyone until the cache
    // is cleared.
    EXPECT_EQ(RefLevelConfig::GetRef(2)->BoxCount, 7);
    EXPECT_EQ(RefLevelPrefabConfig::GetRef(1)->FloorNum, 2);
    EXPECT_EQ(RefItemPrefabConfig::GetRef(100)->Name, "MagicGem");
    EXPECT_EQ(RefSpriteConfig::GetRef("Player_Head_1")->ImageSprite, "head_1");
    // The cell says "freezing"; enum keys match in any letter case.
    EXPECT_EQ(RefPropConfig::GetRef(PropState::Freezing)->Icon, "icon_snow");
    EXPECT_EQ(RefPropConfig::cacheMap.At(0).first, PropState::Freezing);
    EXPECT_EQ(RefSkinConfig::GetRef(1)->wall, "W");
}

}  // namespace

namespace {

TEST(RefTextSourceDefault, ReadsTxtFilesUnderTheAssetRootWithoutBom) {
    // The process id in the folder name keeps test processes running at the same time out of each
    // other's files.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("tbx_tables_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "refdata");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is read. The literal is split after the byte order mark because "d" is a hex digit
    // and would otherwise be taken into the last escape.
    std::ofstream(root / "refdata" / "probe.txt", std::ios::binary) << "\xEF\xBB\xBF"
                                                                       "d\nID\n5\n";
    EXPECT_EQ(RefTextSource::LoadFromFolder(root, "refdata/probe"),
              std::optional<std::string>("d\nID\n5\n"));
    EXPECT_EQ(RefTextSource::LoadFromFolder(root, "refdata/none"), std::nullopt);
    // A folder where a table belongs is a missing table, not a read that throws.
    std::filesystem::create_directories(root / "refdata" / "folder.txt");
    EXPECT_EQ(RefTextSource::LoadFromFolder(root, "refdata/folder"), std::nullopt);

    // The asset root is global, so it is saved here and put back below for the tests that follow.
    const std::filesystem::path saved = eng::Paths::AssetRoot();
    eng::Paths::SetAssetRoot(root);
    // After this, Load has to read from the folder under the asset root, whatever source was set
    // before.
    RefTextSource::Reset();
    EXPECT_EQ(RefTextSource::Load("refdata/probe"), std::optional<std::string>("d\nID\n5\n"));
    // Restored before the folder is deleted, so the root never points at a folder that is gone.
    eng::Paths::SetAssetRoot(saved);
    std::filesystem::remove_all(root);
}

}  // namespace
