/*
 * Checks the two ways a tier is chosen, from a graphics driver's renderer string or from an exact
 * name, and the settings that ForTier derives from a tier. The settings are compared between tiers
 * rather than with fixed sizes, apart from multisampling, which has to be off in software.
 */
#include <gtest/gtest.h>

#include "engine/render/RenderQuality.h"

namespace {

using eng::RenderQuality;
using eng::RenderTier;

TEST(RenderQuality, SoftwareRasterizersAreTheSoftwareTier) {
    // The marker can sit deep inside the string, as SwiftShader does within the ANGLE line. "Mesa"
    // alone decides nothing, since the hardware Intel driver carries it too.
    const struct {
        const char* renderer;
        RenderTier tier;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", RenderTier::Software},
        {"softpipe", RenderTier::Software},
        {"Google SwiftShader", RenderTier::Software},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", RenderTier::Software},
        {"Software Rasterizer", RenderTier::Software},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", RenderTier::Gpu},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", RenderTier::Gpu},
        {"Adreno (TM) 640", RenderTier::Gpu},
        {"", RenderTier::Gpu},
    };
    for (const auto& c : cases) EXPECT_EQ(RenderQuality::DetectTier(c.renderer), c.tier) << c.renderer;
}

TEST(RenderQuality, TiersSpendLessOnSoftwareAndParseByName) {
    const RenderQuality gpu = RenderQuality::ForTier(RenderTier::Gpu);
    const RenderQuality software = RenderQuality::ForTier(RenderTier::Software);
    EXPECT_GT(gpu.msaaSamples, 1);
    EXPECT_EQ(software.msaaSamples, 0);
    EXPECT_LT(software.shadowMapSize, gpu.shadowMapSize);
    EXPECT_LT(software.shadowTaps, gpu.shadowTaps);
    EXPECT_EQ(RenderQuality::ParseTier("gpu"), RenderTier::Gpu);
    EXPECT_EQ(RenderQuality::ParseTier("software"), RenderTier::Software);
    // Names match by exact case, and an unknown one gives a result that tests false.
    EXPECT_FALSE(RenderQuality::ParseTier("GPU"));
    EXPECT_FALSE(RenderQuality::ParseTier(""));
}

}  // namespace
