// Directional light component.
#include "engine/render/Light.h"

#include "engine/scene/Transform.h"

namespace eng {

// Copies the current lighting fields into a plain LightSetup by value, with the transform's
// forward axis brought to unit length for the direction.
LightSetup Light::Setup() const {
    LightSetup s;
    s.direction = glm::normalize(transform().Forward());
    s.color = color;
    s.intensity = intensity;
    s.skyColor = skyColor;
    s.groundColor = groundColor;
    s.shadows = shadows;
    s.shadowStrength = shadowStrength;
    return s;
}

}  // namespace eng
