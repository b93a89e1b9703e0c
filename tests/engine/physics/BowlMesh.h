// A test bowl: the inside of a hemisphere as a triangle soup, for piling bodies the way pieces
// pile up in a jar. Shared by the physics tests and benchmarks.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/ShapeDesc.h"

namespace eng::testing {

// Centred on the origin, rim at y = 0, bottom at y = -radius.
inline ShapeDesc MakeBowl(float radius, int rings = 8, int segments = 24) {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    vertices.push_back({0.0f, -radius, 0.0f});
    for (int r = 1; r <= rings; ++r) {
        const float polar = 1.5707963f * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s < segments; ++s) {
            const float azimuth = 6.2831853f * static_cast<float>(s) / static_cast<float>(segments);
            vertices.push_back({radius * std::sin(polar) * std::cos(azimuth),
                                -radius * std::cos(polar),
                                radius * std::sin(polar) * std::sin(azimuth)});
        }
    }
    auto at = [segments](int ring, int seg) {
        return static_cast<std::uint32_t>(1 + (ring - 1) * segments + (seg % segments));
    };
    for (int s = 0; s < segments; ++s) indices.insert(indices.end(), {0u, at(1, s + 1), at(1, s)});
    for (int r = 1; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            indices.insert(indices.end(), {at(r, s), at(r, s + 1), at(r + 1, s)});
            indices.insert(indices.end(), {at(r, s + 1), at(r + 1, s + 1), at(r + 1, s)});
        }
    }
    return ShapeDesc::TriangleMesh(std::move(vertices), std::move(indices));
}

}  // namespace eng::testing
