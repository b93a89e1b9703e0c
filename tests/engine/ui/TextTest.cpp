// Text on a canvas with a real face: glyphs rasterised at the on-screen size, the nine
// alignments, wrapping at the rectangle's width, truncation of lines that do not fit.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UIScene.h"

namespace eng {
namespace {

using testing::Centered;

const std::filesystem::path kFace = "/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf";

struct Box {
    glm::vec2 min{1e9f}, max{-1e9f};
    std::size_t quads = 0;
};

class TextTest : public testing::UIScene {
protected:
    void SetUp() override {
        UIScene::SetUp();
        std::string error;
        font = Font::Load(kFace, &error);
        ASSERT_TRUE(font) << error;
        canvas = &MakeCanvas("ui");
    }
    void TearDown() override {
        Text::SetDefaultFont(nullptr);
        UIScene::TearDown();
    }
    Text& MakeText(const std::string& content, glm::vec2 size, TextAnchor alignment) {
        TextDesc desc;
        desc.text = content;
        desc.font = font;
        desc.fontSize = 40;
        desc.alignment = alignment;
        return MakeRect("text", canvas->gameObject(), Centered({0, 0}, size))
            .AddComponent<Text>(desc);
    }
    Box Draw() {
        UIDrawList list;
        canvas->Rebuild(Camera::ScreenSize(), &list);
        Box b;
        for (const auto& c : list.Canvases())
            for (const UIQuad& q : c.quads) {
                ++b.quads;
                for (const UIVertex& v : q.v)
                    b.min = glm::min(b.min, v.position), b.max = glm::max(b.max, v.position);
            }
        return b;
    }

    std::shared_ptr<Font> font;
    Canvas* canvas = nullptr;
};

// The rectangle 400 x 200 at the centre spans x 175..575, y 567..767.
TEST_F(TextTest, AlignmentPlacesTheBlockInsideItsRectangle) {
    Text& text = MakeText("Combo", {400, 200}, TextAnchor::UpperLeft);
    Box b = Draw();
    EXPECT_EQ(b.quads, 5u);
    EXPECT_NEAR(b.min.x, 175.0f, 6.0f);
    EXPECT_LE(b.max.y, 767.0f);
    EXPECT_GT(b.max.y, 767.0f - 20.0f);

    text.SetAlignment(TextAnchor::MiddleCenter);
    b = Draw();
    EXPECT_NEAR((b.min.x + b.max.x) * 0.5f, 375.0f, 4.0f);
    EXPECT_NEAR((b.min.y + b.max.y) * 0.5f, 667.0f, 12.0f);

    text.SetAlignment(TextAnchor::LowerRight);
    b = Draw();
    EXPECT_NEAR(b.max.x, 575.0f, 6.0f);
    EXPECT_GE(b.min.y, 567.0f - 12.0f);  // a descender may dip below the last line's box
}

TEST_F(TextTest, WrapsAtTheRectanglesWidthAndTruncatesWhatDoesNotFit) {
    Text& text = MakeText("one two three four five six", {150, 1000}, TextAnchor::UpperLeft);
    Draw();
    EXPECT_GT(text.LineCount(), 2);
    const int lines = text.LineCount();
    text.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    Draw();
    EXPECT_EQ(text.LineCount(), 1);

    // Room for one line only: the rest is cut.
    text.SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    text.rectTransform()->SetSizeDelta({150, font->LineHeight(40) * 1.5f});
    const Box cut = Draw();
    EXPECT_EQ(text.LineCount(), lines);
    EXPECT_LT(cut.quads, 10u);
    // A box shorter than one line still shows the first one.
    text.rectTransform()->SetSizeDelta({150, 5});
    EXPECT_EQ(Draw().quads, cut.quads);
    text.SetVerticalOverflow(VerticalWrapMode::Overflow);
    EXPECT_EQ(Draw().quads, 22u);  // every letter but the spaces
}

TEST_F(TextTest, GlyphsAreRasterisedAtTheScreensPixelSize) {
    Camera::SetScreenSize({1500, 2668});  // two pixels per unit
    Text& text = MakeText("H", {400, 200}, TextAnchor::UpperLeft);
    const Box big = Draw();
    Camera::SetScreenSize({750, 1334});
    const Box small = Draw();
    EXPECT_NEAR((big.max.y - big.min.y) / (small.max.y - small.min.y), 2.0f, 0.1f);
    EXPECT_NEAR(text.PreferredSize(1.0f).y, font->LineHeight(40), 1.0f);
}

TEST_F(TextTest, AScaleAnimationRasterisesAtTheRestingSizeNotAtEverySizeOnTheWay) {
    Text& text = MakeText("Go", {400, 200}, TextAnchor::MiddleCenter);
    Transform& t = text.gameObject().transform();
    const auto& atlas = *font->AtlasTexture();
    Draw();  // at rest: its glyphs go into the atlas once
    const auto rested = atlas.Version();
    const float restHeight = Draw().max.y - Draw().min.y;
    // A window scaling in from nothing draws the same glyphs ever larger without new ones.
    for (float scale = 0.05f; scale < 1.0f; scale += 0.05f) {
        t.SetLocalScale(glm::vec3(scale));
        const Box b = Draw();
        EXPECT_NEAR((b.max.y - b.min.y) / restHeight, scale, 0.02f) << scale;
    }
    EXPECT_EQ(atlas.Version(), rested);
    // Larger than at rest, it is rasterised at the next half step (1.5) once, however it moves.
    for (float scale : {1.1f, 1.2f, 1.3f, 1.4f}) {
        t.SetLocalScale(glm::vec3(scale));
        Draw();
    }
    const auto grownOnce = atlas.Version();
    EXPECT_NE(grownOnce, rested);
    t.SetLocalScale(glm::vec3(1.25f));
    Draw();
    t.SetLocalScale(glm::vec3(1.0f));
    Draw();
    EXPECT_EQ(atlas.Version(), grownOnce);
}

TEST(CanvasRaster, TextDensityFollowsTheScaleAtRest) {
    struct Case {
        float onScreen, graphicScale, canvasScale, expected;
    } cases[] = {
        {2.0f, 1.0f, 1.0f, 2.0f},     // at rest: exactly the screen's density
        {1.0f, 0.5f, 1.0f, 2.0f},     // half size: rasterised at full size
        {0.02f, 0.01f, 1.0f, 2.0f},   // scaling in from almost nothing
        {3.0f, 1.5f, 1.5f, 3.0f},     // the canvas's own scale does not count as the graphic's
        {1.2f, 1.2f, 1.0f, 1.5f},     // enlarged: the next half step
        {2.0f, 2.0f, 1.0f, 2.0f},
        {1.0f, -1.0f, 1.0f, 1.0f},    // mirrored
        {0.0f, 0.0f, 1.0f, 0.0f},     // gone: nothing to rasterise
        {1.0f, 1.0f, 0.0f, 1.0f},     // no canvas scale: the screen's density
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Canvas::RasterPixelsPerUnit(c.onScreen, c.graphicScale, c.canvasScale), c.expected)
            << c.onScreen << " " << c.graphicScale << " " << c.canvasScale;
}

TEST_F(TextTest, WithoutAFontItDrawsNothingAndSaysSoOnce) {
    Text& text = MakeText("hello", {400, 200}, TextAnchor::UpperLeft);
    text.SetFont(nullptr);
    LogCapture log;
    EXPECT_EQ(Draw().quads, 0u);
    Draw();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    Text::SetDefaultFont(font);
    EXPECT_EQ(Draw().quads, 5u);
}

}  // namespace
}  // namespace eng
