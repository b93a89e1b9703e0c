// An infinite plane for ray picking (the drag plane of a held object, a floor): plain math on GLM,
// no physics world needed; takes the camera's rays.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/render/Camera.h"

namespace eng {

// The points p with Dot(normal, p) + distance == 0. The normal is kept unit length.
struct Plane {
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    Plane() = default;
    // The plane through `point` facing `normal` (any non-zero length).
    Plane(const glm::vec3& normal, const glm::vec3& point);
    Plane(const glm::vec3& normal, float distance);

    // Signed distance: positive on the side the normal points to.
    float GetDistanceToPoint(const glm::vec3& point) const;
    bool GetSide(const glm::vec3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    glm::vec3 ClosestPointOnPlane(const glm::vec3& point) const;

    // Distance along `direction` (normalised here) from `origin` to the plane, or nothing when the
    // ray runs parallel to it or the plane lies behind the origin. Either side of the plane counts.
    std::optional<float> Raycast(const glm::vec3& origin, const glm::vec3& direction) const;
    std::optional<float> Raycast(const Ray& ray) const { return Raycast(ray.origin, ray.direction); }
};

}  // namespace eng
