// The progress model over a memory store: first and second launch, savers, silent loading, the
// theme lists from the theme table, the level wrap rule.
#include "game/progress/LevelDesignData.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "ProgressFixture.h"
#include "engine/core/Log.h"
#include "game/tables/RefItemPrefabConfig.h"
#include "game/tables/RefLevelConfig.h"
#include "game/tables/RefSkinConfig.h"

namespace {

// Drives the progress model through repeated launches: Launch drops the container and builds the
// model anew over the current main store, so a value that carries over must have passed through
// the store. The tables are filled in memory beforehand, because the model takes its level and
// item limits and its theme lists from them while loading. Tests then change the observable values
// and look at the stored keys, or launch again and read them back. The wrap rule is tested apart,
// on the static limit alone.
constexpr int kThemeADTimes[] = {0, 2, 5};

class LevelDesignDataTest : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        // Takes the place of the base fixture's architecture, which registers the storage
        // utilities alone; without the model here, Launch would have nothing to return.
        App::SetArchitecture([](App& app) {
            RegisterStorageUtilities(app);
            app.RegisterModel<LevelDesignData>();
        });
        FillTables(12, 20, {1, 2, 3});
    }
    void TearDown() override {
        RefSkinConfig::cacheMap.Clear();
        RefLevelConfig::cacheMap.Clear();
        RefItemPrefabConfig::cacheMap.Clear();
        // The limits are static and a launch overwrites them, here with 12 and 20, so they are put
        // back for tests that run later in the same process.
        LevelDesignData::LevelMax = 10;
        LevelDesignData::ItemMax = 50;
        ProgressFixture::TearDown();
    }

    // Levels and items get the keys 1 to n, while themes get the keys given. At most three theme
    // keys may be passed, since each takes its ADTimes from kThemeADTimes by position.
    static void FillTables(int levels, int items, const std::vector<int>& themeKeys) {
        RefLevelConfig::cacheMap.Clear();
        RefItemPrefabConfig::cacheMap.Clear();
        RefSkinConfig::cacheMap.Clear();
        for (int i = 1; i <= levels; ++i) {
            auto row = std::make_shared<RefLevelConfig>();
            row->Level = i;
            RefLevelConfig::cacheMap.Set(i, row);
        }
        for (int i = 1; i <= items; ++i)
            RefItemPrefabConfig::cacheMap.Set(i, std::make_shared<RefItemPrefabConfig>());
        for (std::size_t i = 0; i < themeKeys.size(); ++i) {
            auto row = std::make_shared<RefSkinConfig>();
            row->ID = themeKeys[i];
            // By position, not by key: with the keys 1, 5, 3 the row with key 5 gets 2.
            row->ADTimes = kThemeADTimes[i];
            RefSkinConfig::cacheMap.Set(row->ID, row);
        }
    }

    // A launch: a fresh container over the same store, as the next run of the game would see it.
    LevelDesignData& Launch() {
        // References from an earlier Launch belong to the old container and must not be used after
        // this.
        App::ResetForTests();
        return App::Instance().GetModel<LevelDesignData>();
    }

    static std::string Key(const char* suffix) { return std::string("Tamblerox") + suffix; }
};

TEST_F(LevelDesignDataTest, FirstLaunchWritesOnlyTheLaunchCount) {
    LevelDesignData& data = Launch();
    EXPECT_EQ(data.GameCount.Value(), 1);
    EXPECT_EQ(data.CurrentLevel.Value(), 1);
    for (auto* stock :
         {&data.ClearCount, &data.ChangeCount, &data.FreezingCount, &data.SortAllCount,
          &data.StarCount, &data.GoldCount, &data.TreasuerProgress, &data.ThemeID})
        EXPECT_EQ(stock->Value(), 0);
    // The sizes are asserted first because the loop below indexes both lists.
    ASSERT_EQ(data.ThemeIDADTimes.size(), 3u);
    ASSERT_EQ(data.ThemeIDLock.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // With nothing stored, the count starts from the theme's table row: 0, 2 and 5.
        EXPECT_EQ(data.ThemeIDADTimes[i].Value(), kThemeADTimes[i]);
        EXPECT_EQ(data.ThemeIDLock[i].Value(), i == 0) << "theme 0 is owned, the others locked";
    }
    // Loading is silent: the new launch count is the one key written.
    ASSERT_EQ(store().KeyCount(), 1u);
    EXPECT_EQ(store().GetInt(Key("_GameCount"), 0), 1);
    // Both limits are the row counts from SetUp, not the static defaults of 10 and 50.
    EXPECT_EQ(LevelDesignData::LevelMax, 12);
    EXPECT_EQ(LevelDesignData::ItemMax, 20);
}

