// Mesh bookkeeping: ids for GPU caches, merging of parts, validation of loaded streams.
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace eng {
namespace {
// Gives meshes their identity and keeps derived data in step with the vertex streams. Ids come
// from an atomic counter starting at 1, so meshes built on different threads get different ones.
// Append and Tint edit the streams and raise the version, which ComputeBounds compares with the
// version its cached box was made for. Code that edits the public streams directly has to call
// MarkChanged itself.
std::uint64_t NextMeshId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}

// Version and bounds cache are left at their defaults, so the copy works out its own bounds on
// first use.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      positions(other.positions),
      normals(other.normals),
      colors(other.colors),
      uvs(other.uvs),
      indices(other.indices),
      subMeshes(other.subMeshes),
      id_(NextMeshId()) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this != &other) {
        // Copying into a temporary first means that a failed allocation leaves the target as it
        // was.
        Mesh copy(other);
        const auto id = id_;
        const auto version = version_;
        *this = std::move(copy);
        // The move brought over the temporary's id and version. The target keeps its own id and
        // goes from version 4 to 5, say, so a cache keyed by id sees a change, not a new mesh.
        id_ = id;
        version_ = version + 1;
    }
    return *this;
}

SubMesh Mesh::GetSubMesh(std::size_t i) const {
    if (subMeshes.empty()) return SubMesh{0, static_cast<std::uint32_t>(indices.size())};
    // An index past the end gives the last range.
    return subMeshes[std::min(i, subMeshes.size() - 1)];
}

Bounds Mesh::ComputeBounds() const {
    if (boundsVersion_ == version_) return bounds_;
    // Set before the empty check, so the zero box of an empty mesh is cached too.
    boundsVersion_ = version_;
    bounds_ = {};
    if (positions.empty()) return bounds_;
    // Starts inside out, so the first point replaces both corners.
    Bounds b{glm::vec3(std::numeric_limits<float>::max()), glm::vec3(-std::numeric_limits<float>::max())};
    for (const auto& p : positions) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    bounds_ = b;
    return b;
}

void Mesh::Append(const Mesh& other, const glm::mat4& transform, const glm::vec4& tint) {
    // With 24 vertices already here, index 5 of `other` becomes 29.
    const auto base = static_cast<std::uint32_t>(positions.size());
    const bool withColors = !colors.empty() || !other.colors.empty() || tint != glm::vec4(1.0f);
    const bool withUvs = !uvs.empty() || !other.uvs.empty();
    // Earlier vertices get white and (0, 0) explicitly, because a stream that is not empty must
    // have one entry per position.
    if (withColors) colors.resize(positions.size(), glm::vec4(1.0f));
    if (withUvs) uvs.resize(positions.size(), glm::vec2(0.0f));
    // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1),
    // the direction (1, 1, 0) becomes (0.5, 1, 0) before normalizing.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A mirroring transform turns the triangles inside out; flip the winding to keep them facing out.
    const bool flip = glm::determinant(glm::mat3(transform)) < 0.0f;
    for (std::size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(glm::vec3(transform * glm::vec4(other.positions[i], 1.0f)));
        const glm::vec3 n = i < other.normals.size() ? other.normals[i] : glm::vec3(0, 1, 0);
        normals.push_back(glm::normalize(normalMatrix * n));
        if (withColors)
            colors.push_back((i < other.colors.size() ? other.colors[i] : glm::vec4(1.0f)) * tint);
        if (withUvs) uvs.push_back(i < other.uvs.size() ? other.uvs[i] : glm::vec2(0.0f));
    }
    // One or two leftover indices are dropped. When flipped, triangle (0, 1, 2) is added as (0, 2,
    // 1).
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(base + other.indices[i]);
        indices.push_back(base + other.indices[flip ? i + 2 : i + 1]);
        indices.push_back(base + other.indices[flip ? i + 1 : i + 2]);
    }
    // With no ranges left, GetSubMesh covers all the indices, including those just added.
    subMeshes.clear();
    MarkChanged();
}

void Mesh::Tint(const glm::vec4& tint) {
    if (colors.empty()) colors.assign(positions.size(), glm::vec4(1.0f));
    for (auto& c : colors) c *= tint;
    MarkChanged();
}

// Stops at the first problem found; a mesh with no data at all passes.
bool Mesh::Validate(std::string* error) const {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    const auto n = positions.size();
    if (normals.size() != n) return fail("normals: " + std::to_string(normals.size()) + " for " + std::to_string(n) + " positions");
    if (!colors.empty() && colors.size() != n) return fail("colors: " + std::to_string(colors.size()) + " for " + std::to_string(n) + " positions");
    if (!uvs.empty() && uvs.size() != n) return fail("uvs: " + std::to_string(uvs.size()) + " for " + std::to_string(n) + " positions");
    if (indices.size() % 3 != 0) return fail("index count " + std::to_string(indices.size()) + " is not a multiple of 3");
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= n) return fail("index " + std::to_string(i) + " = " + std::to_string(indices[i]) + " is past the " + std::to_string(n) + " vertices");
    // The sum is taken in 64 bits because a large firstIndex plus its count could wrap in 32 and
    // look valid.
    for (std::size_t i = 0; i < subMeshes.size(); ++i)
        if (std::uint64_t(subMeshes[i].firstIndex) + subMeshes[i].indexCount > indices.size())
            return fail("sub-mesh " + std::to_string(i) + " runs past the indices");
    return true;
}

}  // namespace eng
