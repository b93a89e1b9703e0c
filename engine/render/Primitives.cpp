// Primitive generators. Curved surfaces share vertices (smooth normals); flat caps and box faces
// get their own vertices so edges stay crisp.
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {
namespace {

// Builds triangle meshes centred on the origin from a few size parameters. Each generator first
// clamps its arguments, then pushes vertices row by row and lets AddGrid join them into triangles;
// flat round ends come from AddCap. AddGrid trusts the vertex order completely, so the direction
// in which a generator walks its rows and columns decides which side faces out. Closed surfaces
// repeat their first column at the end, so that the texture coordinate can run from 0 to 1 without
// jumping back.
constexpr float kPi = 3.14159265358979f;

void AddVertex(Mesh& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
}

void AddTriangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A (cols+1) x (rows+1) vertex grid already pushed from `base`, row-major; quads wound so that
// row growth follows `v` and column growth follows `u` with u x v pointing outward.
void AddGrid(Mesh& m, std::uint32_t base, int cols, int rows) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // A row holds cols + 1 vertices, which is the stride to the row above. With base 0,
            // cols 2 and rows 1, the second quad has corners 1, 2, 4, 5 and gives triangles 1 2 5
            // and 1 5 4.
            const std::uint32_t i0 = base + r * (cols + 1) + c;
            const std::uint32_t i1 = i0 + 1;
            const std::uint32_t i2 = i0 + (cols + 1);
            const std::uint32_t i3 = i2 + 1;
            AddTriangle(m, i0, i1, i3);
            AddTriangle(m, i0, i3, i2);
        }
}

// Disc cap at height y facing up (+1) or down (-1).
void AddCap(Mesh& m, float radius, float y, int segments, float facing) {
    // Taken before anything is pushed, so it is the index of the centre vertex; the rim follows
    // from center + 1.
    const auto center = static_cast<std::uint32_t>(m.positions.size());
    const glm::vec3 n(0, facing, 0);
    AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * kPi * i / segments;
        const float x = std::cos(a), z = std::sin(a);
        AddVertex(m, {x * radius, y, z * radius}, n, {0.5f + 0.5f * x, 0.5f + 0.5f * z});
    }
    for (int i = 0; i < segments; ++i) {
        // The rim has segments + 1 points, the last repeating the first, so a + 1 needs no
        // wrap-around. The angle grows from +x toward +z, so the upward cap needs the reversed
        // order to face +y.
        const std::uint32_t a = center + 1 + i, b = a + 1;
        if (facing > 0) AddTriangle(m, center, b, a);
        else AddTriangle(m, center, a, b);
    }
}

// Positions along one axis of a rounded box face: dense where the rounding is, one span between.
std::vector<float> RoundedSteps(float half, float radius, int segments) {
    // With half 0.5, radius 0.1 and 2 segments this gives -0.5, -0.45, -0.4, 0.4, 0.45, 0.5.
    // `segments` must be at least 1, because it is a divisor.
    std::vector<float> steps;
    for (int i = 0; i <= segments; ++i) steps.push_back(-half + radius * i / segments);
    if (half - radius > -half + radius + 1e-6f || radius <= 0.0f) {
        for (int i = 0; i <= segments; ++i) steps.push_back(half - radius + radius * i / segments);
    } else {
        // The two rounded parts meet in the middle here, so the shared point is skipped; a
        // repeated step would produce a strip of quads without area.
        for (int i = 1; i <= segments; ++i) steps.push_back(half - radius + radius * i / segments);
    }
    steps.erase(std::unique(steps.begin(), steps.end(), [](float a, float b) { return std::abs(a - b) < 1e-6f; }), steps.end());
    return steps;
}

struct Face {
    glm::vec3 normal, u, v;
};
// In each entry u x v equals the normal, which AddGrid needs for outward triangles. Keep that when
// changing an axis.
constexpr Face kFaces[6] = {
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
};

// The axes may be negative, so the absolute value turns the projection into a half-extent.
float Component(glm::vec3 v, glm::vec3 axis) { return std::abs(glm::dot(v, axis)); }

}  // namespace

// With radius 0 each face is a single quad, giving 24 vertices and 12 triangles.
Mesh Primitives::Box(glm::vec3 size) {
    return RoundedBox(size, 0.0f, 1);
}

