// Material properties, batching key and JSON form.
#include "engine/render/Material.h"

#include <cstring>
#include <functional>

#include "engine/core/Log.h"
#include "engine/render/RenderJson.h"

namespace eng {
namespace {

// Keeps named colours and numbers in two sorted maps and turns a material into a batching key or
// to and from JSON. FromJson fills a fresh Material through the setters and stops at the first bad
// value, so the caller gets a complete material or nothing. ToJson writes the same keys back.
// BatchKey folds the drawing state into one 64-bit hash whose mixing depends on order, which the
// sorted maps keep the same for equal contents.
void HashCombine(std::uint64_t& h, std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); }

// Hashes the bit pattern rather than the value, so 0.0 and -0.0 compare equal but give different
// keys.
std::uint64_t HashFloat(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

const char* BlendName(BlendMode b) {
    switch (b) {
        case BlendMode::Opaque: return "opaque";
        case BlendMode::Transparent: return "transparent";
        case BlendMode::Additive: return "additive";
    }
    // Reached only by a value outside the enum.
    return "opaque";
}

}  // namespace

// The map's transparent comparator lets find() take the string_view directly, so a std::string key
// is built only when the property is new.
void Material::SetColor(std::string_view property, const glm::vec4& value) {
    auto it = colors_.find(property);
    if (it == colors_.end()) colors_.emplace(std::string(property), value);
    else it->second = value;
}

// Returns a copy, so a temporary passed as the fallback does not dangle.
glm::vec4 Material::GetColor(std::string_view property, const glm::vec4& fallback) const {
    const auto it = colors_.find(property);
    return it == colors_.end() ? fallback : it->second;
}

bool Material::HasColor(std::string_view property) const { return colors_.find(property) != colors_.end(); }

void Material::SetFloat(std::string_view property, float value) {
    auto it = floats_.find(property);
    if (it == floats_.end()) floats_.emplace(std::string(property), value);
    else it->second = value;
}

float Material::GetFloat(std::string_view property, float fallback) const {
    const auto it = floats_.find(property);
    return it == floats_.end() ? fallback : it->second;
}

// std::hash need only be consistent within one run of the program, so the key must not be stored
// or compared across runs.
std::uint64_t Material::BatchKey() const {
    std::uint64_t h = std::hash<std::string>{}(shader);
    HashCombine(h, static_cast<std::uint64_t>(blend));
    HashCombine(h, doubleSided);
    // The texture counts by id, not by path: a material whose path was never resolved hashes like
    // one with no texture.
    HashCombine(h, texture ? texture->Id() : 0);
    for (int i = 0; i < 4; ++i) HashCombine(h, HashFloat(textureTransform[i]));
    for (const auto& [key, value] : colors_) {
        // Materials that differ only in tint therefore share a key, as do one with "_Color" set
        // and one without it.
        if (key == "_Color") continue;
        // The name is mixed in as well, so the same value under two different properties gives two
        // keys.
        HashCombine(h, std::hash<std::string>{}(key));
        for (int i = 0; i < 4; ++i) HashCombine(h, HashFloat(value[i]));
    }
    for (const auto& [key, value] : floats_) {
        HashCombine(h, std::hash<std::string>{}(key));
        HashCombine(h, HashFloat(value));
    }
    return h;
}

// nlohmann::json keeps object keys sorted, so with several bad keys the one reported is first by
// name, not by place in the file. `error` may be null and is left alone on success.
std::optional<Material> Material::FromJson(const nlohmann::json& j, std::string* error,
                                           const TextureResolver& resolveTexture) {
    auto fail = [&](const std::string& key, const std::string& why) -> std::optional<Material> {
        if (error) *error = key + ": " + why;
        return std::nullopt;
    };
    if (!j.is_object()) return fail("material", "expected an object, got " + j.dump());
    Material m;
    for (const auto& [key, value] : j.items()) {
        if (key == "name") {
            if (!value.is_string()) return fail(key, "expected a text");
            m.name = value.get<std::string>();
        } else if (key == "shader") {
            if (!value.is_string()) return fail(key, "expected a shader name");
            m.shader = value.get<std::string>();
            // An unknown shader does not fail the load. The name is replaced here, so ToJson later
            // writes "Lit".
            if (m.shader != kShaderLit && m.shader != kShaderUnlit) {
                Log::Warning("Material: unknown shader \"" + m.shader + "\", drawn as Lit");
                m.shader = std::string(kShaderLit);
            }
        } else if (key == "blend") {
            const std::string b = value.is_string() ? value.get<std::string>() : "";
            if (b == "opaque") m.blend = BlendMode::Opaque;
            else if (b == "transparent") m.blend = BlendMode::Transparent;
            else if (b == "additive") m.blend = BlendMode::Additive;
            else return fail(key, "expected \"opaque\", \"transparent\" or \"additive\", got " + value.dump());
        } else if (key == "doubleSided") {
            if (!value.is_boolean()) return fail(key, "expected true or false");
            m.doubleSided = value.get<bool>();
        } else if (key == "texture") {
            if (!value.is_string()) return fail(key, "expected an asset path");
            m.texturePath = value.get<std::string>();
            // The path is kept even without a resolver, and a resolver that returns null leaves
            // the material untextured without an error here.
            if (resolveTexture && !m.texturePath.empty()) m.texture = resolveTexture(m.texturePath);
        } else if (key == "_MainTex_ST") {
            // Has to be tested before the general "_" branch, which would read these four numbers
            // as a colour.
            std::string why;
            if (!RenderJson::ReadVec4(value, m.textureTransform, &why)) return fail(key, why);
        } else if (!key.empty() && key[0] == '_') {
            // A number under a colour's name is a mistake, not a float property.
            const bool colourName = key.find("Color") != std::string::npos;
            // "_Glossiness": 0.3 is stored as a float, while "_EmissionColor": 0.3 goes on to
            // ReadColor, as does a value that is not a number.
            if (value.is_number() && !colourName) {
                m.SetFloat(key, value.get<float>());
            } else {
                glm::vec4 c;
                std::string why;
                if (!RenderJson::ReadColor(value, c, &why)) return fail(key, why);
                m.SetColor(key, c);
            }
        } else {
            return fail(key, "unknown material key");
        }
    }
    return m;
}

// Shader and blend are written every time; the other built-in fields only when they differ from
// their defaults, which FromJson starts from anyway.
nlohmann::json Material::ToJson() const {
    nlohmann::json j;
    if (!name.empty()) j["name"] = name;
    j["shader"] = shader;
    j["blend"] = BlendName(blend);
    if (doubleSided) j["doubleSided"] = true;
    if (!texturePath.empty()) j["texture"] = texturePath;
    if (textureTransform != glm::vec4(1, 1, 0, 0))
        j["_MainTex_ST"] = {textureTransform.x, textureTransform.y, textureTransform.z, textureTransform.w};
    for (const auto& [key, value] : colors_) j[key] = {value.r, value.g, value.b, value.a};
    // Written after the colours, so a name held in both maps comes out as the number.
    for (const auto& [key, value] : floats_) j[key] = value;
    return j;
}

std::shared_ptr<const Material> Material::Default() {
    // Built once, on the first call, and shared by every caller; code that wants to edit it copies
    // it first, as MeshRenderer::MakeOwn does.
    static const auto material = [] {
        auto m = std::make_shared<Material>();
        m->name = "Default";
        return m;
    }();
    return material;
}

}  // namespace eng
