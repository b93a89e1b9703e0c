// The renderer interface: draws a RenderFrame into the current target. Backends: NullRenderer
// (headless, plans and counts only) and the OpenGL one (engine/render/gl, made by the platform).
#pragma once

#include <optional>
#include <string_view>

#include "engine/render/RenderFrame.h"
#include "engine/render/RenderPlan.h"
#include "engine/render/Texture.h"

namespace eng {

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual std::string_view Name() const = 0;
    // Draws the frame. False only after a failure the backend cannot go on from (already logged).
    virtual bool Render(const RenderFrame& frame) = 0;
    // Counts of the last Render (draw calls, triangles, batches).
    virtual const RenderStats& LastStats() const = 0;
    // The pixels of the last rendered frame, top row first; nothing for backends that do not draw.
    virtual std::optional<Texture> ReadPixels() = 0;
};

}  // namespace eng
