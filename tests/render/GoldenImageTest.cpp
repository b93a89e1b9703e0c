// One composed scene (items from the mesh assets on a floor, glass, particles, UI panel and text)
// drawn at the GPU tier (multisampled, the large nine-tap shadow map) and compared with
// tests/render/golden/composed.png, which was drawn with 4x multisampling. Drivers differ in the last bits of shading, so
// the comparison allows a small mean difference and a few off pixels, not a changed picture.
// To refresh the stored image after an intended change of the look:
//   TBX_UPDATE_GOLDEN=1 ./build/<dir>/tests/test_render --gtest_filter='Golden*'
// then look at tests/render/golden/composed.png before committing it.
#include <cstdlib>
#include <filesystem>

#include <glm/gtc/matrix_transform.hpp>

#include "OffscreenGl.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Paths.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Sprite.h"
#include "engine/render/UIGeometry.h"

namespace {

using namespace eng;
using tbxtest::OffscreenGl;
namespace fs = std::filesystem;

class Golden : public OffscreenGl {};

TEST_F(Golden, ComposedSceneMatchesTheStoredImage) {
    const char* source = std::getenv("TBX_SOURCE");
    if (!source) GTEST_SKIP() << "TBX_SOURCE is not set (run through ctest)";
    AssetDatabase assets(Paths::AssetRoot());
    RenderFrame f;
    f.size = {192, 256};
    f.camera = LookAt({0, 1.2f, -2.6f}, {0, 0.3f, 0}, 40.0f, f.size);
    f.camera.clearColor = {0.98f, 0.90f, 0.80f, 1};
    f.light.direction = glm::normalize(glm::vec3(0.4f, -1.0f, 0.6f));
    auto floorMat = assets.Load<Material>("Material/Floor_Oak");
    auto itemMat = assets.Load<Material>("Material/Item");
    auto glassMat = assets.Load<Material>("Material/Glass");
    ASSERT_TRUE(floorMat && itemMat && glassMat) << "assets missing under " << assets.Root();
    f.meshes.push_back({std::make_shared<const Mesh>(Primitives::Quad({6, 6})), floorMat,
                        glm::rotate(glm::mat4(1), glm::radians(90.0f), {1, 0, 0})});
    const char* items[] = {"Apple", "Teapot", "GiftBox"};
    for (int i = 0; i < 3; ++i) {
        auto mesh = assets.Load<Mesh>(std::string("Mesh/Item/") + items[i]);
        ASSERT_TRUE(mesh) << items[i];
        f.meshes.push_back({mesh, itemMat,
                            glm::translate(glm::mat4(1), {(i - 1) * 0.55f, -mesh->ComputeBounds().min.y * 1.6f, 0}) *
                                glm::scale(glm::mat4(1), glm::vec3(1.6f))});
    }
    f.meshes.push_back({std::make_shared<const Mesh>(Primitives::Cylinder(0.3f, 0.5f, 32)), glassMat,
                        glm::translate(glm::mat4(1), {0.3f, 0.25f, 0.7f})});
    BillboardBatch sparkle;
    sparkle.blend = BillboardBlend::Additive;
    for (int i = 0; i < 5; ++i) sparkle.billboards.push_back({{-0.6f + i * 0.3f, 0.9f, -0.2f}, {0.15f, 0.15f}, 0, {1, 0.85f, 0.3f, 1}});
    f.billboards.push_back(sparkle);
    f.ui.BeginCanvas(0);
    if (auto panel = assets.Load<Sprite>("Atlas/UI/panel")) UIGeometry::Sliced(f.ui, *panel, {10, 200}, {182, 246}, glm::vec4(1), 0.5f);
    if (auto coins = assets.Load<Sprite>("Atlas/UI/coins")) UIGeometry::Simple(f.ui, coins.get(), {16, 204}, {54, 242}, glm::vec4(1));
    if (auto font = assets.Load<Font>("Font/Quicksand-Bold"))
        UIGeometry::Text(f.ui, font->Layout("1250", {28}), {62, 240}, {0.36f, 0.22f, 0.13f, 1});

    ASSERT_TRUE(GpuTier());
    const Texture image = Draw(f, *GpuTier());
    const fs::path golden = fs::path(source) / "tests/render/golden/composed.png";
    if (std::getenv("TBX_UPDATE_GOLDEN")) {
        std::string error;
        ASSERT_TRUE(image.WritePng(golden, &error)) << error;
        GTEST_SKIP() << "stored " << golden;
    }
    std::string error;
    const auto expected = Texture::Load(golden, &error);
    ASSERT_TRUE(expected) << error << " (refresh with TBX_UPDATE_GOLDEN=1, see this file's header)";
    ASSERT_EQ(expected->Width(), image.Width());
    ASSERT_EQ(expected->Height(), image.Height());
    double total = 0;
    int off = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const glm::ivec4 d = glm::abs(glm::ivec4(image.Pixel(x, y)) - glm::ivec4(expected->Pixel(x, y)));
            const int worst = std::max({d.r, d.g, d.b});
            total += (d.r + d.g + d.b) / 3.0;
            off += worst > 48;
        }
    const double mean = total / (image.Width() * image.Height());
    if (mean >= 2.0 || off >= image.Width() * image.Height() / 100)
        image.WritePng(fs::temp_directory_path() / "tbx_composed_actual.png", nullptr);
    EXPECT_LT(mean, 2.0) << "see " << (fs::temp_directory_path() / "tbx_composed_actual.png");
    EXPECT_LT(off, image.Width() * image.Height() / 100);
}

}  // namespace
