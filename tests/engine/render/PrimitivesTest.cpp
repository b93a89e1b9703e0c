/*
 * Tests the meshes built by the primitive generators, the merging and checking of meshes, and the
 * loader that turns JSON descriptions into meshes. A parameterised suite runs one set of checks on
 * each listed shape, where a table row supplies a function that builds the mesh and a flag that
 * selects the extra convex check. The remaining tests build on those shapes: sizes first, then
 * Append and Validate, then the loader's colours, placement, tessellation and error texts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshLoader.h"
#include "engine/render/Primitives.h"

namespace {

using eng::Mesh;
using eng::Primitives;

// One row of the shape table. It holds a function rather than a finished mesh, so the shape is
// built inside the running test and a failure there is reported under that row's name.
struct Case {
    // Becomes the suffix of the generated test name, so it must be unique in the table and use
    // only letters, digits or underscores.
    const char* name;
    std::function<Mesh()> make;
    // Turns on the check against the centre. It must be false for a torus: triangles on the inner
    // side of the ring rightly face the hole, and so the centre.
    bool convex;
};

class PrimitiveShape : public ::testing::TestWithParam<Case> {};

// Every triangle must face outward (its winding normal agrees with its vertex normals, and for
// convex shapes points away from the centre), or back-face culling eats the visible side.
TEST_P(PrimitiveShape, IsValidAndFacesOutward) {
    const Mesh m = GetParam().make();
    std::string error;
    // Comes before the loop because the loop uses the indices unchecked; ASSERT stops the test
    // here if they don't fit the vertex arrays.
    ASSERT_TRUE(m.Validate(&error)) << error;
    ASSERT_GT(m.TriangleCount(), 0u);
    const glm::vec3 centre = m.ComputeBounds().Center();
    int facing = 0, total = 0;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        // With counter-clockwise winding this cross product points out of the front face. Its
        // length is twice the triangle's area, so it is close to zero for a collapsed triangle,
        // which has no direction to test.
        const glm::vec3 n = glm::cross(b - a, c - a);
        if (glm::length(n) < 1e-9f) continue;  // collapsed triangles at poles and apexes
        ++total;
        // The sum is left unnormalised because only the sign of the dot product matters.
        const glm::vec3 vn = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
        bool ok = glm::dot(n, vn) > 0.0f;
        // The centroid minus the bounds' centre serves as the outward direction. The small
        // negative limit leaves room for rounding.
        if (GetParam().convex) ok = ok && glm::dot(n, (a + b + c) / 3.0f - centre) > -1e-6f;
        facing += ok ? 1 : 0;
    }
    EXPECT_EQ(facing, total);
    for (const auto& n : m.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-3f);
}

// Besides ordinary sizes, two rows feed out-of-range input: a corner radius of 5 on a box of size
// 1, and a cylinder with negative radius, no height and -5 segments. Both must still give a valid
// mesh with at least one triangle, not an empty one.
INSTANTIATE_TEST_SUITE_P(
    All, PrimitiveShape,
    ::testing::Values(Case{"Box", [] { return Primitives::Box({1, 2, 3}); }, true},
                      Case{"RoundedBox", [] { return Primitives::RoundedBox({1, 0.5f, 0.8f}, 0.1f, 3); }, true},
                      Case{"RoundedBoxFullRadius", [] { return Primitives::RoundedBox({1, 1, 1}, 5.0f, 4); }, true},
                      Case{"Cylinder", [] { return Primitives::Cylinder(0.3f, 1.0f, 16); }, true},
                      Case{"Sphere", [] { return Primitives::Sphere(0.5f, 12, 8); }, true},
                      Case{"Cone", [] { return Primitives::Cone(0.5f, 1.0f, 12); }, true},
                      Case{"Torus", [] { return Primitives::Torus(0.4f, 0.1f, 16, 8); }, false},
                      Case{"Capsule", [] { return Primitives::Capsule(0.25f, 1.0f, 12, 4); }, true},
                      Case{"BadParameters", [] { return Primitives::Cylinder(-1.0f, 0.0f, -5); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Primitives, SizesMatchTheirParameters) {
    EXPECT_NEAR(Primitives::Box({1, 2, 3}).ComputeBounds().Size().z, 3.0f, 1e-5f);
    EXPECT_NEAR(Primitives::RoundedBox({1, 2, 3}, 0.2f).ComputeBounds().Size().y, 2.0f, 1e-5f);
    // The capsule's height includes its round caps: 1.5 is the full extent, not the straight part
    // plus two radii.
    EXPECT_NEAR(Primitives::Capsule(0.25f, 1.5f).ComputeBounds().Size().y, 1.5f, 1e-5f);
    // The major radius runs to the middle of the tube, so the width is 2 * (0.4 + 0.1) = 1.0.
    EXPECT_NEAR(Primitives::Torus(0.4f, 0.1f).ComputeBounds().Size().x, 1.0f, 1e-3f);
    const Mesh quad = Primitives::Quad({2, 1});
    EXPECT_EQ(quad.TriangleCount(), 2u);
    EXPECT_EQ(quad.normals[0], glm::vec3(0, 0, -1));
}

TEST(Mesh, AppendMovesTintsAndKeepsMirroredPartsFacingOut) {
    Mesh merged;
    merged.Append(Primitives::Box(), glm::translate(glm::mat4(1), {2, 0, 0}), {1, 0, 0, 1});
    // Scaling x by -1 reverses the winding of each triangle, so Append has to swap the index order
    // for this part or it would turn inside out.
    merged.Append(Primitives::Box(), glm::scale(glm::mat4(1), {-1, 1, 1}), {0, 1, 0, 1});
    std::string error;
    ASSERT_TRUE(merged.Validate(&error)) << error;
    EXPECT_NEAR(merged.ComputeBounds().max.x, 2.5f, 1e-5f);
    EXPECT_EQ(merged.colors.front(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(merged.colors.back(), glm::vec4(0, 1, 0, 1));
    // Both parts are the same box and so have equally many indices; the second half belongs to the
    // mirrored one. That box stays centred on the origin, which lets the centroid itself act as
    // the outward direction.
    for (std::size_t t = merged.indices.size() / 2; t < merged.indices.size(); t += 3) {
        const auto a = merged.positions[merged.indices[t]], b = merged.positions[merged.indices[t + 1]],
                   c = merged.positions[merged.indices[t + 2]];
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f), 0.0f);
    }
}

TEST(Mesh, CopiesGetTheirOwnIdAndValidateCatchesBadIndices) {
    Mesh a = Primitives::Box();
    Mesh b = a;
    EXPECT_NE(a.Id(), b.Id());
    // Three indices are added so that the count stays a multiple of three and the out-of-range 999
    // is what Validate has to catch.
    b.indices.push_back(999);
    b.indices.push_back(0);
    b.indices.push_back(1);
    std::string error;
    EXPECT_FALSE(b.Validate(&error));
    EXPECT_NE(error.find("999"), std::string::npos);
}

TEST(MeshLoader, PartsMergeWithColoursAndPlacement) {
    const auto j = nlohmann::json::parse(R"({
        "parts": [
            {"primitive": "cylinder", "radius": 0.2, "height": 0.6, "color": "#ff0000"},
            {"primitive": "sphere", "radius": 0.1, "position": [0, 0.4, 0], "color": [0, 0, 1]}
        ]})");
    std::string error;
    const auto mesh = eng::MeshLoader::FromJson(j, &error);
    ASSERT_TRUE(mesh) << error;
    // The sphere reaches 0.4 + 0.1 = 0.5, above the cylinder's top at 0.6 / 2 = 0.3. Without the
    // position the maximum would be 0.3.
    EXPECT_NEAR(mesh->ComputeBounds().max.y, 0.5f, 1e-4f);
    EXPECT_EQ(mesh->colors.front(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(mesh->colors.back(), glm::vec4(0, 0, 1, 1));
}

TEST(MeshLoader, RoundPartsWithoutACountAreTessellatedBySize) {
    const auto triangles = [](const char* json) {
        std::string error;
        const auto mesh = eng::MeshLoader::FromJson(nlohmann::json::parse(json), &error);
        // EXPECT rather than ASSERT, since ASSERT can't be used in a function that returns a
        // value; a failed load therefore counts as 0 triangles.
        EXPECT_TRUE(mesh) << json << ": " << error;
        return mesh ? mesh->indices.size() / 3 : 0;
    };
    const struct {
        const char* small;
        const char* large;  // the same part, large enough for the full count
        const char* given;  // the small part with its count written out: the file wins
    } cases[] = {
        {R"({"primitive": "sphere", "radius": 0.02})", R"({"primitive": "sphere", "radius": 1})",
         R"({"primitive": "sphere", "radius": 0.02, "segments": 24, "rings": 16})"},
        {R"({"primitive": "cylinder", "radius": 0.02})", R"({"primitive": "cylinder", "radius": 1})",
         R"({"primitive": "cylinder", "radius": 0.02, "segments": 24})"},
        {R"({"primitive": "cone", "radius": 0.02})", R"({"primitive": "cone", "radius": 1})",
         R"({"primitive": "cone", "radius": 0.02, "segments": 24})"},
        {R"({"primitive": "torus", "majorRadius": 0.03, "minorRadius": 0.01})",
         R"({"primitive": "torus", "majorRadius": 1, "minorRadius": 0.5})",
         R"({"primitive": "torus", "majorRadius": 0.03, "minorRadius": 0.01, "segments": 32, "sides": 12})"},
        {R"({"primitive": "capsule", "radius": 0.02})", R"({"primitive": "capsule", "radius": 1})",
         R"({"primitive": "capsule", "radius": 0.02, "segments": 20, "rings": 8})"},
    };
    for (const auto& c : cases) {
        // The small part must have less than half the triangles of the large one, so a token
        // reduction isn't enough.
        EXPECT_LT(triangles(c.small) * 2, triangles(c.large)) << c.small;
        EXPECT_EQ(triangles(c.given), triangles(c.large)) << c.given;
    }
    // The part's scale counts: a small sphere stretched large gets the full count.
    EXPECT_EQ(triangles(R"({"primitive": "sphere", "radius": 0.02, "scale": [50, 1, 1]})"),
              triangles(R"({"primitive": "sphere", "radius": 1})"));
}

TEST(MeshLoader, BadDescriptionsNameThePlace) {
    // Each row pairs a description with a fragment its error must contain. Inside a parts list the
    // fragment carries the zero-based index, so the second part is parts[1].
    const struct {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"({"primitive": "boxx"})", "unknown primitive \"boxx\""},
        {R"({"parts": [{"primitive": "box"}, {"primitive": "box", "size": [1, 2]}]})", "parts[1].size"},
        {R"({"primitive": "sphere", "radius": "big"})", "radius"},
        {R"({"primitive": "box", "color": "#12"})", "color"},
        {R"({"size": [1, 1, 1]})", "primitive: missing"},
        {R"({"parts": []})", "no geometry"},
        // Counts beyond int (found by fuzz_eng_render) are refused, not converted.
        {R"({"primitive": "cylinder", "segments": 3e9})", "segments: expected a count, got 3000000000"},
        {R"({"parts": [{"primitive": "torus", "sides": -1e12}]})", "parts[0].sides: expected a count"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(eng::MeshLoader::FromJson(nlohmann::json::parse(c.json), &error)) << c.json;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.json << " -> " << error;
    }
}

}  // namespace
