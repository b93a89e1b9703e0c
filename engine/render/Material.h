// A surface description: shader name, blend mode, texture and named colour and number properties.
// Loaded from JSON ("Material/<name>"); the game tints "_Color". Renderers that change a material
// per object take their own copy (MeshRenderer::material()), so shared assets stay untouched.
#pragma once

#include "engine/assets/AssetDatabase.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/render/Texture.h"

namespace eng {

enum class BlendMode { Opaque, Transparent, Additive };

// Shader names the backends know: "Lit" (directional light, ambient, shadows), "Unlit" (colour
// and texture only). Anything else falls back to "Lit" with a warning at load.
inline constexpr std::string_view kShaderLit = "Lit";
inline constexpr std::string_view kShaderUnlit = "Unlit";

class Material {
public:
    std::string name;
    std::string shader{kShaderLit};
    BlendMode blend = BlendMode::Opaque;
    bool doubleSided = false;
    // The texture multiplied into the colour; none means white. texturePath is the asset path it
    // came from (kept for messages and for writing the material back).
    std::shared_ptr<const Texture> texture;
    std::string texturePath;
    // UV scale and offset applied to the texture ("_MainTex_ST": scale x, y, offset x, y).
    glm::vec4 textureTransform{1.0f, 1.0f, 0.0f, 0.0f};

    // "_Color" multiplies vertex colours and texture; default white.
    glm::vec4 Color() const { return GetColor("_Color", glm::vec4(1.0f)); }
    void SetColor(std::string_view property, const glm::vec4& value);
    glm::vec4 GetColor(std::string_view property, const glm::vec4& fallback = glm::vec4(1.0f)) const;
    bool HasColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property, float fallback = 0.0f) const;
    const std::map<std::string, glm::vec4, std::less<>>& Colors() const { return colors_; }
    const std::map<std::string, float, std::less<>>& Floats() const { return floats_; }

    // Two materials with the same key draw in one batch: everything but "_Color", which travels
    // per instance.
    std::uint64_t BatchKey() const;
    bool IsTransparent() const { return blend != BlendMode::Opaque; }

    // {"shader": "Lit", "_Color": "#c98b55", "texture": "Texture/wood", "blend": "opaque",
    //  "doubleSided": false, "_Glossiness": 0.3, ...}: keys starting with "_" are numbers, or
    // colours ("#..." or arrays of 3-4); a key with "Color" in its name must be a colour. The texture is resolved by
    // the caller through `resolveTexture` (null: keep only the path). Errors name the key.
    using TextureResolver = std::function<std::shared_ptr<const Texture>(std::string_view path)>;
    static std::optional<Material> FromJson(const nlohmann::json& j, std::string* error,
                                            const TextureResolver& resolveTexture = {});
    nlohmann::json ToJson() const;

    // A white lit material, for renderers without one.
    static std::shared_ptr<const Material> Default();

private:
    std::map<std::string, glm::vec4, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
};

// "Material/<name>": .json (FromJson). A missing texture logs one warning and draws the
// placeholder checker.
template <>
struct AssetTraits<Material> {
    static std::vector<std::string> Extensions() { return {".json"}; }
    static std::shared_ptr<const Material> Load(const AssetSource& source);
};

}  // namespace eng
