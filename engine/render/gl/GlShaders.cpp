// Shader texts. Each is a raw string whose closing line records __LINE__, so a driver message
// about shader line N is reported at the matching line of this file.
#include "engine/render/gl/GlShaders.h"

#include <string_view>

namespace eng::gl {
namespace {

ShaderSource At(std::string_view text, int lastLine) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return ShaderSource{text, __FILE__, lastLine - lines};
}

}  // namespace

// The world matrix arrives as four column attributes at locations 4 to 7, which ShadowVertex
// shares, so both can read the same instance layout. Normals go through the inverse transpose,
// since the plain matrix would tilt them under non-uniform scale. `uTexST` is scale in xy and
// offset in zw: u = 0.5 with scale 2 and offset 0.25 becomes 1.25.
const ShaderSource& GlShaderSources::MeshVertex() {
    static const ShaderSource s = At(R"glsl(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
layout(location = 4) in vec4 aWorld0;
layout(location = 5) in vec4 aWorld1;
layout(location = 6) in vec4 aWorld2;
layout(location = 7) in vec4 aWorld3;
layout(location = 8) in vec4 aTint;

uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uTexST;

out vec3 vNormal;
out vec4 vColor;
out vec2 vUV;
out vec4 vShadowPos;
out vec3 vWorldPos;

void main() {
    mat4 world = mat4(aWorld0, aWorld1, aWorld2, aWorld3);
    vec4 wp = world * vec4(aPosition, 1.0);
    vWorldPos = wp.xyz;
    vNormal = normalize(transpose(inverse(mat3(world))) * aNormal);
    vColor = aColor * aTint;
    vUV = aUV * uTexST.xy + uTexST.zw;
    vShadowPos = uLightViewProj * wp;
    gl_Position = uViewProj * wp;
}
)glsl", __LINE__);
    return s;
}

// Needs SHADOW_TAPS from Start's `defines`. Points outside the shadow map count as lit. The depth
// bias grows as the light grazes the surface, from 0.0008 facing it to 0.0033 at a right angle,
// against self-shadowing. A full shadow at strength 0.6 leaves 0.4 of the direct light and all of
// the ambient. `uLightDir` is the way the light travels, hence the minus. Back faces flip the
// normal so that both sides are lit. A gloss of 0 removes the highlight, since it multiplies it.
const ShaderSource& GlShaderSources::MeshFragment() {
    static const ShaderSource s = At(R"glsl(
in vec3 vNormal;
in vec4 vColor;
in vec2 vUV;
in vec4 vShadowPos;
in vec3 vWorldPos;

uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform int uLit;
uniform int uHasShadows;
uniform vec2 uShadowTexel;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform float uShadowStrength;
uniform float uGloss;
uniform vec3 uCameraPos;

layout(location = 0) out vec4 fragColor;

// SHADOW_TAPS (4 or 9) comes from the renderer's quality tier.
float Shadow(float ndl) {
    if (uHasShadows == 0) return 1.0;
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    float bias = 0.0008 + 0.0025 * (1.0 - ndl);
    float sum = 0.0;
#if SHADOW_TAPS == 4
    // Four hardware-filtered compares half a texel apart cover about the 3 x 3 filter's width
    // on the software tier's map of half the resolution.
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            sum += texture(uShadowMap, vec3(p.xy + (vec2(float(x), float(y)) - 0.5) * uShadowTexel * 1.25, p.z - bias));
        }
    }
    return sum / 4.0;
#else
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            sum += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel * 1.25, p.z - bias));
        }
    }
    return sum / 9.0;
#endif
}

void main() {
    vec4 base = vColor * texture(uTexture, vUV);
    if (uLit == 0) {
        fragColor = base;
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = -uLightDir;
    float ndl = max(dot(n, l), 0.0);
    float lit = mix(1.0 - uShadowStrength, 1.0, Shadow(ndl));
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    vec3 v = normalize(uCameraPos - vWorldPos);
    vec3 h = normalize(l + v);
    float spec = pow(max(dot(n, h), 0.0), mix(8.0, 96.0, uGloss)) * uGloss * ndl;
    vec3 color = base.rgb * (ambient + uLightColor * ndl * lit) + uLightColor * spec * lit * 0.6;
    fragColor = vec4(color, base.a);
}
)glsl", __LINE__);
    return s;
}

