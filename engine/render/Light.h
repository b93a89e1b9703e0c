// The scene's directional light: it shines along its transform's forward axis. It also carries
// the hemisphere ambient (sky from above, ground from below) and the shadow settings, so one
// object in a template sets the whole lighting. The first enabled Light added is used.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/EnabledRegistry.h"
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

    // Every Light active and enabled, in any scene, in the order they were added.
    static const std::vector<Light*>& AllEnabled() { return EnabledRegistry<Light>::All(); }

protected:
    void OnEnable() override { listing_.Join(*this); }
    void OnDisable() override { listing_.Leave(); }

private:
    EnabledRegistry<Light>::Member listing_;
};

}  // namespace eng
