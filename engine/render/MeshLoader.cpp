// Mesh descriptions from JSON: a primitive with parameters, or parts merged into one mesh so an
// item made of several shapes is still one draw.
#include "engine/render/MeshLoader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Primitives.h"
#include "engine/render/RenderJson.h"

namespace eng {
namespace {

using Json = nlohmann::json;

// Reads typed values from one JSON object, giving the fallback for a missing or bad key. An error
// does not stop the reading: it clears `ok`, and later getters carry on, so a builder can fetch
// its parameters plainly and Build checks `ok` once afterwards. The object and the error string
// are borrowed and must outlive the reader.
struct Reader {
    const Json& j;
    std::string place;
    std::string* error;
    bool ok = true;

    void Fail(const std::string& key, const std::string& why) {
        // Keeps the first error; later ones may only follow from it.
        if (!ok) return;
        ok = false;
        if (error) *error = (place.empty() ? key : place + "." + key) + ": " + why;
    }
    float Number(const char* key, float fallback) {
        // operator[] on a const json is undefined for an absent key, so the getters test
        // contains() first.
        if (!j.contains(key)) return fallback;
        if (!j[key].is_number()) {
            Fail(key, "expected a number, got " + j[key].dump());
            return fallback;
        }
        return j[key].get<float>();
    }
    // Counts (segments, rings, sides); the primitives clamp them to what they can build, but a
    // value beyond int cannot even be converted.
    int Integer(const char* key, int fallback) {
        const float v = Number(key, float(fallback));
        // Written as a negated <= so that NaN is refused too. The fallbacks in use are small, so a
        // value over the limit came from the file and j[key] exists below.
        if (!(std::fabs(v) <= 1e6f)) {
            Fail(key, "expected a count, got " + j[key].dump());
            return fallback;
        }
        // Drops the fraction, so 8.9 gives 8.
        return static_cast<int>(v);
    }
    glm::vec3 Vec3(const char* key, glm::vec3 fallback) {
        if (!j.contains(key)) return fallback;
        // A single number fills all three axes: "scale": 2 means (2, 2, 2).
        if (j[key].is_number()) return glm::vec3(j[key].get<float>());
        std::string why;
        glm::vec3 v;
        if (!RenderJson::ReadVec3(j[key], v, &why)) {
            Fail(key, why);
            return fallback;
        }
        return v;
    }
    glm::vec2 Vec2(const char* key, glm::vec2 fallback) {
        if (!j.contains(key)) return fallback;
        if (j[key].is_number()) return glm::vec2(j[key].get<float>());
        std::string why;
        glm::vec2 v;
        if (!RenderJson::ReadVec2(j[key], v, &why)) {
            Fail(key, why);
            return fallback;
        }
        return v;
    }
    glm::vec4 Color(const char* key, glm::vec4 fallback) {
        if (!j.contains(key)) return fallback;
        std::string why;
        glm::vec4 c;
        if (!RenderJson::ReadColor(j[key], c, &why)) {
            Fail(key, why);
            return fallback;
        }
        return c;
    }
};

using Builder = std::function<Mesh(Reader&)>;

// Round parts the file gives no count for are tessellated by size: one segment per 6 cm of
// circumference (at the part's largest scale), between 8 and the count a large part gets. An
// item's body 30 cm across then has 16 segments, its silhouette within half a pixel of the circle
// at the size an item has on a phone, while a stem or a leaf gets 8 instead of 24; every segment
// is vertex work twice a frame (shadow map and picture), on the main thread of a software
// rasterizer.
constexpr float kSegmentLength = 0.06f;

// A count in the file wins and is not clamped here. Otherwise, at scale 1, radius 0.05 wants 6
// segments and gets 8, and radius 0.5 wants 53 and gets `most`.
int SegmentsFor(Reader& r, const char* key, float radius, int most) {
    if (r.j.contains(key)) return r.Integer(key, most);
    // Only the part's own scale counts, not that of the parts around it. Build has already
    // rejected a malformed one.
    const glm::vec3 scale = glm::abs(r.Vec3("scale", glm::vec3(1.0f)));
    const float extent = std::fabs(radius) * std::max({scale.x, scale.y, scale.z});
    const float wanted = std::ceil(2.0f * glm::pi<float>() * extent / kSegmentLength);
    // The minimum is taken before the cast, since converting a float too large for int is
    // undefined; an infinite or NaN size gets `most`. std::min(8, most) keeps the lower bound from
    // passing the upper one.
    return std::clamp(std::isfinite(wanted) ? int(std::min(wanted, float(most))) : most, std::min(8, most), most);
}
// Rings of a sphere or a capsule's caps, in step with its segments.
int RingsFor(Reader& r, const char* key, int segments, int mostSegments, int most) {
    if (r.j.contains(key)) return r.Integer(key, most);
    // For a sphere (24 segments to 16 rings), 16 segments give 256 / 24 = 10 rings, and an
    // explicit 100 segments would give 66, held to 16.
    return std::clamp(segments * most / mostSegments, 2, most);
}

// The one table of primitives: Build looks names up here and KnownPrimitives lists them for the
// error text, so a new entry is both usable and reported.
const std::map<std::string, Builder, std::less<>>& Builders() {
    static const std::map<std::string, Builder, std::less<>> builders = {
        {"box", [](Reader& r) { return Primitives::Box(r.Vec3("size", glm::vec3(1))); }},
        {"roundedBox",
         [](Reader& r) {
             // C++ does not fix the order in which arguments are evaluated, so with two bad values
             // either may be the one reported.
             return Primitives::RoundedBox(r.Vec3("size", glm::vec3(1)), r.Number("radius", 0.1f), r.Integer("segments", 3));
         }},
        {"cylinder",
         [](Reader& r) {
             // Read into a local because it sets both the shape and the segment count.
             const float radius = r.Number("radius", 0.5f);
             return Primitives::Cylinder(radius, r.Number("height", 1.0f), SegmentsFor(r, "segments", radius, 24));
         }},
        {"sphere",
         [](Reader& r) {
             const float radius = r.Number("radius", 0.5f);
             // Fetched before the rings, which are derived from it.
             const int segments = SegmentsFor(r, "segments", radius, 24);
             return Primitives::Sphere(radius, segments, RingsFor(r, "rings", segments, 24, 16));
         }},
        {"cone",
         [](Reader& r) {
             const float radius = r.Number("radius", 0.5f);
             return Primitives::Cone(radius, r.Number("height", 1.0f), SegmentsFor(r, "segments", radius, 24));
         }},
        {"torus",
         [](Reader& r) {
             const float major = r.Number("majorRadius", 0.4f), minor = r.Number("minorRadius", 0.1f);
             // The ring is measured at its outer edge and the tube by its own radius. The defaults
             // give 0.5, so 32 segments, and 0.1, so 11 sides.
             return Primitives::Torus(major, minor, SegmentsFor(r, "segments", major + minor, 32),
                                      SegmentsFor(r, "sides", minor, 12));
         }},
        {"capsule",
         [](Reader& r) {
             const float radius = r.Number("radius", 0.25f);
             const int segments = SegmentsFor(r, "segments", radius, 20);
             return Primitives::Capsule(radius, r.Number("height", 1.0f), segments, RingsFor(r, "rings", segments, 20, 8));
         }},
        {"quad", [](Reader& r) { return Primitives::Quad(r.Vec2("size", glm::vec2(1))); }},
    };
    return builders;
}

std::string KnownPrimitives() {
    std::string names;
    for (const auto& [name, builder] : Builders()) names += (names.empty() ? "" : ", ") + name;
    return names;
}

// Builds the description `j` into `out`, placed by its own transform under `parent`.
bool Build(const Json& j, const std::string& place, const glm::mat4& parent, const glm::vec4& parentTint, Mesh& out,
           std::string* error) {
    Reader r{j, place, error};
    // Tested before the reads, because on a value that is not an object contains() is false and
    // the error would be a missing primitive.
    if (!j.is_object()) {
        r.Fail("", "expected an object, got " + j.dump());
        return false;
    }
    const glm::vec3 position = r.Vec3("position", glm::vec3(0));
    const glm::vec3 rotation = r.Vec3("rotation", glm::vec3(0));
    const glm::vec3 scale = r.Vec3("scale", glm::vec3(1));
    // Tints multiply down the tree: a 0.5 grey part inside a 0.5 grey parent comes out at 0.25.
    const glm::vec4 tint = parentTint * r.Color("color", glm::vec4(1));
    // Covers the four reads above, so no matrix is built from fallback values.
    if (!r.ok) return false;
    // Applied right to left: scale, then rotate, then move. With scale 2 and position (0, 3, 0),
    // the point (1, 0, 0) lands at (2, 3, 0).
    const glm::mat4 local = glm::translate(glm::mat4(1), position) * glm::mat4_cast(glm::quat(glm::radians(rotation))) *
                            glm::scale(glm::mat4(1), scale);
    const glm::mat4 world = parent * local;

    // Both may be given; the object's own primitive is then added first and its parts after it.
    const bool hasPrimitive = j.contains("primitive");
    const bool hasParts = j.contains("parts");
    if (!hasPrimitive && !hasParts) {
        r.Fail("primitive", "missing (or give \"parts\")");
        return false;
    }
    if (hasPrimitive) {
        if (!j["primitive"].is_string()) {
            r.Fail("primitive", "expected a name, got " + j["primitive"].dump());
            return false;
        }
        const auto name = j["primitive"].get<std::string>();
        const auto it = Builders().find(name);
        if (it == Builders().end()) {
            r.Fail("primitive", "unknown primitive \"" + name + "\" (known: " + KnownPrimitives() + ")");
            return false;
        }
        Mesh part = it->second(r);
        // The builder reports bad parameters through the reader, and the mesh it made from
        // fallbacks is dropped here.
        if (!r.ok) return false;
        out.Append(part, world, tint);
    }
    if (hasParts) {
        if (!j["parts"].is_array()) {
            r.Fail("parts", "expected an array");
            return false;
        }
        for (std::size_t i = 0; i < j["parts"].size(); ++i) {
            // Nested parts extend the path, as in "parts[1].parts[0]", so an error points at the
            // exact description.
            const std::string sub = (place.empty() ? "" : place + ".") + "parts[" + std::to_string(i) + "]";
            // After a failure `out` still holds the parts added so far, so the caller has to
            // discard it, as FromJson does.
            if (!Build(j["parts"][i], sub, world, tint, out, error)) return false;
        }
    }
    return true;
}

}  // namespace

std::optional<Mesh> MeshLoader::FromJson(const nlohmann::json& description, std::string* error) {
    Mesh mesh;
    if (!Build(description, "", glm::mat4(1), glm::vec4(1), mesh, error)) return std::nullopt;
    // A name that is not a string is ignored rather than refused.
    if (description.is_object() && description.contains("name") && description["name"].is_string())
        mesh.name = description["name"].get<std::string>();
    // An empty "parts" array passes Build, so a description without vertices is caught here.
    if (mesh.positions.empty()) {
        if (error) *error = "the description has no geometry";
        return std::nullopt;
    }
    return mesh;
}

std::optional<Mesh> MeshLoader::FromFile(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = file.string() + ": cannot open";
        return std::nullopt;
    }
    // With exceptions turned off, bad syntax gives a discarded value instead of a throw.
    Json j = Json::parse(in, nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = file.string() + ": not valid JSON";
        return std::nullopt;
    }
    // A local string lets the file name be put in front of the reason, and works when `error` is
    // null.
    std::string why;
    auto mesh = FromJson(j, &why);
    if (!mesh) {
        if (error) *error = file.string() + ": " + why;
        return std::nullopt;
    }
    // "apple.json" without a name of its own becomes "apple".
    if (mesh->name.empty()) mesh->name = file.stem().string();
    return mesh;
}

}  // namespace eng