TEST_F(LevelDesignDataTest, SecondLaunchReadsWhatTheFirstSaved) {
    {
        LevelDesignData& first = Launch();
        first.CurrentLevel.SetValue(8);
        first.GoldCount.SetValue(340);
        first.FreezingCount.SetValue(2);
        first.ThemeIDADTimes[1].SetValue(1);
        first.ThemeIDLock[2].SetValue(true);
        first.ThemeID.SetValue(2);
    }
    // Commits as the end of a run would; the model of the first launch is out of use by now.
    store().CommitIfDirty();
    LevelDesignData& second = Launch();
    EXPECT_EQ(second.GameCount.Value(), 2);
    EXPECT_EQ(second.CurrentLevel.Value(), 8);
    EXPECT_EQ(second.GoldCount.Value(), 340);
    EXPECT_EQ(second.FreezingCount.Value(), 2);
    // The saved 1 wins over the 2 in the table, while the next theme was never saved and still
    // reads 5 from its row.
    EXPECT_EQ(second.ThemeIDADTimes[1].Value(), 1);
    EXPECT_EQ(second.ThemeIDADTimes[2].Value(), 5);
    // True means owned: theme 2 was unlocked and saved, theme 1 was left alone and is still
    // locked.
    EXPECT_TRUE(second.ThemeIDLock[2].Value());
    EXPECT_FALSE(second.ThemeIDLock[1].Value());
    EXPECT_EQ(second.ThemeID.Value(), 2);
    EXPECT_EQ(store().GetInt(Key("_GameCount"), 0), 2);
}

// A value of the wrong kind (a hand-edited file, another program's key) is not lost when the
// level starts over at 1: it is kept beside the key, with one warning naming it.
TEST_F(LevelDesignDataTest, AStoredValueOfTheWrongKindIsKeptUnderABadKey) {
    store().SetString(Key("_CurrentLevel"), "abc");
    store().SetFloat(Key("_GoldCount"), 7.5f);
    // The first backup name is already taken, so the text \"abc\" has to go to .bad2 and leave the
    // older backup untouched.
    store().SetString(Key("_CurrentLevel.bad"), "older");
    {
        eng::LogCapture log;
        LevelDesignData& data = Launch();
        EXPECT_EQ(data.CurrentLevel.Value(), 1);
        EXPECT_EQ(data.GoldCount.Value(), 0);
        std::size_t warnings = 0;
        for (const auto& r : log.Records()) warnings += r.level == eng::LogLevel::Warning;
        // One warning for each of the two bad keys; the occupied backup name adds none.
        EXPECT_EQ(warnings, 2u);
        EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, Key("_CurrentLevel") + " holds a text, \"abc\""));
        EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, Key("_GoldCount") + " holds a float"));
        // Writes an integer under the key that held the text, which is what the next launch reads.
        data.CurrentLevel.SetValue(2);
    }
    EXPECT_EQ(store().GetString(Key("_CurrentLevel.bad"), ""), "older");
    EXPECT_EQ(store().GetString(Key("_CurrentLevel.bad2"), ""), "abc");
    EXPECT_FLOAT_EQ(store().GetFloat(Key("_GoldCount.bad"), 0.0f), 7.5f);
    EXPECT_EQ(store().GetInt(Key("_CurrentLevel"), 0), 2);
    // The next launch reads the saved value and warns no more.
    eng::LogCapture log;
    EXPECT_EQ(Launch().CurrentLevel.Value(), 2);
    // The gold count was not set again after its float was found, so the silence here also covers
    // that key.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0u);
}

