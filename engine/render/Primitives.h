// Built-in primitive meshes, centred on the origin with y up, counter-clockwise faces and UVs.
// Every parameter is clamped to a sane minimum, so a bad value from content still gives a mesh.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace eng {

class Primitives {
public:
    static Mesh Box(glm::vec3 size = glm::vec3(1.0f));
    // A box whose edges and corners are rounded with `radius` (clamped to half the smallest side),
    // each rounding made of `segments` steps.
    static Mesh RoundedBox(glm::vec3 size = glm::vec3(1.0f), float radius = 0.1f, int segments = 3);
    // Axis along y, from -height/2 to +height/2, with flat caps.
    static Mesh Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
    static Mesh Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // Base disc at -height/2, apex at +height/2.
    static Mesh Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
    // Ring around the y axis in the xz plane.
    static Mesh Torus(float majorRadius = 0.4f, float minorRadius = 0.1f, int segments = 32, int sides = 12);
    // Axis along y; `height` is the full length including both hemispheres.
    static Mesh Capsule(float radius = 0.25f, float height = 1.0f, int segments = 20, int rings = 8);
    // In the xy plane, facing -z (toward a camera that looks along +z, the engine's forward).
    static Mesh Quad(glm::vec2 size = glm::vec2(1.0f));
};

}  // namespace eng
