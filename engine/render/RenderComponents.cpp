// Template registration of MeshFilter, MeshRenderer and Light.
#include "engine/render/RenderComponents.h"

#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<MeshFilter, MeshFilterDesc>("MeshFilter").Field("mesh", &MeshFilterDesc::mesh);
    registry.Register<MeshRenderer, MeshRendererDesc>("MeshRenderer")
        .Field("materials", &MeshRendererDesc::materials)
        .Field("material", &MeshRendererDesc::material)
        .Field("castShadows", &MeshRendererDesc::castShadows);
    registry.Register<Light>("Light")
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("skyColor", &Light::skyColor)
        .Field("groundColor", &Light::groundColor)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength);
}

}  // namespace eng