TEST_F(LevelDesignDataTest, EveryValueIsSavedUnderItsKeyOnChange) {
    LevelDesignData& data = Launch();
    // The keys are spelt out because they are the saved format: changing one would leave existing
    // progress unread. Several do not follow the member's name, such as ClearCount under
    // Tamblerox_ChuiCount.
    const struct {
        ObservableValue<int>* value;
        const char* key;
    } cases[] = {
        {&data.CurrentLevel, "Tamblerox_CurrentLevel"},
        {&data.ClearCount, "Tamblerox_ChuiCount"},
        {&data.ChangeCount, "Tamblerox_BianCount"},
        {&data.FreezingCount, "Tamblerox_DongCount"},
        {&data.SortAllCount, "Tamblerox_HuanCount"},
        {&data.StarCount, "Tamblerox_StarCount"},
        {&data.GoldCount, "Tamblerox_GoldCount"},
        {&data.TreasuerProgress, "Tamblerox_TreasureCount"},
        {&data.ThemeID, "Tamblerox_ThemeID"},
        {&data.GameCount, "Tamblerox_GameCount"},
        {&data.ThemeIDADTimes[0], "Tamblerox_ThemeIDADTime_0"},
        {&data.ThemeIDADTimes[1], "Tamblerox_ThemeIDADTime_1"},
    };
    // Each value gets its own number, 41 to 52, so a value saved under another's key would show.
    // None equals the value held after a first launch, so each call is a real change.
    int n = 40;
    for (const auto& c : cases) {
        c.value->SetValue(++n);
        // The default -1 is never written here, so a missing key cannot pass.
        EXPECT_EQ(store().GetInt(c.key, -1), n) << c.key;
    }
    // Theme 1 starts locked and theme 0 owned, so each of the two calls flips its flag; setting
    // the value already held would write nothing. Flags are stored as the integers 1 and 0.
    data.ThemeIDLock[1].SetValue(true);
    EXPECT_EQ(store().GetInt("Tamblerox_ThemeIDLock_1", -1), 1);
    data.ThemeIDLock[0].SetValue(false);
    EXPECT_EQ(store().GetInt("Tamblerox_ThemeIDLock_0", -1), 0);
    EXPECT_EQ(LevelDesignData::ThemeADTimeKey(1), "Tamblerox_ThemeIDADTime_1");
}

TEST_F(LevelDesignDataTest, SettingTheCurrentValueWritesAndNotifiesNothing) {
    LevelDesignData& data = Launch();
    data.GoldCount.SetValue(120);
    // Leaves the store clean, so that any write by the second SetValue would make it dirty.
    store().CommitIfDirty();
    const std::size_t commits = store().CommitCount();
    int heard = 0;
    // Registered after the first change, so the counter hears only the repeated one.
    auto handle = data.GoldCount.Register([&heard](const int&) { ++heard; });
    data.GoldCount.SetValue(120);
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(store().IsDirty());
    store().CommitIfDirty();
    EXPECT_EQ(store().CommitCount(), commits);
    // The listener refers to a local, while the model lives on until TearDown.
    handle.Unregister();
}

TEST_F(LevelDesignDataTest, PropStocksAreReachedByProp) {
    LevelDesignData& data = Launch();
    ASSERT_EQ(data.propCountDic.size(), 4u);
    // The map points at the model's own members, not at copies, so a change made through it is
    // saved like a direct one.
    EXPECT_EQ(data.propCountDic.at(PropState::Clear), &data.ClearCount);
    EXPECT_EQ(data.propCountDic.at(PropState::Change), &data.ChangeCount);
    EXPECT_EQ(data.propCountDic.at(PropState::Freezing), &data.FreezingCount);
    EXPECT_EQ(data.propCountDic.at(PropState::SortAll), &data.SortAllCount);
    data.propCountDic.at(PropState::SortAll)->SetValue(3);
    EXPECT_EQ(store().GetInt("Tamblerox_HuanCount", 0), 3);
}

TEST_F(LevelDesignDataTest, ThemeKeysOtherThanOneToNFallBackToTheRowAtThatPosition) {
    FillTables(12, 20, {1, 5, 3});  // the second row has key 5, not 2
    eng::LogCapture log;
    LevelDesignData& data = Launch();
    ASSERT_EQ(data.ThemeIDADTimes.size(), 3u);
    // The theme at index 1 looks for key 2, which is absent, and then takes the second row, the
    // one with key 5, whose ADTimes is 2.
    EXPECT_EQ(data.ThemeIDADTimes[1].Value(), kThemeADTimes[1]);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "error RefSkillConfig key:2"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "theme 1 has no row with key 2"));
}

