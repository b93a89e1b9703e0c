// The headless renderer: plans every frame exactly like a real backend, so its draw counts are
// the real ones, and draws nothing. Pure logic tests and --headless runs use it.
#pragma once

#include "engine/render/Renderer.h"

namespace eng {

// Plans every frame like a real backend (so its counts are the real ones) and draws nothing.
class NullRenderer final : public Renderer {
public:
    std::string_view Name() const override { return "null"; }
    bool Render(const RenderFrame& frame) override;
    const RenderStats& LastStats() const override { return plan_.stats; }
    std::optional<Texture> ReadPixels() override { return std::nullopt; }
    int FramesRendered() const { return frames_; }
    const RenderPlan& LastPlan() const { return plan_; }

private:
    RenderPlan plan_;
    int frames_ = 0;
};

}  // namespace eng
