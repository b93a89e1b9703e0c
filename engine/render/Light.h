// The scene's directional light: it shines along its transform's forward axis. It also carries
// the hemisphere ambient (sky from above, ground from below) and the shadow settings, so one
// object in a template sets the whole lighting. The first enabled Light found is used.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/RenderFrame.h"
#include "engine/scene/Component.h"

namespace eng {

class Light : public Component {
public:
    glm::vec3 color{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;
    glm::vec3 skyColor{0.62f, 0.60f, 0.62f};
    glm::vec3 groundColor{0.36f, 0.30f, 0.27f};
    bool shadows = true;
    float shadowStrength = 0.55f;

    // The light setup this component gives, its direction from the transform.
    LightSetup Setup() const;
};

}  // namespace eng
