// Template registration of MeshFilter, MeshRenderer, Light, ParticleSystem and Animator.
#include "engine/render/RenderComponents.h"

#include "engine/render/Animator.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace eng {
namespace {

// Reads one particle field with the same rules (and messages) as a whole particle description.
template <class V>
auto ParticleField(V ParticleSystemDesc::*member, const char* key) {
    // Wraps the value in a one-key object, so key "drag" with value 2 becomes {"drag": 2}, has
    // FromJson parse that as a full description and copies out the one member. The `key` pointer
    // is stored, not the text, so it must outlive the registry's use of it; the string literals
    // made by the macro below do.
    return [member, key](const nlohmann::json& value, V& out, const FieldContext& ctx) {
        std::string error;
        auto desc = ParticleSystemDesc::FromJson(nlohmann::json{{key, value}}, ctx.file, error);
        // The message is cut to start at the slash after ": ", so "a.json: /drag is bad" reaches
        // ctx.Fail as "/drag is bad". `out` is left untouched on failure.
        if (!desc) return ctx.Fail(error.substr(error.find(": /") + 2));
        out = (*desc).*member;
        return true;
    };
}

// Each field gets its own ParticleField reader, so a value in a template passes the same parser as
// a particle file.
void RegisterParticleSystem(ComponentRegistry& registry) {
    using D = ParticleSystemDesc;
    auto& type = registry.Register<ParticleSystem, D>("ParticleSystem");
// The one name serves as both the member and the JSON key, so renaming a member of the description
// also renames the key that templates must use. The macro relies on the local `type` and `D`.
#define TBX_PARTICLE_FIELD(name) type.Field(#name, &D::name, ParticleField(&D::name, #name))
    TBX_PARTICLE_FIELD(duration);
    TBX_PARTICLE_FIELD(looping);
    TBX_PARTICLE_FIELD(playOnAwake);
    TBX_PARTICLE_FIELD(startDelay);
    TBX_PARTICLE_FIELD(startLifetime);
    TBX_PARTICLE_FIELD(startSpeed);
    TBX_PARTICLE_FIELD(startSize);
    TBX_PARTICLE_FIELD(startRotation);
    TBX_PARTICLE_FIELD(startColor);
    TBX_PARTICLE_FIELD(gravity);
    TBX_PARTICLE_FIELD(drag);
    TBX_PARTICLE_FIELD(space);
    TBX_PARTICLE_FIELD(maxParticles);
    TBX_PARTICLE_FIELD(rateOverTime);
    TBX_PARTICLE_FIELD(bursts);
    TBX_PARTICLE_FIELD(shape);
    TBX_PARTICLE_FIELD(radius);
    TBX_PARTICLE_FIELD(angle);
    TBX_PARTICLE_FIELD(boxSize);
    TBX_PARTICLE_FIELD(sizeOverLifetime);
    TBX_PARTICLE_FIELD(colorOverLifetime);
    TBX_PARTICLE_FIELD(ringBuffer);
    TBX_PARTICLE_FIELD(blend);
    TBX_PARTICLE_FIELD(texture);
    TBX_PARTICLE_FIELD(seed);
#undef TBX_PARTICLE_FIELD
}

}  // namespace

// Light is registered without a separate description type, so its fields bind straight to the
// component's own members; the other components are filled through their description structs.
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
    RegisterParticleSystem(registry);
    registry.Register<Animator, AnimatorDesc>("Animator")
        .Field("controller", &AnimatorDesc::controller)
        .Field("unscaledTime", &AnimatorDesc::unscaledTime);
}

}  // namespace eng
