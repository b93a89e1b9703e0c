// LocalAssetMgr: each loader's path and its message for a missing asset, the text loader's
// callback in both cases, and theme materials aligned with the theme table's rows.
#include "game/util/LocalAssetMgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/Log.h"
#include "game/tables/RefSkinConfig.h"

namespace {

std::filesystem::path Fixtures() {
    // Built from this source file's path, so the fixtures are found beside the test whatever the
    // working directory, as long as the compiler was given an absolute path.
    return std::filesystem::path(__FILE__).parent_path() / "fixtures";
}

// Each test gets its own manager reading from the fixture folder instead of the shared instance.
// The database is declared before the manager and so outlives it on destruction.
class LocalAssetMgrTest : public ::testing::Test {
protected:
    void SetUp() override { mgr.UseDatabase(database); }
    // The theme table is static, so rows left in it would reach the tests that run later.
    void TearDown() override { RefSkinConfig::cacheMap.Clear(); }
    eng::AssetDatabase database{Fixtures()};
    LocalAssetMgr mgr;
};

TEST_F(LocalAssetMgrTest, EachLoaderFindsItsFolderOrLogsItsMessage) {
    struct Case {
        // The loaders return different kinds of asset; each lambda reduces its result to found or
        // not found so that one loop can drive them all.
        std::function<bool(LocalAssetMgr&, const char*)> load;
        // Null where only the missing case is tested; the loop then skips the successful load.
        const char* present;
        const char* missing;
        const char* message;
    };
    // Callers give bare names and each loader adds its own folder and prefix: Load_UI turns "Nope"
    // into ui/Win_Nope.
    const Case cases[] = {
        {[](LocalAssetMgr& m, const char* n) { return m.Load_UI(n) != nullptr; }, "MainWindow",
         "Nope", "Failed UIPrb_Local from ui/Win_Nope"},
        {[](LocalAssetMgr& m, const char* n) { return m.Load_UIPrefab(n) != nullptr; }, "Mask",
         "Nope", "Failed Load_UIPrefab from ui/Prefab/Nope"},
        {[](LocalAssetMgr& m, const char* n) { return m.Load_Prefab(n) != nullptr; }, "Fx/PhyCoin",
         "Fx/Nope", "Failed Load_UIPrefab from Prefab/Fx/Nope"},
        {[](LocalAssetMgr& m, const char* n) { return m.Load_Material(n) != nullptr; }, "Wood",
         "Nope", "Failed Load_Material from Material/Nope"},
        {[](LocalAssetMgr& m, const char* n) { return m.Load_Music(n) != nullptr; }, nullptr,
         "Nope", "Failed Load_Music from Sound/Nope"},
        {[](LocalAssetMgr& m, const char* n) { return m.Load_UISprite("UI", n) != nullptr; },
         nullptr, "Nope", "Load_UISprite: sprite = Atlas/UI/Nope, failed!"},
    };
    for (const Case& c : cases) {
        eng::LogCapture log;
        if (c.present) {
            EXPECT_TRUE(c.load(mgr, c.present)) << c.present;
            // Has to be checked before the missing asset is asked for, because the same capture
            // then receives that error.
            EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u) << c.present;
        }
        EXPECT_FALSE(c.load(mgr, c.missing));
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, c.message)) << c.message;
    }
}

TEST_F(LocalAssetMgrTest, RefDataCallsBackWithTheTextOrNothing) {
    int calls = 0;
    std::string text;
    // The callback has run by the time Load_RefData returns, which lets it capture locals by
    // reference and lets the count be checked at once.
    mgr.Load_RefData("tiny", [&](LocalAssetMgr::TextAssetPtr asset) {
        ++calls;
        if (asset) text = asset->text;
    });
    EXPECT_EQ(calls, 1);
    // The text arrives unparsed, with its tabs and line feeds.
    EXPECT_EQ(text, "ID\tdrawer\n1\tWood\n");
    eng::LogCapture log;
    bool gotNothing = false;
    // The flag starts false and is set only inside the callback, so a loader that skipped the call
    // on failure would fail here too.
    mgr.Load_RefData("absent", [&](LocalAssetMgr::TextAssetPtr asset) { gotNothing = !asset; });
    EXPECT_TRUE(gotNothing);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Failed Load_RefData from refdata/absent"));
}

// A theme is found in the three lists by its row's position, so a material that fails to load must
// leave a null in its place.
TEST_F(LocalAssetMgrTest, ThemeMaterialsKeepTheirPositionsWhenOneIsMissing) {
    const struct {
        int id;
        const char *drawer, *floor, *wall;
    } themes[] = {
        {1, "Wood", "Tile", "Wood"}, {2, "Tile", "Missing", "Tile"}, {3, "Wood", "Wood", "Tile"}};
    for (const auto& t : themes) {
        auto row = std::make_shared<RefSkinConfig>();
        row->ID = t.id;
        row->drawer = t.drawer;
        row->floor = t.floor;
        row->wall = t.wall;
        RefSkinConfig::cacheMap.Set(t.id, row);
    }
    eng::LogCapture log;
    mgr.Init();
    // The sizes are asserted first because the checks below index the lists.
    ASSERT_EQ(mgr.matDrawer.size(), 3u);
    ASSERT_EQ(mgr.matFloor.size(), 3u);
    ASSERT_EQ(mgr.matWall.size(), 3u);
    // Compares the handles themselves: loading the same name again must give the same material,
    // not an equal copy.
    EXPECT_EQ(mgr.matDrawer[0], mgr.Load_Material("Wood"));
    EXPECT_EQ(mgr.matDrawer[1], mgr.Load_Material("Tile"));
    // Theme 2's floor is the missing one. Were it dropped instead of kept as null, theme 3's Wood
    // would move from index 2 to index 1.
    EXPECT_EQ(mgr.matFloor[1], nullptr);
    EXPECT_EQ(mgr.matFloor[2], mgr.Load_Material("Wood"));
    EXPECT_EQ(mgr.matWall[2], mgr.Load_Material("Tile"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Failed Load_Material from Material/Missing"));
    mgr.Init();  // again: the lists are rebuilt, not appended to
    EXPECT_EQ(mgr.matWall.size(), 3u);
}

}  // namespace
