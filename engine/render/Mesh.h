// CPU-side triangle mesh: vertex streams and indices. Meshes are shared (std::shared_ptr<const
// Mesh>) between renderers; the GL backend uploads one on first draw and again when Version() moves.
#pragma once

#include "engine/assets/AssetDatabase.h"

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

// A range of indices drawn with one material; a mesh without sub-meshes is one range over all.
struct SubMesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
};

class Mesh {
public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    Mesh(Mesh&&) noexcept = default;
    Mesh& operator=(Mesh&&) noexcept = default;

    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;  // one per position
    std::vector<glm::vec4> colors;   // one per position, or empty for white
    std::vector<glm::vec2> uvs;      // one per position, or empty for (0, 0)
    std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
    std::vector<SubMesh> subMeshes;

    std::size_t VertexCount() const { return positions.size(); }
    std::size_t TriangleCount() const { return indices.size() / 3; }
    std::size_t SubMeshCount() const { return subMeshes.empty() ? 1 : subMeshes.size(); }
    SubMesh GetSubMesh(std::size_t i) const;
    // Cached until the mesh changes (MarkChanged, assignment).
    Bounds ComputeBounds() const;

    // Appends `other` moved by `transform`, its vertex colours multiplied by `tint`; the result
    // stays one sub-mesh. Used to build one mesh from several primitives.
    void Append(const Mesh& other, const glm::mat4& transform, const glm::vec4& tint = glm::vec4(1.0f));
    // Multiplies every vertex colour by `tint` (fills white colours first when there are none).
    void Tint(const glm::vec4& tint);

    // Streams of matching length and indices inside the vertex range; otherwise false with a reason.
    bool Validate(std::string* error) const;

    // Unique per mesh object (copies get their own), for GPU caches.
    std::uint64_t Id() const { return id_; }
    std::uint32_t Version() const { return version_; }
    // Call after editing the streams of a mesh that has been drawn already.
    void MarkChanged() { ++version_; }

private:
    std::uint64_t id_;
    std::uint32_t version_ = 0;
    mutable Bounds bounds_;
    mutable std::uint32_t boundsVersion_ = ~0u;
};

// "Mesh/<name>": a .json primitive description (MeshLoader).
template <>
struct AssetTraits<Mesh> {
    static std::vector<std::string> Extensions() { return {".json"}; }
    static std::shared_ptr<const Mesh> Load(const AssetSource& source);
};

}  // namespace eng
