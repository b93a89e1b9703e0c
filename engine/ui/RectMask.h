// Clips the graphics below it to its own rectangle (as seen on screen): they draw only inside it,
// are culled when wholly outside, and take no ray casts outside it. Scroll viewports carry one.
// Relies on its object having a RectTransform; without one it clips nothing.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace eng {

class Camera;

class RectMask final : public Component {
public:
    // The screen-aligned bounds of its rectangle seen through `camera` (nullptr: overlay):
    // min x, min y, max x, max y in pixels.
    glm::vec4 ScreenClip(const Camera* camera) const;
};

}  // namespace eng
