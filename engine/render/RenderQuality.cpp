// Quality tiers of the renderer.
#include "engine/render/RenderQuality.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace eng {

// Turns a renderer string or an override word into a tier, and a tier into the numbers the
// renderer works with. DetectTier or ParseTier yields the tier, ForTier fills in its settings and
// Describe words them for the log; no state is kept between calls.
RenderQuality RenderQuality::ForTier(RenderTier tier) {
    if (tier == RenderTier::Software)
        return {.tier = tier, .msaaSamples = 0, .shadowMapSize = 1024, .shadowTaps = 4, .shadowDepthBits = 16};
    return {.tier = tier, .msaaSamples = 4, .shadowMapSize = 2048, .shadowTaps = 9, .shadowDepthBits = 24};
}

// Matches by substring on a lowercased copy, so letter case and surrounding text do not matter. An
// unknown or empty string counts as Gpu.
RenderTier RenderQuality::DetectTier(std::string_view glRenderer) {
    std::string lower(glRenderer);
    // The unsigned char parameter matters: std::tolower is undefined for negative char values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    static constexpr std::array<std::string_view, 5> kSoftware = {"llvmpipe", "softpipe", "swiftshader", "software rasterizer",
                                                                  "swrast"};
    for (std::string_view name : kSoftware)
        if (lower.find(name) != std::string::npos) return RenderTier::Software;
    return RenderTier::Gpu;
}

// The match is exact and case-sensitive: "GPU" gives nullopt.
std::optional<RenderTier> RenderQuality::ParseTier(std::string_view name) {
    if (name == "gpu") return RenderTier::Gpu;
    if (name == "software") return RenderTier::Software;
    return std::nullopt;
}

std::string RenderQuality::Describe() const {
    std::string text = tier == RenderTier::Gpu ? "gpu tier: " : "software tier: ";
    text += msaaSamples > 1 ? std::to_string(msaaSamples) + "x MSAA" : std::string("no MSAA");
    text += ", " + std::to_string(shadowMapSize) + " shadow map (" + std::to_string(shadowDepthBits) + "-bit), " +
            std::to_string(shadowTaps) + " taps";
    return text;
}

}  // namespace eng
