// The shader sources of the GL renderer: lit and unlit meshes (instanced), the shadow depth pass,
// UI quads and particle billboards. Each source compiles as GLSL 330 core and GLSL ES 3.00.
#pragma once

#include "engine/render/gl/GlShader.h"

namespace eng::gl {

struct GlShaderSources {
    static const ShaderSource& MeshVertex();
    static const ShaderSource& MeshFragment();
    static const ShaderSource& ShadowVertex();
    static const ShaderSource& ShadowFragment();
    static const ShaderSource& UIVertex();
    static const ShaderSource& UIFragment();
    static const ShaderSource& ParticleVertex();
    static const ShaderSource& ParticleFragment();
};

}  // namespace eng::gl
