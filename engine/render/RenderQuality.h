// What the renderer spends per frame, chosen once the GL context exists and its renderer is known:
// a real GPU draws into a multisampled target resolved once a frame and filters a large shadow map
// with nine taps; a software rasterizer (llvmpipe, softpipe, SwiftShader), where every sample and
// tap is paid on the CPU, draws without multisampling into a smaller, 16-bit map filtered with
// four taps.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

enum class RenderTier { Software, Gpu };

struct RenderQuality {
    RenderTier tier = RenderTier::Gpu;
    int msaaSamples = 4;      // 0: drawn straight into the window's framebuffer
    int shadowMapSize = 2048;  // texels a side
    int shadowTaps = 9;       // 9: a 3 x 3 filter; 4: 2 x 2 (each tap is a hardware-filtered compare)
    int shadowDepthBits = 24;  // 16 halves the map's memory; the light's box is tight enough for it

    static RenderQuality ForTier(RenderTier tier);
    // The tier for a GL_RENDERER string: software for the known CPU rasterizers, GPU otherwise.
    static RenderTier DetectTier(std::string_view glRenderer);
    // "gpu" or "software" (the TBX_RENDER_TIER override); nothing for any other text.
    static std::optional<RenderTier> ParseTier(std::string_view name);
    // "gpu tier: 4x MSAA, 2048 shadow map (24-bit), 9 taps", for the log.
    std::string Describe() const;
};

}  // namespace eng
