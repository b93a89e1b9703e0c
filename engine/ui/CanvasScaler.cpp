// The width-or-height rule of the interface frame.
#include "engine/ui/CanvasScaler.h"

namespace eng {

float CanvasScaler::ScaleFor(glm::vec2 screen, glm::vec2 reference) {
    if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f)
        return 1.0f;
    const bool narrower = screen.x / screen.y < reference.x / reference.y;
    return narrower ? screen.x / reference.x : screen.y / reference.y;
}

glm::vec2 CanvasScaler::FrameFor(glm::vec2 screen, glm::vec2 reference) {
    if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f)
        return reference;
    const bool narrower = screen.x / screen.y < reference.x / reference.y;
    // Computed the same way round as the game's own helpers, so both give equal floats.
    return narrower ? glm::vec2{reference.x, reference.x / screen.x * screen.y}
                    : glm::vec2{reference.y / screen.y * screen.x, reference.y};
}

float CanvasScaler::ScaleFactor(glm::vec2 screen) const {
    if (desc_.scaleMode == ScaleMode::ConstantPixelSize)
        return desc_.scaleFactor > 0.0f ? desc_.scaleFactor : 1.0f;
    return ScaleFor(screen, desc_.referenceResolution);
}

}  // namespace eng