TEST_F(LevelDesignDataTest, TheSpecialDrawerStartsWithStarsAndNoDrawer) {
    LevelDesignData& data = Launch();
    EXPECT_EQ(data.specialCurrency, CurrencyType::Star);
    EXPECT_TRUE(data.specialItem);
    EXPECT_EQ(data.specialBoxInfo, nullptr);
    EXPECT_EQ(LevelDesignData::selfName, "You");
}

TEST_F(LevelDesignDataTest, AKilledRunKeepsEveryChangeOfItsFinishedFrames) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's directory.
    const fs::path dir =
        fs::temp_directory_path() / ("tbx_progress_kill_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // The child reports through this pipe that its changes are made, so the kill cannot come too
    // early.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        // The child opens the file itself after the fork, so no open database is carried across
        // it.
        eng::Store::SetMain(eng::Store::OpenFile(dir / "prefs.sqlite3"));
        LevelDesignData& data = Launch();
        data.GoldCount.SetValue(77);
        data.CurrentLevel.SetValue(5);
        // The end of the frame commits the launch count, the gold and the level together; what is
        // set afterwards is still uncommitted.
        eng::Store::EndFrame();
        data.StarCount.SetValue(9);  // the frame the kill interrupts
        const char byte = 1;
        [[maybe_unused]] auto n = ::write(ready[1], &byte, 1);
        // The child waits here for the kill and never returns, so no destructor or exit handler
        // gets a chance to save the last change.
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    // Blocks until the byte arrives. The parent has closed its own write end, so a child that dies
    // early gives end of file, and the test fails instead of hanging.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Confirms that the signal ended the child, not an exit of its own.
    ASSERT_TRUE(WIFSIGNALED(status));

    // The memory store of the fixture is kept, to be put back before TearDown.
    auto memory = eng::Store::SetMain(eng::Store::OpenFile(dir / "prefs.sqlite3"));
    LevelDesignData& data = Launch();
    // The killed run counted as launch 1 and its count was committed with the finished frame, so
    // this launch is the second.
    EXPECT_EQ(data.GameCount.Value(), 2);
    EXPECT_EQ(data.GoldCount.Value(), 77);
    EXPECT_EQ(data.CurrentLevel.Value(), 5);
    EXPECT_EQ(data.StarCount.Value(), 0);
    // The model goes before its store does; replacing the store then closes the database, and only
    // after that is the directory removed.
    App::ResetForTests();
    eng::Store::SetMain(std::move(memory));
    fs::remove_all(dir);
}

TEST(LevelWrap, LevelsPastTheTableCycleThroughTheRowsAfterIgnoreLevel) {
    // No fixture restores the static limit here, so the test keeps it and puts it back itself.
    const int savedMax = LevelDesignData::LevelMax;
    LevelDesignData::LevelMax = 10;
    ASSERT_EQ(LevelDesignData::ignoreLevel, 6);
    // With ten rows and ignoreLevel 6, the rows 7 to 10 repeat in a cycle of four. Level 15 is 8
    // past row 7, and 8 mod 4 is 0, so it gives row 7; level 1002 is 995 past it, and 995 mod 4 is
    // 3, so it gives row 10.
    const struct {
        int level, row;
    } cases[] = {{1, 1},   {6, 6},  {7, 7},   {10, 10}, {11, 7},    {12, 8},  {13, 9},
                 {14, 10}, {15, 7}, {18, 10}, {19, 7},  {1002, 10}, {1003, 7}};
    for (const auto& c : cases) EXPECT_EQ(LevelDesignData::WrapLevel(c.level), c.row) << c.level;
    // A table no longer than ignoreLevel has nothing to cycle through.
    LevelDesignData::LevelMax = 6;
    // The cycle would have length 6 - 6 = 0, which cannot be a divisor, so the last row is used.
    EXPECT_EQ(LevelDesignData::WrapLevel(9), 6);
    LevelDesignData::LevelMax = savedMax;
}

}  // namespace
