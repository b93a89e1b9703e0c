// Rendered pixels, offscreen: lighting, depth, transparency, UI, text, placeholders, shader errors.
#include <filesystem>

#include <glm/gtc/matrix_transform.hpp>

#include "OffscreenGl.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Primitives.h"
#include "engine/render/UIGeometry.h"
#include "engine/render/gl/GlShader.h"

namespace {

using namespace eng;
using tbxtest::OffscreenGl;

// The drawing tests fill a RenderFrame from Frame(), draw it through the fixture and probe pixels
// with At, whose coordinates match those of the UI: x to the right and y down from the top left
// corner. Colour gives a material without gloss, so no highlight disturbs the expected values.
// Where a surface should show its plain colour, a test sets the ambient light to white and the
// direct light to zero. UI colours that need no blending are compared exactly, while lit or
// blended ones get a range.
std::shared_ptr<const Material> Colour(glm::vec4 c, BlendMode blend = BlendMode::Opaque) {
    auto m = std::make_shared<Material>();
    m->SetColor("_Color", c);
    m->SetFloat("_Glossiness", 0.0f);
    m->blend = blend;
    return m;
}

class GlRender : public OffscreenGl {
protected:
    // The camera stands 4 units before the origin. With a 45 degree view it sees 2 * 4 *
    // tan(22.5), about 3.3 units, at that distance, so a 4 x 4 quad at the origin fills the
    // picture and one unit is about 39 pixels.
    RenderFrame Frame() {
        RenderFrame f;
        f.size = {128, 128};
        f.camera = LookAt({0, 0, -4}, {0, 0, 0}, 45.0f, f.size);
        // Off by default so that brightness depends on the light's angle alone; the shadow test
        // turns it on again.
        f.light.shadows = false;
        return f;
    }
};

TEST_F(GlRender, LitRedBoxIsRedOnItsLitFaceAndDarkerOnTheOther) {
    RenderFrame f = Frame();
    // Turned 45 degrees so the camera sees two faces: -x (left on screen) and -z (right).
    f.meshes.push_back({std::make_shared<const Mesh>(Primitives::Box({1.2f, 1.2f, 1.2f})), Colour({1, 0, 0, 1}),
                        glm::rotate(glm::mat4(1), glm::radians(45.0f), {0, 1, 0})});
    // In the world the two visible faces look along (-0.7, 0, -0.7) and (0.7, 0, -0.7). Against
    // this light the left one scores about 0.83 and the right one about -0.55, so the right face
    // gets ambient light only.
    f.light.direction = glm::normalize(glm::vec3(1, 0, 0.2f));  // from -x: the left face is lit
    // Equal sky and ground colours make the ambient light the same for every direction a face may
    // look in.
    f.light.skyColor = f.light.groundColor = glm::vec3(0.3f);
    const Texture img = Draw(f);
    // The box's near edge stands at the centre, x = 64, so the probes lie 20 pixels to either side
    // of it, one on each face.
    const glm::ivec4 lit = At(img, 44, 64), shaded = At(img, 84, 64);
    EXPECT_GT(lit.r, 200) << lit.r;
    EXPECT_LT(lit.g, 30);
    EXPECT_LT(lit.b, 30);
    EXPECT_GT(shaded.r, 40);  // ambient keeps it visibly red
    EXPECT_LT(shaded.r, lit.r - 80);
    EXPECT_EQ(At(img, 2, 2), glm::ivec4(0, 0, 0, 255));  // background
}

TEST_F(GlRender, NearerSurfaceWinsWhateverTheOrder) {
    const auto quad = std::make_shared<const Mesh>(Primitives::Quad({2, 2}));
    // Both orders are needed: if the last one drawn simply won, the round with the near quad first
    // would show blue.
    for (bool nearFirst : {true, false}) {
        RenderFrame f = Frame();
        MeshDraw nearDraw{quad, Colour({0, 1, 0, 1}), glm::translate(glm::mat4(1), {0, 0, -0.5f})};
        // Shifted by 0.4, the far quad spans x from -0.6 to 1.4 and still lies behind the centre,
        // where the probe is.
        MeshDraw farDraw{quad, Colour({0, 0, 1, 1}), glm::translate(glm::mat4(1), {0.4f, 0, 0.5f})};
        f.meshes = nearFirst ? std::vector<MeshDraw>{nearDraw, farDraw} : std::vector<MeshDraw>{farDraw, nearDraw};
        f.light.skyColor = f.light.groundColor = glm::vec3(1.0f);
        f.light.intensity = 0.0f;
        const Texture img = Draw(f);
        const glm::ivec4 centre = At(img, 64, 64);
        EXPECT_GT(centre.g, 200) << "near first: " << nearFirst;
        EXPECT_LT(centre.b, 30);
    }
}

TEST_F(GlRender, TransparentSurfaceBlendsOverWhatIsBehind) {
    RenderFrame f = Frame();
    const auto quad = std::make_shared<const Mesh>(Primitives::Quad({3, 3}));
    f.light.skyColor = f.light.groundColor = glm::vec3(1.0f);
    f.light.intensity = 0.0f;
    // Listed first although it is nearer to the camera, so the renderer itself has to draw it
    // after the opaque quad; otherwise it would blend with the empty background.
    f.meshes.push_back({quad, Colour({0, 0, 1, 0.5f}, BlendMode::Transparent), glm::translate(glm::mat4(1), {0, 0, -1})});
    f.meshes.push_back({quad, Colour({1, 0, 0, 1}), glm::translate(glm::mat4(1), {0, 0, 1})});
    const glm::ivec4 c = At(Draw(f), 64, 64);
    // Half of blue over red leaves 0.5 * 255, about 128, in both channels.
    EXPECT_NEAR(c.r, 128, 12);
    EXPECT_NEAR(c.b, 128, 12);
}

TEST_F(GlRender, UIOverTheSceneWithHalfFillAndGroupAlpha) {
    RenderFrame f = Frame();
    f.meshes.push_back({std::make_shared<const Mesh>(Primitives::Quad({4, 4})), Colour({1, 0, 0, 1}), glm::mat4(1)});
    f.light.skyColor = f.light.groundColor = glm::vec3(1.0f);
    f.light.intensity = 0.0f;
    Sprite white;
    // A white texture leaves the fill colour as it is, which the exact comparison below relies on.
    white.texture = Texture::White();
    f.ui.BeginCanvas(5);
    // Half of 128 pixels fills x from 0 to 64, so the probe at 20 is green and the one at 100 sees
    // the red quad behind.
    UIGeometry::Filled(f.ui, &white, {0, 0}, {128, 40}, {0, 1, 0, 1}, FillMethod::Horizontal, FillOrigin::Left, 0.5f);
    // A canvas group at half alpha multiplies its graphics' alpha.
    f.ui.BeginCanvas(1);
    f.ui.AddRect({0, 80}, {128, 128}, {0, 0, 1, 0.5f});
    const Texture img = Draw(f);
    EXPECT_EQ(glm::ivec3(At(img, 20, 20)), glm::ivec3(0, 255, 0));    // filled half
    EXPECT_EQ(glm::ivec3(At(img, 100, 20)), glm::ivec3(255, 0, 0));   // unfilled half shows the scene
    const glm::ivec4 faded = At(img, 64, 100);
    EXPECT_NEAR(faded.r, 128, 3);
    EXPECT_NEAR(faded.b, 128, 3);
}

TEST_F(GlRender, CanvasesDrawInSortingOrderAndClipRectsCut) {
    RenderFrame f = Frame();
    // The sorting numbers put the canvases in the order -3, 10, 20. In the order they are begun,
    // cyan would cover yellow and show at x = 100.
    f.ui.BeginCanvas(10);
    f.ui.AddRect({0, 0}, {128, 128}, {1, 1, 0, 1});
    f.ui.BeginCanvas(-3);  // begun later, drawn first: covered
    f.ui.AddRect({0, 0}, {128, 128}, {0, 1, 1, 1});
    f.ui.SetClip({0, 0, 64, 128});
    f.ui.BeginCanvas(20);
    f.ui.SetClip({0, 0, 64, 128});
    // The rectangle spans the whole width but the clip ends at x = 64, so magenta shows at 20 and
    // the yellow canvas below shows at 100.
    f.ui.AddRect({0, 0}, {128, 128}, {1, 0, 1, 1});
    const Texture img = Draw(f);
    EXPECT_EQ(glm::ivec3(At(img, 20, 64)), glm::ivec3(255, 0, 255));
    EXPECT_EQ(glm::ivec3(At(img, 100, 64)), glm::ivec3(255, 255, 0));
}

TEST_F(GlRender, TextPutsGlyphPixelsWhereTheLayoutSays) {
    const std::filesystem::path face = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
    if (!std::filesystem::exists(face)) GTEST_SKIP() << "fonts-quicksand missing";
    std::string error;
    auto font = Font::Load(face, &error);
    ASSERT_TRUE(font) << error;
    RenderFrame f = Frame();
    const TextLayout layout = font->Layout("HI", {64});
    UIGeometry::Text(f.ui, layout, {10, 110}, {1, 1, 1, 1});
    const Texture img = Draw(f);
    int inked = 0, outside = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // Half brightness as the limit leaves the faint smoothed rims of the glyphs out of
            // both counts.
            const bool lit = At(img, x, y).r > 128;
            bool inGlyph = false;
            // Glyph rectangles are relative to the text's origin, hence the added 10 and 110. The
            // half pixel tests the pixel's centre.
            for (const auto& g : layout.glyphs)
                inGlyph |= x + 0.5f >= 10 + g.min.x && x + 0.5f <= 10 + g.max.x && y + 0.5f >= 110 + g.min.y &&
                           y + 0.5f <= 110 + g.max.y;
            inked += lit && inGlyph;
            outside += lit && !inGlyph;
        }
    EXPECT_GT(inked, 300);  // two bold capitals at 64 px
    // Catches glyphs that are shifted or too large, which the ink count alone could let through.
    EXPECT_EQ(outside, 0);
}