// Must place vertices with the same matrix product as `vShadowPos` in MeshVertex, or the depths
// compared there would not match the ones stored here.
const ShaderSource& GlShaderSources::ShadowVertex() {
    static const ShaderSource s = At(R"glsl(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aWorld0;
layout(location = 5) in vec4 aWorld1;
layout(location = 6) in vec4 aWorld2;
layout(location = 7) in vec4 aWorld3;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * mat4(aWorld0, aWorld1, aWorld2, aWorld3) * vec4(aPosition, 1.0);
}
)glsl", __LINE__);
    return s;
}

// The colour is a constant; the pass is about the depth, which the rasterizer writes from the
// position.
const ShaderSource& GlShaderSources::ShadowFragment() {
    static const ShaderSource s = At(R"glsl(
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)glsl", __LINE__);
    return s;
}

// Positions are pixels counted from the bottom left: on a screen 1920 wide, x = 480 gives 480 /
// 1920 * 2 - 1 = -0.5. `aDepthW.x` is depth after the divide, so it is multiplied by w like x and
// y, and the hardware's divide cancels it. The slot travels as a float; adding 0.5 before the cast
// rounds it to the nearest whole number.
const ShaderSource& GlShaderSources::UIVertex() {
    static const ShaderSource s = At(R"glsl(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aClip;
layout(location = 4) in float aSlot;
layout(location = 5) in vec2 aDepthW;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
out vec4 vClip;
flat out int vSlot;
void main() {
    vUV = aUV;
    vColor = aColor;
    vClip = aClip;
    vSlot = int(aSlot + 0.5);
    // Back to clip space with the projection's w, so textures and depth interpolate in
    // perspective on world canvases (w is 1 on the screen).
    float w = aDepthW.y;
    gl_Position = vec4((aPosition / uScreen * 2.0 - 1.0) * w, aDepthW.x * w, w);
}
)glsl", __LINE__);
    return s;
}

// `vClip` is min xy and max zw in framebuffer pixels. Fragment centres lie at halves, so a clip
// from 10 to 20 keeps 10.5 to 19.5, ten pixels. The slot is chosen by branches because neither
// dialect allows a sampler array to be indexed by a varying value. Slots above 3 read `uTex3`, and
// the clamp keeps the coverage index inside its array.
const ShaderSource& GlShaderSources::UIFragment() {
    static const ShaderSource s = At(R"glsl(
in vec2 vUV;
in vec4 vColor;
in vec4 vClip;
flat in int vSlot;
uniform sampler2D uTex0;
uniform sampler2D uTex1;
uniform sampler2D uTex2;
uniform sampler2D uTex3;
// 1 where the slot holds a coverage texture (one channel: white, alpha in red).
uniform float uCoverage[4];
layout(location = 0) out vec4 fragColor;
void main() {
    vec2 pixel = gl_FragCoord.xy;
    if (pixel.x < vClip.x || pixel.y < vClip.y || pixel.x > vClip.z || pixel.y > vClip.w) discard;
    vec4 t;
    if (vSlot == 0) t = texture(uTex0, vUV);
    else if (vSlot == 1) t = texture(uTex1, vUV);
    else if (vSlot == 2) t = texture(uTex2, vUV);
    else t = texture(uTex3, vUV);
    t = mix(t, vec4(1.0, 1.0, 1.0, t.r), uCoverage[clamp(vSlot, 0, 3)]);
    fragColor = t * vColor;
}
)glsl", __LINE__);
    return s;
}

// Corners arrive already in world space, so there is no instance matrix and any turning towards
// the camera is done before upload.
const ShaderSource& GlShaderSources::ParticleVertex() {
    static const ShaderSource s = At(R"glsl(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)glsl", __LINE__);
    return s;
}

// Only a `uHasTexture` of exactly 1 samples the texture; otherwise the colour is white and alpha
// comes from the UV's distance to (0.5, 0.5).
const ShaderSource& GlShaderSources::ParticleFragment() {
    static const ShaderSource s = At(R"glsl(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uHasTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 t = uHasTexture == 1 ? texture(uTexture, vUV)
                              : vec4(1.0, 1.0, 1.0, smoothstep(0.5, 0.1, length(vUV - vec2(0.5))));
    fragColor = t * vColor;
}
)glsl", __LINE__);
    return s;
}

}  // namespace eng::gl
