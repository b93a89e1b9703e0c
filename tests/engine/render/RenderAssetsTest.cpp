/*
 * Tests loading of materials, meshes, sprites, atlases and fonts from real files. Each test writes
 * its assets into a temporary folder, opens an AssetDatabase on it and loads by path without
 * extension, then checks the result or the captured log. The prefetch test also calls Texture
 * directly, and there the order of writing, prefetching and loading is what is being tested.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"

namespace {

using namespace eng;
namespace fs = std::filesystem;

class RenderAssets : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per process: ctest runs the cases of this fixture side by side.
        root = fs::temp_directory_path() / ("tbx_render_assets_" + std::to_string(::getpid()));
        // Process ids are reused, so a run that died before TearDown may have left a folder with
        // this name.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    // The stream is a temporary, closed at the end of its statement, so the text is in the file
    // before the test goes on to load it.
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }
    // Fills the whole image with one colour, so a test can recognise it after packing by reading a
    // single pixel.
    void WritePng(const std::string& path, int w, int h, glm::u8vec4 color) {
        fs::create_directories((root / path).parent_path());
        Texture(w, h, color).WritePng(root / path, nullptr);
    }
    fs::path root;
};

TEST_F(RenderAssets, MaterialWithMissingTextureDrawsThePlaceholderAndSaysSoOnce) {
    Write("Material/Drawer_Wood.json", R"({"_Color": "#c08050", "texture": "Texture/nothing"})");
    AssetDatabase db(root);
    // Starts capturing before the load, so the warning counted below is the one that load writes.
    LogCapture log;
    const auto m = db.Load<Material>("Material/Drawer_Wood");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->name, "Drawer_Wood");
    // Compares pointers: the material must hold the shared placeholder, not a texture that merely
    // looks like it.
    EXPECT_EQ(m->texture, Texture::Placeholder());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("Texture/nothing"));
    db.Load<Material>("Material/Drawer_Wood");  // cached: no second line
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(RenderAssets, BrokenFilesAreReportedWithTheirName) {
    // Both files are well-formed JSON with a wrong value, so the error has to name the field as
    // well as the file.
    Write("Material/Bad.json", R"({"_Color": 12})");
    Write("Mesh/Bad.json", R"({"primitive": "cube"})");
    AssetDatabase db(root);
    LogCapture log;
    EXPECT_FALSE(db.Load<Material>("Material/Bad"));
    EXPECT_FALSE(db.Load<Mesh>("Mesh/Bad"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Material/Bad.json: _Color"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Mesh/Bad.json: primitive"));
}

TEST_F(RenderAssets, SpritesOfAFolderShareOnePackedTextureWithBorders) {
    WritePng("Atlas/UI/icon_hammer.png", 32, 32, {255, 0, 0, 255});
    WritePng("Atlas/UI/panel.png", 64, 48, {0, 0, 255, 255});
    // Lists only the panel; the hammer must be packed all the same, from its PNG alone.
    Write("Atlas/UI/atlas.json", R"({"sprites": {"panel": {"border": [12, 10, 12, 10]}}})");
    AssetDatabase db(root);
    const auto hammer = db.Load<Sprite>("Atlas/UI/icon_hammer");
    const auto panel = db.Load<Sprite>("Atlas/UI/panel");
    ASSERT_TRUE(hammer && panel);
    EXPECT_EQ(hammer->texture, panel->texture);
    EXPECT_EQ(panel->border, glm::vec4(12, 10, 12, 10));
    // Where the packer puts a sprite is its own affair, so the pixel is looked up relative to the
    // sprite's rect. Five pixels in is well inside the 32 x 32 icon.
    EXPECT_EQ(hammer->texture->Pixel(hammer->rect.x + 5, hammer->rect.y + 5), glm::u8vec4(255, 0, 0, 255));
    EXPECT_FALSE(db.Load<Sprite>("Atlas/UI/icon_wand"));
}

TEST_F(RenderAssets, AtlasWithoutListingStillPacks) {
    WritePng("Atlas/Other/a.png", 8, 8, {1, 2, 3, 255});
    AssetDatabase db(root);
    const auto a = db.Load<Sprite>("Atlas/Other/a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Size(), glm::vec2(8, 8));
}

TEST_F(RenderAssets, APrefetchedPageServesOneLoadNeverStaleAndReportsAnUnreadableFile) {
    WritePng("Atlas/Page/atlas.png", 16, 8, {0, 200, 0, 255});
    // Naming a page makes this an atlas packed beforehand, with sprite rects given in the page's
    // pixels. That page is the one file worth reading ahead.
    Write("Atlas/Page/atlas.json", R"({"page": "atlas.png", "sprites": {"dot": {"rect": [0, 0, 4, 4]}}})");
    WritePng("Atlas/Loose/a.png", 8, 8, {1, 2, 3, 255});
    Write("Atlas/Escape/atlas.json", R"({"page": "../Page/atlas.png", "sprites": {}})");
    AssetDatabase db(root);
    EXPECT_FALSE(AssetTraits<SpriteAtlas>::PrefetchPage(db, "Atlas/Loose"));   // packed at load: nothing to read ahead
    EXPECT_FALSE(AssetTraits<SpriteAtlas>::PrefetchPage(db, "Atlas/Missing"));
    EXPECT_FALSE(AssetTraits<SpriteAtlas>::PrefetchPage(db, "Atlas/Escape"));  // a page outside its folder
    ASSERT_TRUE(AssetTraits<SpriteAtlas>::PrefetchPage(db, "Atlas/Page"));

    const fs::path page = root / "Atlas/Page/atlas.png";
    // This load takes the prefetched page, which leaves nothing behind for the direct loads
    // further down.
    const auto atlas = db.Load<SpriteAtlas>("Atlas/Page");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->GetTexture()->Width(), 16);
    EXPECT_EQ(atlas->GetTexture()->Pixel(1, 1), glm::u8vec4(0, 200, 0, 255));
    ASSERT_TRUE(atlas->Find("dot"));
    EXPECT_FALSE(AssetTraits<SpriteAtlas>::PrefetchPage(db, "Atlas/Page"));  // loaded: nothing would take it

    // Taken once: a later load of the same file reads it again, as it is now.
    Texture(16, 8, glm::u8vec4(200, 0, 0, 255)).WritePng(page, nullptr);
    std::string error;
    const auto again = Texture::Load(page, &error);
    ASSERT_TRUE(again) << error;
    // Red proves a fresh read: the page was green when prefetched and when the atlas loaded it.
    EXPECT_EQ(again->Pixel(1, 1), glm::u8vec4(200, 0, 0, 255));

    // Written again after its prefetch began: the load reads the file as it is now.
    Texture::Prefetch(page);
    Texture(16, 8, glm::u8vec4(0, 0, 200, 255)).WritePng(page, nullptr);
    // A rewrite this soon could carry the same modification time as the old file on a file system
    // with coarse timestamps, and the size is unchanged too. Two seconds forward makes the times
    // differ for certain.
    fs::last_write_time(page, fs::last_write_time(page) + std::chrono::seconds(2));
    const auto rewritten = Texture::Load(page, &error);
    ASSERT_TRUE(rewritten) << error;
    EXPECT_EQ(rewritten->Pixel(1, 1), glm::u8vec4(0, 0, 200, 255));

    // A prefetch of a file that cannot be read reports it at the load, as a plain load would.
    fs::remove(page);
    Texture::Prefetch(page);
    // The file is gone before the prefetch starts, so the failure happens during the read-ahead
    // and has to be kept until this load asks for it.
    EXPECT_FALSE(Texture::Load(page, &error));
    EXPECT_NE(error.find("atlas.png"), std::string::npos) << error;
}

TEST_F(RenderAssets, FontsPickUpTheFallbackFolder) {
    const fs::path face = "/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf";
    const fs::path cjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    // Both fonts come from system packages, so a machine without them skips the test instead of
    // failing it.
    if (!fs::exists(face) || !fs::exists(cjk)) GTEST_SKIP() << "font packages missing";
    fs::create_directories(root / "Font/Fallback");
    fs::copy_file(face, root / "Font/Quicksand-Medium.ttf");
    fs::copy_file(cjk, root / "Font/Fallback/wqy-microhei.ttc");
    AssetDatabase db(root);
    const auto font = db.Load<Font>("Font/Quicksand-Medium");
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->HasGlyph(U'A'));
    // Quicksand has no Chinese glyphs, so this one can come only from the font in the Fallback
    // folder.
    EXPECT_TRUE(font->HasGlyph(U'简'));
}

}  // namespace