TEST_F(GlRender, CoverageAndColourTexturesShareABatchEachSampledItsOwnWay) {
    // A glyph atlas holds coverage alone; drawn beside a colour image in one batch, the glyphs
    // take the quad's colour and the image keeps its own.
    auto coverage = std::make_shared<Texture>(Texture::Coverage(4, 4));
    // Columns 0 and 1 are fully covered, columns 2 and 3 not at all.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) coverage->SetPixel(x, y, {0, 0, 0, x < 2 ? 255 : 0});
    coverage->mipmaps = false;
    auto colour = std::make_shared<Texture>(4, 4, glm::u8vec4(255, 0, 0, 255));
    colour->mipmaps = false;
    const auto quad = [](glm::vec2 a, glm::vec2 b, std::shared_ptr<const Texture> t, glm::vec4 c) {
        UIQuad q;
        // The top edge gets v = 1 and the bottom edge v = 0, as texture coordinates run upwards
        // while screen y runs down.
        q.v[0] = {{a.x, a.y}, {0, 1}, c};
        q.v[1] = {{b.x, a.y}, {1, 1}, c};
        q.v[2] = {{b.x, b.y}, {1, 0}, c};
        q.v[3] = {{a.x, b.y}, {0, 0}, c};
        q.texture = std::move(t);
        return q;
    };
    RenderFrame f = Frame();
    f.ui.AddQuad(quad({0, 0}, {64, 128}, coverage, {0, 1, 0, 1}));
    f.ui.AddQuad(quad({64, 0}, {128, 128}, colour, {1, 1, 1, 1}));
    const Texture img = Draw(f);
    // Four texels over 64 pixels have their centres at 8, 24, 40 and 56. Probing at 8 and 56 keeps
    // smoothing between the two halves out of the result.
    EXPECT_EQ(glm::ivec3(At(img, 8, 64)), glm::ivec3(0, 255, 0));  // covered: the quad's green
    EXPECT_EQ(glm::ivec3(At(img, 56, 64)), glm::ivec3(0, 0, 0));   // uncovered: the background
    EXPECT_EQ(glm::ivec3(At(img, 96, 64)), glm::ivec3(255, 0, 0)); // the image's own red
}

