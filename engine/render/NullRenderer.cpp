// The headless backend.
#include "engine/render/NullRenderer.h"

namespace eng {

bool NullRenderer::Render(const RenderFrame& frame) {
    plan_.Build(frame);
    ++frames_;
    return true;
}

}  // namespace eng
