// The headless renderer: draws nothing, and plans a frame exactly like a real backend only when
// its counts or plan are asked for, so they are the real ones while a headless frame that nobody
// inspects pays no planning. Pure logic tests and --headless runs use it.
#pragma once

#include "engine/render/Renderer.h"

namespace eng {

// Render only notes the frame; the first LastStats/LastPlan after it plans that frame. The frame
// must stay alive and unchanged until then (the platform reads the counts straight after Render).
class NullRenderer final : public Renderer {
public:
    std::string_view Name() const override { return "null"; }
    bool Render(const RenderFrame& frame) override;
    const RenderStats& LastStats() const override { return LastPlan().stats; }
    std::optional<Texture> ReadPixels() override { return std::nullopt; }
    int FramesRendered() const { return frames_; }
    // The plan of the last rendered frame (empty before the first).
    const RenderPlan& LastPlan() const;

private:
    mutable RenderPlan plan_;
    // The rendered frame not yet planned; nullptr once plan_ holds it.
    mutable const RenderFrame* pending_ = nullptr;
    int frames_ = 0;
};

}  // namespace eng