TEST_F(GlRender, ATextureChangedAfterItWasDrawnShowsItsNewPixels) {
    // As a glyph atlas taking new glyphs: drawn, changed, drawn again, several times over.
    auto texture = std::make_shared<Texture>(4, 4, glm::u8vec4(255, 0, 0, 255));
    auto m = std::make_shared<Material>();
    m->shader = std::string(kShaderUnlit);
    m->texture = texture;
    RenderFrame f = Frame();
    // The mesh's material shares this texture, so later SetPixel calls reach the renderer without
    // the frame being built again.
    f.meshes.push_back({std::make_shared<const Mesh>(Primitives::Quad({4, 4})), m, glm::mat4(1)});
    // The first colour is the one the texture starts with; the three after it show only if the
    // renderer notices the change and uploads the pixels again.
    const glm::u8vec4 colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
    for (const glm::u8vec4 colour : colours) {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, colour);
        const Texture img = Draw(f);
        EXPECT_EQ(glm::ivec3(At(img, 64, 64)), glm::ivec3(colour)) << glm::ivec3(colour).r;
    }
}

TEST_F(GlRender, MissingTextureShowsThePlaceholderChecker) {
    RenderFrame f = Frame();
    auto m = std::make_shared<Material>();
    m->shader = std::string(kShaderUnlit);
    m->texture = Texture::Placeholder();
    // Repeats the checker four times each way, so many fields of both colours fall under the
    // sample grid.
    m->textureTransform = {4, 4, 0, 0};
    f.meshes.push_back({std::make_shared<const Mesh>(Primitives::Quad({4, 4})), m, glm::mat4(1)});
    const Texture img = Draw(f);
    int magenta = 0, dark = 0;
    // Steps of 4 from 16 to 108 give 24 x 24 = 576 samples, of which each colour must take more
    // than 100. A plain fill fails one of the two counts.
    for (int y = 16; y < 112; y += 4)
        for (int x = 16; x < 112; x += 4) {
            const glm::ivec4 p = At(img, x, y);
            magenta += p.r > 200 && p.b > 200 && p.g < 50;
            dark += p.r < 40 && p.g < 40 && p.b < 40;
        }
    EXPECT_GT(magenta, 100);
    EXPECT_GT(dark, 100);
}

