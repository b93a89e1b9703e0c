// An axis-aligned box in world space: the bounds of a collider, with the containment and overlap
// tests that drop targets and pick-up areas use.
#pragma once

#include <glm/glm.hpp>

namespace eng {

// Empty when any min component exceeds its max (the default), so merging starts from nothing.
struct Aabb {
    glm::vec3 min{1.0f, 1.0f, 1.0f};
    glm::vec3 max{-1.0f, -1.0f, -1.0f};

    static Aabb FromCenterSize(const glm::vec3& center, const glm::vec3& size) {
        return {center - size * 0.5f, center + size * 0.5f};
    }

    bool IsEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return IsEmpty() ? glm::vec3(0.0f) : max - min; }
    glm::vec3 Extents() const { return Size() * 0.5f; }

    // Points on the faces count as inside.
    bool Contains(const glm::vec3& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z &&
               p.z <= max.z;
    }
    bool Intersects(const Aabb& o) const {
        return !IsEmpty() && !o.IsEmpty() && min.x <= o.max.x && max.x >= o.min.x &&
               min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z && max.z >= o.min.z;
    }
    void Encapsulate(const glm::vec3& p) {
        if (IsEmpty()) {
            min = max = p;
            return;
        }
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Encapsulate(const Aabb& o) {
        if (o.IsEmpty()) return;
        Encapsulate(o.min);
        Encapsulate(o.max);
    }
};

}  // namespace eng
