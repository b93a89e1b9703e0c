// The headless backend: planning deferred to the first reader of the frame's counts.
#include "engine/render/NullRenderer.h"

namespace eng {

bool NullRenderer::Render(const RenderFrame& frame) {
    pending_ = &frame;
    ++frames_;
    return true;
}

const RenderPlan& NullRenderer::LastPlan() const {
    if (pending_) {
        plan_.Build(*pending_);
        pending_ = nullptr;
    }
    return plan_;
}

}  // namespace eng
