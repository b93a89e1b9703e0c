// Texture storage: filled construction, coverage textures and PNG round trips keep every pixel;
// an image read from a file lets its pixels go and reads them again when asked, one changed in
// memory never does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/Texture.h"

namespace {

using namespace eng;

TEST(Texture, FillsEveryPixelWithTheGivenColour) {
    for (const glm::u8vec4 fill : {glm::u8vec4(0), glm::u8vec4(255, 255, 255, 0), glm::u8vec4(1, 2, 3, 4)}) {
        Texture t(7, 5, fill);
        ASSERT_EQ(t.Pixels().size(), 7u * 5u * 4u);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) ASSERT_EQ(t.Pixel(x, y), fill) << x << "," << y;
        t.Resize(3, 2, glm::u8vec4(9, 8, 7, 6));
        EXPECT_EQ(t.Pixels().size(), 3u * 2u * 4u);
        EXPECT_EQ(t.Pixel(2, 1), glm::u8vec4(9, 8, 7, 6));
    }
}

TEST(Texture, CoverageTextureKeepsOneBytePerPixelAndReadsAsWhiteWithAlpha) {
    Texture t = Texture::Coverage(5, 3);
    EXPECT_EQ(t.Format(), TextureFormat::Coverage8);
    ASSERT_EQ(t.Pixels().size(), 5u * 3u);
    EXPECT_EQ(t.Pixel(4, 2), glm::u8vec4(255, 255, 255, 0));
    t.SetPixel(1, 1, glm::u8vec4(10, 20, 30, 200));  // only the alpha is kept
    EXPECT_EQ(t.Pixel(1, 1), glm::u8vec4(255, 255, 255, 200));
    const std::uint8_t glyph[] = {1, 2, 3, 4, 5, 6};  // 3 x 2, clipped at the right edge
    t.Blit(glyph, 3, 2, 3, 0);
    EXPECT_EQ(t.Pixel(3, 0).a, 1);
    EXPECT_EQ(t.Pixel(4, 1).a, 5);
    const Texture copy = t;
    EXPECT_EQ(copy.Format(), TextureFormat::Coverage8);
    EXPECT_EQ(copy.Pixels(), t.Pixels());
    t.Resize(2, 8);
    EXPECT_EQ(t.Pixels().size(), 2u * 8u);

    // Written out it is an ordinary white image with the coverage for alpha.
    const auto file = std::filesystem::temp_directory_path() / "tbx_texture_coverage.png";
    std::string error;
    ASSERT_TRUE(copy.WritePng(file, &error)) << error;
    const auto back = Texture::Load(file, &error);
    std::filesystem::remove(file);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->Format(), TextureFormat::Rgba8);
    EXPECT_EQ(back->Pixel(1, 1), glm::u8vec4(255, 255, 255, 200));
    EXPECT_EQ(back->Pixel(4, 1), glm::u8vec4(255, 255, 255, 5));
}

TEST(Texture, PngRoundTripKeepsSizeAndPixels) {
    Texture t(6, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) t.SetPixel(x, y, glm::u8vec4(x * 40, y * 80, 255 - x * 40, 128 + x));
    const auto file = std::filesystem::temp_directory_path() / "tbx_texture_roundtrip.png";
    std::string error;
    ASSERT_TRUE(t.WritePng(file, &error)) << error;
    const auto back = Texture::Load(file, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->Width(), 6);
    EXPECT_EQ(back->Height(), 3);
    EXPECT_EQ(back->Pixels(), t.Pixels());
    EXPECT_EQ(back->name, "tbx_texture_roundtrip");
    std::filesystem::remove(file);
}

TEST(Texture, ReleasedPixelsComeBackFromTheFileAndChangedImagesKeepTheirs) {
    Texture drawn(4, 4, glm::u8vec4(10, 20, 30, 255));
    const auto file = std::filesystem::temp_directory_path() / "tbx_texture_release.png";
    std::string error;
    ASSERT_TRUE(drawn.WritePng(file, &error)) << error;

    drawn.ReleasePixels();  // made in code: nothing to read it back from
    EXPECT_TRUE(drawn.HoldsPixels());

    auto loaded = Texture::Load(file, &error);
    ASSERT_TRUE(loaded) << error;
    ASSERT_TRUE(loaded->Reloadable());
    loaded->ReleasePixels();
    EXPECT_FALSE(loaded->HoldsPixels());
    EXPECT_EQ(loaded->Width(), 4);
    EXPECT_EQ(loaded->Pixel(3, 3), glm::u8vec4(10, 20, 30, 255));  // read again
    const Texture copy = *loaded;
    EXPECT_TRUE(copy.Reloadable());

    loaded->SetPixel(0, 0, glm::u8vec4(1, 2, 3, 4));  // changed: the file no longer says it
    EXPECT_FALSE(loaded->Reloadable());
    loaded->ReleasePixels();
    EXPECT_EQ(loaded->Pixel(0, 0), glm::u8vec4(1, 2, 3, 4));

    // A file gone after the release shows magenta, never stale or missing memory.
    auto gone = Texture::Load(file, &error);
    ASSERT_TRUE(gone) << error;
    gone->ReleasePixels();
    std::filesystem::remove(file);
    EXPECT_EQ(gone->Pixel(1, 1), glm::u8vec4(255, 0, 255, 255));
    EXPECT_EQ(gone->Pixels().size(), 4u * 4u * 4u);
}

}  // namespace
