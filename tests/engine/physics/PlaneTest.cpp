// Plane maths: the drag plane picks, distances and the rays that must miss.
#include <gtest/gtest.h>

#include "engine/physics/Plane.h"

namespace eng {
namespace {

TEST(Plane, DragPlaneIsHitFromAboveAndBelow) {
    // The held-item plane: facing down through y = 3.5.
    const Plane plane({0.0f, -1.0f, 0.0f}, glm::vec3(0.0f, 3.5f, 0.0f));
    struct Case {
        glm::vec3 origin, direction;
        std::optional<float> enter;
    };
    const Case cases[] = {
        {{0, 10, 0}, {0, -1, 0}, 6.5f},
        {{2, 0, 1}, {0, 2, 0}, 3.5f},  // direction is normalised
        {{0, 10, 0}, {0, 1, 0}, std::nullopt},   // plane behind the origin
        {{0, 10, 0}, {1, 0, 0}, std::nullopt},   // parallel
        {{0, 10, 0}, {0, 0, 0}, std::nullopt},   // no direction
    };
    for (const auto& c : cases) {
        const auto enter = plane.Raycast(c.origin, c.direction);
        ASSERT_EQ(enter.has_value(), c.enter.has_value());
        if (enter) {
            EXPECT_NEAR(*enter, *c.enter, 1e-5f);
        }
    }
    const Ray ray{{0, 10, 10}, glm::normalize(glm::vec3(0, -1, -1))};
    const auto slanted = plane.Raycast(ray);
    ASSERT_TRUE(slanted);
    const glm::vec3 hit = ray.GetPoint(*slanted);
    EXPECT_NEAR(hit.y, 3.5f, 1e-4f);
    EXPECT_NEAR(hit.z, 3.5f, 1e-4f);
}

TEST(Plane, SignedDistanceAndClosestPoint) {
    const Plane plane({0.0f, 2.0f, 0.0f}, glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(plane.GetDistanceToPoint({5, 4, 5}), 3.0f);
    EXPECT_FLOAT_EQ(plane.GetDistanceToPoint({0, -1, 0}), -2.0f);
    EXPECT_TRUE(plane.GetSide({0, 2, 0}));
    EXPECT_FALSE(plane.GetSide({0, 0, 0}));
    const glm::vec3 p = plane.ClosestPointOnPlane({3, 7, -2});
    EXPECT_FLOAT_EQ(p.x, 3.0f);
    EXPECT_FLOAT_EQ(p.y, 1.0f);
    EXPECT_FLOAT_EQ(p.z, -2.0f);
}

}  // namespace
}  // namespace eng