TEST_F(GlRender, ShaderErrorsNameTheFileLineAndDriverMessage) {
    // The vertex text is valid, so the error can come from the fragment text alone.
    const char* vertex = "\nlayout(location = 0) in vec3 aPosition;\nvoid main() { gl_Position = vec4(aPosition, 1.0); }\n";
    const char* fragment = "\nout vec4 fragColor;\nvoid main() {\n    fragColor = vec4(undefinedThing);\n}\n";
    gl::GlShader shader;
    std::string error;
    EXPECT_FALSE(shader.Build("broken", {vertex, "shaders/test.vert", 10}, {fragment, "shaders/test.frag", 20},
                              gl::GlslDialect::Desktop330, &error));
    // The bad line is the fourth of the fragment text, which starts at line 20 of its file.
    EXPECT_NE(error.find("shaders/test.frag:23:"), std::string::npos) << error;
    EXPECT_NE(error.find("undefinedThing"), std::string::npos) << error;
}

TEST_F(GlRender, ShadowDarkensTheFloorUnderABox) {
    RenderFrame f = Frame();
    f.camera = LookAt({0, 4, -3}, {0, 0, 0}, 50.0f, f.size);
    f.light.shadows = true;
    f.light.shadowStrength = 0.8f;
    // Straight down, so the shadow lies right below the box: x from 0.8 to 1.6 and z from -0.4 to
    // 0.4.
    f.light.direction = glm::vec3(0, -1, 0);
    f.light.skyColor = f.light.groundColor = glm::vec3(0.2f);
    f.meshes.push_back({std::make_shared<const Mesh>(Primitives::Quad({6, 6})), Colour({1, 1, 1, 1}),
                        glm::rotate(glm::mat4(1), glm::radians(90.0f), {1, 0, 0})});
    f.meshes.push_back({std::make_shared<const Mesh>(Primitives::Box({0.8f, 0.2f, 0.8f})), Colour({1, 1, 1, 1}),
                        glm::translate(glm::mat4(1), {1.2f, 0.8f, 0})});
    const Texture img = Draw(f);
    // The box floats above x = 1.2 (right of centre); its shadow falls straight down onto the
    // floor. The clear colour is black, so the darkest non-black pixel is floor in shadow.
    int darkest = 255, shadowed = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const int r = At(img, x, y).r;
            if (r > 20) darkest = std::min(darkest, r);
            // Counts the band between the black background and the bright open floor, so that a
            // few stray dark pixels are not enough.
            shadowed += r > 20 && r < 150;
        }
    // Lies left of the centre, on the side away from the box, and serves as the brightness of
    // unshadowed floor.
    const int open = At(img, 30, 40).r;
    EXPECT_GT(open, 200);
    EXPECT_LT(darkest, open - 80);
    EXPECT_GT(shadowed, 60);
}

}  // namespace
