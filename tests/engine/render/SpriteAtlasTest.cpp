#include <gtest/gtest.h>

#include "engine/render/Sprite.h"

namespace {

using namespace eng;

TEST(SpriteAtlas, PacksWithoutOverlapAndKeepsPixels) {
    std::vector<SpriteAtlas::Source> sources;
    for (int i = 0; i < 20; ++i) {
        Texture t(10 + i * 7, 30 + (i * 13) % 50, glm::u8vec4(i * 10, 255 - i * 10, 7, 255));
        sources.push_back({"s" + std::to_string(i), t, glm::vec4(i % 3), {0.5f, 0.5f}});
    }
    std::string error;
    const auto atlas = SpriteAtlas::Pack("UI", sources, 1024, 2, &error);
    EXPECT_TRUE(error.empty()) << error;
    ASSERT_EQ(atlas.Count(), 20u);
    const auto tex = atlas.GetTexture();
    for (int i = 0; i < 20; ++i) {
        const auto s = atlas.Find("s" + std::to_string(i));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->texture, tex);
        EXPECT_EQ(s->Size(), glm::vec2(10 + i * 7, 30 + (i * 13) % 50));
        EXPECT_EQ(tex->Pixel(s->rect.x + s->rect.z / 2, s->rect.y + s->rect.w / 2), glm::u8vec4(i * 10, 255 - i * 10, 7, 255));
        EXPECT_NEAR(s->uv.x * tex->Width(), s->rect.x, 1e-3f);
        for (int k = 0; k < i; ++k) {
            const auto o = atlas.Find("s" + std::to_string(k));
            const bool apart = s->rect.x + s->rect.z <= o->rect.x || o->rect.x + o->rect.z <= s->rect.x ||
                               s->rect.y + s->rect.w <= o->rect.y || o->rect.y + o->rect.w <= s->rect.y;
            EXPECT_TRUE(apart) << i << " overlaps " << k;
        }
    }
    EXPECT_FALSE(atlas.Find("missing"));
}

TEST(SpriteAtlas, TooLargeSourcesAreReportedAndLeftOut) {
    std::vector<SpriteAtlas::Source> sources{{"big", Texture(300, 10)}, {"ok", Texture(10, 10)}};
    std::string error;
    const auto atlas = SpriteAtlas::Pack("UI", sources, 256, 2, &error);
    EXPECT_NE(error.find("big"), std::string::npos);
    EXPECT_TRUE(atlas.Find("ok"));
    EXPECT_FALSE(atlas.Find("big"));
}

}  // namespace

// The texture is no larger than the packing needs: half a square when that holds every sprite,
// growing (and still holding every sprite) when it does not.
TEST(SpriteAtlas, TextureSizeFollowsTheSpritesArea) {
    struct Case {
        int sprites, side;
        glm::ivec2 expected;
    } cases[] = {
        {8, 100, {512, 256}},   // 83k texels fit half of 512 x 512
        {24, 100, {512, 512}},  // 250k texels do not; five shelves of five fill the square
        {2, 300, {512, 1024}},  // two 302-wide cells cannot share a 512 shelf: grows tall
    };
    for (const Case& c : cases) {
        std::vector<SpriteAtlas::Source> sources;
        for (int i = 0; i < c.sprites; ++i)
            sources.push_back({"s" + std::to_string(i), Texture(c.side, c.side, glm::u8vec4(1, 2, 3, 4))});
        std::string error;
        const auto atlas = SpriteAtlas::Pack("UI", sources, 4096, 2, &error);
        EXPECT_TRUE(error.empty()) << error;
        EXPECT_EQ(atlas.Count(), std::size_t(c.sprites));
        const auto tex = atlas.GetTexture();
        EXPECT_EQ(glm::ivec2(tex->Width(), tex->Height()), c.expected) << c.sprites << " x " << c.side;
    }
}
