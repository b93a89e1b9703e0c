/*
 * Loads real font files from the system and checks glyph placement, atlas contents, line breaking,
 * fallback fonts and UTF-8 decoding. The fixture loads one Latin face and skips its tests when
 * that face isn't installed, so a skipped run proves nothing about layout. The decoding and
 * load-error tests use no installed font and run everywhere.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Font.h"

namespace {

using namespace eng;

const std::filesystem::path kFace = "/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf";
const std::filesystem::path kCjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so the bodies can use font
        // without a null check.
        if (!std::filesystem::exists(kFace)) GTEST_SKIP() << "fonts-quicksand is not installed";
        std::string error;
        font = Font::Load(kFace, &error);
        ASSERT_TRUE(font) << error;
    }
    std::shared_ptr<Font> font;
};

// Eight characters give seven quads. Each quad's uv rectangle, left and top in x and y, right and
// bottom in z and w, is scaled to atlas pixels and must contain some pixel of more than half
// opacity; an empty or misplaced rectangle would fail.
TEST_F(FontTest, LaysOutGlyphsWithInkInTheAtlas) {
    const TextLayout layout = font->Layout("Level 12", {40});
    ASSERT_EQ(layout.glyphs.size(), 7u);  // the space has no quad
    EXPECT_EQ(layout.lineCount, 1);
    float lastX = -1;
    for (const auto& g : layout.glyphs) {
        EXPECT_GT(g.min.x, lastX);
        lastX = g.min.x;
        EXPECT_LT(g.max.y, 0.5f);  // below the top of the block
        const auto* tex = layout.texture.get();
        int ink = 0;
        for (int y = int(g.uv.y * tex->Height()); y < int(g.uv.w * tex->Height()); ++y)
            for (int x = int(g.uv.x * tex->Width()); x < int(g.uv.z * tex->Width()); ++x) ink += tex->Pixel(x, y).a > 128;
        EXPECT_GT(ink, 0) << char(g.codepoint);
    }
    // Twice the size should be about twice as wide; 1.8 leaves room for rounding of the glyph
    // advances.
    EXPECT_GT(font->Layout("Level 12", {80}).size.x, layout.size.x * 1.8f);
}

TEST_F(FontTest, WrapsAtSpacesAndBetweenChineseCharacters) {
    const TextLayout wrapped = font->Layout("tap two drawers to swap", {32, 150.0f});
    EXPECT_GE(wrapped.lineCount, 2);
    EXPECT_LE(wrapped.size.x, 150.0f + 1.0f);
    const TextLayout lines = font->Layout("a\nb\nc", {32});
    EXPECT_EQ(lines.lineCount, 3);
    EXPECT_NEAR(lines.size.y, 3 * font->LineHeight(32), 1e-3f);

    // The skip ends the test only here, so the Latin checks above have already counted.
    if (!std::filesystem::exists(kCjk)) GTEST_SKIP() << "fonts-wqy-microhei is not installed";
    EXPECT_FALSE(font->HasGlyph(U'关'));
    std::string error;
    ASSERT_TRUE(font->AddFallback(kCjk, &error)) << error;
    EXPECT_TRUE(font->HasGlyph(U'关'));
    // There is no space in this text, so each of its lines must come from breaking between
    // characters. All ten, the full-width comma included, keep their quads.
    const TextLayout cjk = font->Layout("关卡失败，再试一次吧", {32, 100.0f});
    EXPECT_GE(cjk.lineCount, 3);
    EXPECT_EQ(cjk.glyphs.size(), 10u);
}

TEST(FontUtf8, MalformedBytesBecomeReplacementCharacters) {
    EXPECT_EQ(Font::DecodeUtf8("a\xC3\xA9\xE4\xB8\x80"), std::u32string(U"aé一"));
    // A stray byte gives one replacement, and a sequence cut short gives one for each of its
    // bytes. The literal is split after \xFF because the hex escape would otherwise swallow the b.
    EXPECT_EQ(Font::DecodeUtf8("\xFF" "b\xE4\xB8"), std::u32string(U"\uFFFDb\uFFFD\uFFFD"));
    EXPECT_EQ(Font::DecodeUtf8("\xC0\xAF"), std::u32string(U"\uFFFD\uFFFD"));  // overlong "/"
}

TEST(FontLoad, UnreadableFileIsReported) {
    std::string error;
    EXPECT_FALSE(Font::Load("/nonexistent/font.ttf", &error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
}

}  // namespace