Mesh Primitives::RoundedBox(glm::vec3 size, float radius, int segments) {
    size = glm::max(size, glm::vec3(1e-4f));
    const glm::vec3 half = size * 0.5f;
    // The radius cannot exceed the smallest half-extent, so the inner box below never gets a
    // negative size. A cube at that limit becomes a sphere.
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    segments = radius > 0.0f ? std::clamp(segments, 1, 16) : 1;
    const glm::vec3 inner = half - glm::vec3(radius);
    Mesh m;
    m.name = radius > 0.0f ? "RoundedBox" : "Box";
    for (const Face& f : kFaces) {
        const float hu = Component(half, f.u), hv = Component(half, f.v), hn = Component(half, f.normal);
        const auto us = radius > 0.0f ? RoundedSteps(hu, radius, segments) : std::vector<float>{-hu, hu};
        const auto vs = radius > 0.0f ? RoundedSteps(hv, radius, segments) : std::vector<float>{-hv, hv};
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        for (float sv : vs)
            for (float su : us) {
                const glm::vec3 p = f.normal * hn + f.u * su + f.v * sv;
                glm::vec3 pos = p, n = f.normal;
                if (radius > 0.0f) {
                    // Finds the nearest point of the inner box and moves out from it by the
                    // radius. With half 1 and radius 0.2, p = (1, 0.9, 0) has core (0.8, 0.8, 0)
                    // and ends near (0.979, 0.889, 0). Points over the flat middle stay in place.
                    // Neighbouring faces compute the same position and normal along a shared edge,
                    // so the rounding shows no seam.
                    const glm::vec3 core = glm::clamp(p, -inner, inner);
                    const glm::vec3 d = p - core;
                    n = glm::length(d) > 1e-6f ? glm::normalize(d) : f.normal;
                    pos = core + n * radius;
                }
                // Texture coordinates come from the flat face position, before rounding, so each
                // face covers 0 to 1.
                AddVertex(m, pos, n, {(su + hu) / (2 * hu), (sv + hv) / (2 * hv)});
            }
        AddGrid(m, base, static_cast<int>(us.size()) - 1, static_cast<int>(vs.size()) - 1);
    }
    return m;
}

Mesh Primitives::Cylinder(float radius, float height, int segments) {
    radius = std::max(radius, 1e-4f);
    height = std::max(height, 1e-4f);
    segments = std::clamp(segments, 3, 256);
    Mesh m;
    m.name = "Cylinder";
    const float h = height * 0.5f;
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    for (int row = 0; row <= 1; ++row)
        for (int i = 0; i <= segments; ++i) {
            // Columns run clockwise seen from above so that u x v points outward.
            const float a = -2.0f * kPi * i / segments;
            const glm::vec3 n(std::cos(a), 0, std::sin(a));
            AddVertex(m, n * radius + glm::vec3(0, row ? h : -h, 0), n, {float(i) / segments, float(row)});
        }
    AddGrid(m, base, segments, 1);
    // The caps bring their own rim vertices, because the side's normals point outward, not up or
    // down.
    AddCap(m, radius, h, segments, 1.0f);
    AddCap(m, radius, -h, segments, -1.0f);
    return m;
}

Mesh Primitives::Sphere(float radius, int segments, int rings) {
    radius = std::max(radius, 1e-4f);
    segments = std::clamp(segments, 3, 256);
    rings = std::clamp(rings, 2, 256);
    Mesh m;
    m.name = "Sphere";
    for (int r = 0; r <= rings; ++r) {
        // Latitude runs from -90 to 90 degrees, bottom to top: with 4 rings the rows lie at -90,
        // -45, 0, 45 and 90.
        const float phi = -kPi * 0.5f + kPi * r / rings;
        // Exact poles: a ring of nearly equal points there would make slivers facing anywhere.
        const bool pole = r == 0 || r == rings;
        const float cp = pole ? 0.0f : std::cos(phi), sp = pole ? (r == 0 ? -1.0f : 1.0f) : std::sin(phi);
        for (int i = 0; i <= segments; ++i) {
            const float a = -2.0f * kPi * i / segments;
            const glm::vec3 n(cp * std::cos(a), sp, cp * std::sin(a));
            AddVertex(m, n * radius, n, {float(i) / segments, float(r) / rings});
        }
    }
    AddGrid(m, 0, segments, rings);
    return m;
}

