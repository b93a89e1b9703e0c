// Plane maths for ray picking; see Plane.h.
#include "engine/physics/Plane.h"

#include <cassert>
#include <cmath>

namespace eng {

// Holds a plane as a unit normal plus an offset and answers distance, projection and ray queries.
// Both constructors normalise the normal, and GetDistanceToPoint relies on that;
// ClosestPointOnPlane and Raycast build on its signed result.
Plane::Plane(const glm::vec3& n, const glm::vec3& point) : normal(glm::normalize(n)) {
    assert(glm::length(n) > 0.0f && "Plane needs a non-zero normal");
    distance = -glm::dot(normal, point);
}

Plane::Plane(const glm::vec3& n, float d) : normal(glm::normalize(n)), distance(d) {
    assert(glm::length(n) > 0.0f && "Plane needs a non-zero normal");
}

float Plane::GetDistanceToPoint(const glm::vec3& point) const {
    return glm::dot(normal, point) + distance;
}

glm::vec3 Plane::ClosestPointOnPlane(const glm::vec3& point) const {
    return point - normal * GetDistanceToPoint(point);
}

std::optional<float> Plane::Raycast(const glm::vec3& origin, const glm::vec3& direction) const {
    const float length = glm::length(direction);
    if (length <= 0.0f) return std::nullopt;
    const glm::vec3 dir = direction / length;
    const float facing = glm::dot(dir, normal);
    if (std::abs(facing) < 1e-6f) return std::nullopt;
    // Height over the plane divided by closing speed: from (0,5,0) along (0,-2,0) to the floor y =
    // 0, facing is -1 and enter is -5 / -1 = 5.
    const float enter = -GetDistanceToPoint(origin) / facing;
    if (enter < 0.0f) return std::nullopt;
    return enter;
}

}  // namespace eng
