// Screen bounds of a mask's rectangle.
#include "engine/ui/RectMask.h"

#include "engine/render/UIDrawList.h"
#include "engine/ui/RectTransform.h"

namespace eng {

glm::vec4 RectMask::ScreenClip(const Camera* camera) const {
    const auto* rect = RectTransform::Of(&transform());
    if (!rect) return kNoClip;
    // Starts inside out so that the first corner replaces both bounds. All four corners are needed
    // because a rotated mask clips to the upright box around it.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& corner : rect->GetWorldCorners()) {
        const glm::vec2 p = RectTransform::WorldToScreenPoint(camera, corner);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi};
}

}  // namespace eng