Mesh Primitives::Cone(float radius, float height, int segments) {
    radius = std::max(radius, 1e-4f);
    height = std::max(height, 1e-4f);
    segments = std::clamp(segments, 3, 256);
    Mesh m;
    m.name = "Cone";
    const float h = height * 0.5f;
    // Tilts the side normal upward so that it is perpendicular to the slanted surface; a wide, low
    // cone gets a steeper normal.
    const float slope = radius / height;
    for (int row = 0; row <= 1; ++row)
        for (int i = 0; i <= segments; ++i) {
            const float a = -2.0f * kPi * (i + (row ? 0.5f : 0.0f)) / segments;
            const glm::vec3 n = glm::normalize(glm::vec3(std::cos(a), slope, std::sin(a)));
            const glm::vec3 p = row ? glm::vec3(0, h, 0) : glm::vec3(std::cos(a) * radius, -h, std::sin(a) * radius);
            AddVertex(m, p, n, {float(i) / segments, float(row)});
        }
    // All top vertices share the apex position, so one of the two triangles in each quad has no
    // area.
    AddGrid(m, 0, segments, 1);
    AddCap(m, radius, -h, segments, -1.0f);
    return m;
}

Mesh Primitives::Torus(float majorRadius, float minorRadius, int segments, int sides) {
    majorRadius = std::max(majorRadius, 1e-4f);
    // The tube cannot be thicker than the ring, which keeps its inner side from crossing the axis.
    minorRadius = std::clamp(minorRadius, 1e-4f, majorRadius);
    segments = std::clamp(segments, 3, 256);
    sides = std::clamp(sides, 3, 256);
    Mesh m;
    m.name = "Torus";
    for (int s = 0; s <= sides; ++s) {
        const float b = 2.0f * kPi * s / sides;
        for (int i = 0; i <= segments; ++i) {
            const float a = -2.0f * kPi * i / segments;
            const glm::vec3 ring(std::cos(a), 0, std::sin(a));
            // The tube is walked from its inner side through the bottom to the outer side and the
            // top, the direction that makes u x v point outward. With radii 1 and 0.25 the inner
            // side lies at 0.75 and the outer at 1.25.
            const glm::vec3 n = ring * -std::cos(b) + glm::vec3(0, -std::sin(b), 0);
            AddVertex(m, ring * majorRadius + n * minorRadius, n, {float(i) / segments, float(s) / sides});
        }
    }
    AddGrid(m, 0, segments, sides);
    return m;
}

Mesh Primitives::Capsule(float radius, float height, int segments, int rings) {
    radius = std::max(radius, 1e-4f);
    // The height includes both round ends, so it is at least the diameter; at that limit the
    // straight part is zero and the shape is a sphere.
    height = std::max(height, 2.0f * radius);
    segments = std::clamp(segments, 3, 256);
    rings = std::clamp(rings, 1, 128);
    Mesh m;
    m.name = "Capsule";
    const float straight = height * 0.5f - radius;
    // Lower hemisphere rows, then upper: the seam rows at +-straight make the cylinder between.
    int rows = 0;
    for (int half = 0; half <= 1; ++half)
        for (int r = 0; r <= rings; ++r) {
            const float phi = half ? kPi * 0.5f * r / rings : -kPi * 0.5f + kPi * 0.5f * r / rings;
            const bool pole = (half == 0 && r == 0) || (half == 1 && r == rings);
            const float cp = pole ? 0.0f : std::cos(phi), sp = pole ? (half ? 1.0f : -1.0f) : std::sin(phi);
            const float y = sp * radius + (half ? straight : -straight);
            for (int i = 0; i <= segments; ++i) {
                const float a = -2.0f * kPi * i / segments;
                const glm::vec3 n(cp * std::cos(a), sp, cp * std::sin(a));
                // The v coordinate follows the height, not the row number, so the texture is not
                // squeezed on the straight part. With radius 0.5 and height 2 the seams lie at
                // 0.25 and 0.75.
                AddVertex(m, glm::vec3(n.x * radius, y, n.z * radius), n,
                          {float(i) / segments, (y + height * 0.5f) / height});
            }
            ++rows;
        }
    // There are 2 * (rings + 1) vertex rows, and the quads between them number one row fewer.
    AddGrid(m, 0, segments, rows - 1);
    return m;
}

Mesh Primitives::Quad(glm::vec2 size) {
    size = glm::max(size, glm::vec2(1e-4f));
    Mesh m;
    m.name = "Quad";
    const glm::vec2 h = size * 0.5f;
    const glm::vec3 n(0, 0, -1);
    // Columns run toward -x so that the face points at -z, toward a camera looking along +z.
    AddVertex(m, {h.x, -h.y, 0}, n, {1, 0});
    AddVertex(m, {-h.x, -h.y, 0}, n, {0, 0});
    AddVertex(m, {h.x, h.y, 0}, n, {1, 1});
    AddVertex(m, {-h.x, h.y, 0}, n, {0, 1});
    // The four vertices above are in AddGrid's order: the bottom row first, then the top row.
    AddGrid(m, 0, 1, 1);
    return m;
}

}  // namespace eng
