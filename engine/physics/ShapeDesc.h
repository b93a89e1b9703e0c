// The description of one collision shape in its body's local space, as plain data: colliders and
// templates fill it in, PhysicsWorld turns it into a Bullet shape.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

enum class ShapeKind { Box, Sphere, Capsule, ConvexHull, TriangleMesh };

struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 center{0.0f};         // offset of the shape from the body's origin (all kinds)
    glm::vec3 size{1.0f};           // box: full edge lengths
    float radius = 0.5f;            // sphere, capsule
    float height = 2.0f;            // capsule: total length including both caps
    int direction = 1;              // capsule axis: 0 = x, 1 = y, 2 = z
    std::vector<glm::vec3> points;  // convex hull points, or mesh vertices
    std::vector<std::uint32_t> indices;  // mesh: three per triangle

    static ShapeDesc Box(const glm::vec3& size, const glm::vec3& center = glm::vec3(0.0f));
    static ShapeDesc Sphere(float radius, const glm::vec3& center = glm::vec3(0.0f));
    static ShapeDesc Capsule(float radius, float height, int direction = 1,
                             const glm::vec3& center = glm::vec3(0.0f));
    static ShapeDesc ConvexHull(std::vector<glm::vec3> points);
    // A static triangle soup (e.g. the inside of a bowl); moving bodies cannot use it.
    static ShapeDesc TriangleMesh(std::vector<glm::vec3> vertices,
                                  std::vector<std::uint32_t> indices);
};

// Empty when the shape can be built; otherwise what is wrong with it, for the caller's log line.
std::string ValidateShape(const ShapeDesc& shape);

const char* ToString(ShapeKind kind);

}  // namespace eng
