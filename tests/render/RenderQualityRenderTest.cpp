// The two quality tiers on the same frames: the look stays (same colours, shadows where they
// were), only the GPU tier smooths edges; the kept shadow map follows its casters; the
// multisampled target follows the frame's size.
#include <glm/gtc/matrix_transform.hpp>

#include "OffscreenGl.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"

namespace {

using namespace eng;
using tbxtest::OffscreenGl;

std::shared_ptr<const Material> Plain(glm::vec4 c, std::string_view shader = kShaderLit) {
    auto m = std::make_shared<Material>();
    m->SetColor("_Color", c);
    m->SetFloat("_Glossiness", 0.0f);
    m->shader = std::string(shader);
    return m;
}

class RenderTiers : public OffscreenGl {
protected:
    void SetUp() override {
        OffscreenGl::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(GpuTier());
        software_ = gl::GlRenderer::Create(nullptr, RenderTier::Software);
        ASSERT_TRUE(software_);
    }

    // A floor lit from straight above with a box floating over x = `boxX`.
    RenderFrame ShadowScene(float boxX) const {
        RenderFrame f;
        f.size = {128, 128};
        f.camera = LookAt({0, 4, -3}, {0, 0, 0}, 50.0f, f.size);
        f.light.shadows = true;
        f.light.shadowStrength = 0.8f;
        f.light.direction = glm::vec3(0, -1, 0);
        f.light.skyColor = f.light.groundColor = glm::vec3(0.2f);
        f.meshes.push_back({floor_, Plain({1, 1, 1, 1}), glm::rotate(glm::mat4(1), glm::radians(90.0f), {1, 0, 0})});
        f.meshes.push_back({box_, Plain({1, 1, 1, 1}), glm::translate(glm::mat4(1), {boxX, 0.8f, 0})});
        return f;
    }

    // Mean x of the floor's shadowed pixels (lit but dark), -1 without any. The rows of the
    // floor's far edge are left out: there the GPU tier blends floor into the black behind.
    static double ShadowCentreX(const Texture& img) {
        double sum = 0;
        int n = 0;
        for (int y = 24; y < img.Height(); ++y)
            for (int x = 0; x < img.Width(); ++x) {
                const int r = img.Pixel(x, y).r;
                if (r > 20 && r < 150) {
                    sum += x;
                    ++n;
                }
            }
        return n > 30 ? sum / n : -1;
    }

    std::unique_ptr<gl::GlRenderer> software_;
    std::shared_ptr<const Mesh> floor_ = std::make_shared<const Mesh>(Primitives::Quad({6, 6}));
    std::shared_ptr<const Mesh> box_ = std::make_shared<const Mesh>(Primitives::Box({0.8f, 0.2f, 0.8f}));
};

TEST_F(RenderTiers, SameLookOnBothTiersAndOnlyTheGpuTierSmoothsEdges) {
    // A white box turned 30 degrees, unlit on black: any grey pixel is a blended edge sample.
    RenderFrame f;
    f.size = {128, 128};
    f.camera = LookAt({0, 0, -4}, {0, 0, 0}, 45.0f, f.size);
    f.light.shadows = false;
    f.meshes.push_back({std::make_shared<const Mesh>(Primitives::Box({1.4f, 1.4f, 1.4f})), Plain({1, 1, 1, 1}, kShaderUnlit),
                        glm::rotate(glm::mat4(1), glm::radians(30.0f), {0, 0, 1})});
    const Texture gpu = Draw(f, *GpuTier());
    const Texture soft = Draw(f, *software_);
    int greyGpu = 0, greySoft = 0, whiteGpu = 0, whiteSoft = 0;
    double difference = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const int g = gpu.Pixel(x, y).r, s = soft.Pixel(x, y).r;
            greyGpu += g > 10 && g < 245;
            greySoft += s > 10 && s < 245;
            whiteGpu += g >= 245;
            whiteSoft += s >= 245;
            difference += std::abs(g - s);
        }
    EXPECT_EQ(greySoft, 0);
    EXPECT_GT(greyGpu, 100);  // about the silhouette's length in pixels
    EXPECT_NEAR(whiteGpu, whiteSoft, whiteSoft / 20);
    EXPECT_LT(difference / (128 * 128), 4.0);

    // The multisampled target follows the frame's size.
    f.size = {64, 96};
    f.camera = LookAt({0, 0, -4}, {0, 0, 0}, 45.0f, f.size);
    const Texture small = Draw(f, *GpuTier());
    ASSERT_EQ(small.Width(), 64);
    ASSERT_EQ(small.Height(), 96);
    EXPECT_EQ(small.Pixel(32, 48).r, 255);
    EXPECT_EQ(small.Pixel(1, 1).r, 0);
}

TEST_F(RenderTiers, KeptShadowMapFollowsItsCasterOnBothTiers) {
    for (gl::GlRenderer* renderer : {GpuTier(), software_.get()}) {
        SCOPED_TRACE(renderer->Quality().Describe());
        const Texture right = Draw(ShadowScene(1.2f), *renderer);
        const Texture again = Draw(ShadowScene(1.2f), *renderer);  // drawn from the kept map
        EXPECT_EQ(renderer->LastStats().shadowDrawCalls, 0);
        const Texture left = Draw(ShadowScene(-1.2f), *renderer);
        EXPECT_GT(renderer->LastStats().shadowDrawCalls, 0);
        const double r = ShadowCentreX(right), a = ShadowCentreX(again), l = ShadowCentreX(left);
        ASSERT_GE(r, 0);
        ASSERT_GE(l, 0);
        EXPECT_DOUBLE_EQ(a, r);
        EXPECT_GT(r, 64);  // world +x is on the picture's right
        EXPECT_LT(l, 64);
    }
}

TEST_F(RenderTiers, ShadowsAsDarkOnBothTiers) {
    const Texture gpu = Draw(ShadowScene(1.2f), *GpuTier());
    const Texture soft = Draw(ShadowScene(1.2f), *software_);
    const auto darkest = [](const Texture& img) {
        int d = 255;
        for (int y = 0; y < img.Height(); ++y)
            for (int x = 0; x < img.Width(); ++x)
                if (const int r = img.Pixel(x, y).r; r > 20) d = std::min(d, r);
        return d;
    };
    EXPECT_NEAR(darkest(gpu), darkest(soft), 12);
    EXPECT_NEAR(ShadowCentreX(gpu), ShadowCentreX(soft), 3.0);
}

}  // namespace
