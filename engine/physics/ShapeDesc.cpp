// Shape descriptions and their validation; see ShapeDesc.h.
#include "engine/physics/ShapeDesc.h"

#include <cmath>

namespace eng {

// Builds plain shape descriptions and checks them before use. Each factory sets the kind and the
// fields that kind needs, leaving the rest at their defaults, and checks nothing itself.
// ValidateShape does the checking, as a separate step, and returns the first problem it finds as
// text, or an empty string.
ShapeDesc ShapeDesc::Box(const glm::vec3& size, const glm::vec3& center) {
    ShapeDesc s;
    s.kind = ShapeKind::Box;
    s.size = size;
    s.center = center;
    return s;
}

ShapeDesc ShapeDesc::Sphere(float radius, const glm::vec3& center) {
    ShapeDesc s;
    s.kind = ShapeKind::Sphere;
    s.radius = radius;
    s.center = center;
    return s;
}

ShapeDesc ShapeDesc::Capsule(float radius, float height, int direction, const glm::vec3& center) {
    ShapeDesc s;
    s.kind = ShapeKind::Capsule;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    s.center = center;
    return s;
}

ShapeDesc ShapeDesc::ConvexHull(std::vector<glm::vec3> points) {
    ShapeDesc s;
    s.kind = ShapeKind::ConvexHull;
    s.points = std::move(points);
    return s;
}

// Both vectors are taken by value and moved in, so a caller that passes temporaries or moves its
// own avoids copying the mesh.
ShapeDesc ShapeDesc::TriangleMesh(std::vector<glm::vec3> vertices,
                                  std::vector<std::uint32_t> indices) {
    ShapeDesc s;
    s.kind = ShapeKind::TriangleMesh;
    s.points = std::move(vertices);
    s.indices = std::move(indices);
    return s;
}

namespace {
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

// Only the centre and the fields of the shape's own kind are checked, so a box with a negative
// radius passes.
std::string ValidateShape(const ShapeDesc& s) {
    if (!Finite(s.center)) return "centre is not a finite vector";
    switch (s.kind) {
        case ShapeKind::Box:
            // Zero edges are accepted, so a flat box is valid. The finite test is needed for NaN,
            // which would slip past the < 0 comparisons.
            if (!Finite(s.size) || s.size.x < 0.0f || s.size.y < 0.0f || s.size.z < 0.0f)
                return "box size must be finite and not negative";
            return {};
        case ShapeKind::Sphere:
            if (!std::isfinite(s.radius) || s.radius <= 0.0f) return "sphere radius must be > 0";
            return {};
        case ShapeKind::Capsule:
            if (!std::isfinite(s.radius) || s.radius <= 0.0f) return "capsule radius must be > 0";
            if (!std::isfinite(s.height) || s.height < 0.0f) return "capsule height must be >= 0";
            if (s.direction < 0 || s.direction > 2) return "capsule direction must be 0, 1 or 2";
            return {};
        case ShapeKind::ConvexHull:
            if (s.points.empty()) return "convex hull has no points";
            for (const auto& p : s.points)
                if (!Finite(p)) return "convex hull point is not finite";
            return {};
        case ShapeKind::TriangleMesh:
            // Seven indices leave a remainder of 1 and fail; six describe two triangles.
            if (s.indices.empty() || s.indices.size() % 3 != 0)
                return "triangle mesh needs a non-empty multiple of three indices";
            // Indices are unsigned, so the upper bound is enough. With no vertices even index 0
            // fails, which is why an empty vertex list needs no test of its own.
            for (auto i : s.indices)
                if (i >= s.points.size()) return "triangle mesh index out of range";
            for (const auto& p : s.points)
                if (!Finite(p)) return "triangle mesh vertex is not finite";
            return {};
    }
    // Reached only when kind holds a value outside the enumerators, such as one cast from an
    // integer.
    return "unknown shape kind";
}

const char* ToString(ShapeKind kind) {
    switch (kind) {
        case ShapeKind::Box: return "box";
        case ShapeKind::Sphere: return "sphere";
        case ShapeKind::Capsule: return "capsule";
        case ShapeKind::ConvexHull: return "convex hull";
        case ShapeKind::TriangleMesh: return "triangle mesh";
    }
    return "unknown";
}

}  // namespace eng
