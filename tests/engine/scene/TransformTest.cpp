// Transform maths: world cache invalidation through the hierarchy, Euler angles, conversions.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Scene.h"

namespace {

using eng::GameObject;
using eng::Scene;

// Takes plain vec3 parameters so that calls can pass brace lists such as {0, 1, 1}, from which the
// glm::distance template could not deduce its type.
float Dist(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(a, b);
}

TEST(Transform, WorldFollowsParentChangesAndVersionGrows) {
    Scene scene;
    GameObject& root = scene.CreateObject("root");
    GameObject& child = scene.CreateObject("child", &root);
    GameObject& grandchild = scene.CreateObject("grandchild", &child);
    // Each level moves along a different axis, so a level left out of the sum shows: (0, 1, 0) +
    // (0, 0, 1) gives (0, 1, 1).
    child.transform().SetLocalPosition({0, 1, 0});
    grandchild.transform().SetLocalPosition({0, 0, 1});
    EXPECT_LT(Dist(grandchild.transform().Position(), {0, 1, 1}), 1e-5f);
    // Taken after a read of the world position, so the cached world state is current and the next
    // check sees no pending change.
    const auto version = grandchild.transform().Version();
    EXPECT_EQ(grandchild.transform().Version(), version) << "no change, no new version";

    // Moves the object two levels up and leaves the grandchild alone; its version and cached
    // position must still follow.
    root.transform().SetLocalPosition({5, 0, 0});
    EXPECT_GT(grandchild.transform().Version(), version);
    EXPECT_LT(Dist(grandchild.transform().Position(), {5, 1, 1}), 1e-5f);

    // The grandchild's offset (0, 1, 1) turns into (1, 1, 0), and the root's (5, 0, 0) makes that
    // (6, 1, 0).
    root.transform().SetLocalEulerAngles({0, 90, 0});
    // +z turned 90 degrees about y points to +x.
    EXPECT_LT(Dist(grandchild.transform().Position(), {6, 1, 0}), 1e-5f);
    EXPECT_LT(Dist(grandchild.transform().Forward(), {1, 0, 0}), 1e-5f);
    EXPECT_LT(Dist(child.transform().Right(), {0, 0, -1}), 1e-5f);
}

TEST(Transform, EulerAnglesRoundTrip) {
    struct Case {
        glm::vec3 euler;
    } cases[] = {{{0, 0, 0}},   {{30, 0, 0}},   {{0, 45, 0}},
                 {{0, 0, -60}}, {{10, 20, 30}}, {{-45, 120, 15}}};
    Scene scene;
    GameObject& go = scene.CreateObject("go");
    for (const Case& c : cases) {
        go.transform().SetLocalEulerAngles(c.euler);
        GameObject& probe = scene.CreateObject("probe");
        // Compares rotations through a second object because different angles can describe the
        // same one. The dot product's absolute value is used since q and -q are the same rotation.
        probe.transform().SetLocalEulerAngles(go.transform().LocalEulerAngles());
        // The angles may differ by a full turn; the rotation itself must match.
        EXPECT_NEAR(
            std::abs(glm::dot(probe.transform().LocalRotation(), go.transform().LocalRotation())),
            1.0f, 1e-5f)
            << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
    // The z, then x, then y order: pitch down 90 then yaw 90 sends forward straight down.
    go.transform().SetLocalEulerAngles({90, 90, 0});
    // Pitch takes +z to -y, which yaw about y leaves alone. In the opposite order yaw would give
    // +x, which pitch about x leaves alone.
    EXPECT_LT(Dist(go.transform().Forward(), {0, -1, 0}), 1e-5f);
}

TEST(Transform, PointConversionsRoundTripWithScale) {
    Scene scene;
    GameObject& parent = scene.CreateObject("parent");
    // Unequal factors, so that mixed-up axes cannot cancel out.
    parent.transform().SetLocalScale({2, 3, 4});
    parent.transform().SetLocalEulerAngles({10, 20, 30});
    parent.transform().SetLocalPosition({1, -2, 3});
    GameObject& go = scene.CreateObject("go", &parent);
    go.transform().SetLocalPosition({0.5f, 0.25f, -1});
    const glm::vec3 p{3, 4, 5};
    EXPECT_LT(Dist(go.transform().InverseTransformPoint(go.transform().TransformPoint(p)), p),
              1e-4f);
    EXPECT_LT(Dist(go.transform().TransformPoint({0, 0, 0}), go.transform().Position()), 1e-5f);
    // A direction is rotated but not scaled; with the parent's z scale its length would be 4.
    EXPECT_NEAR(glm::length(go.transform().TransformDirection({0, 0, 1})), 1.0f, 1e-5f);
    EXPECT_LT(Dist(go.transform().LossyScale(), {2, 3, 4}), 1e-4f);

    // Sets a world position, so it has to be converted back through the parent's offset, rotation
    // and scale.
    go.transform().SetPosition({7, 8, 9});
    EXPECT_LT(Dist(go.transform().Position(), {7, 8, 9}), 1e-4f);
    const glm::quat want = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    go.transform().SetRotation(want);
    EXPECT_NEAR(std::abs(glm::dot(go.transform().Rotation(), want)), 1.0f, 1e-5f);
}

TEST(Transform, LookAtPointsForwardAtTarget) {
    Scene scene;
    GameObject& camera = scene.CreateObject("camera");
    camera.transform().SetPosition({0, 5, -10});
    camera.transform().LookAt({0, 0, 0});
    // Target minus camera position: (0, 0, 0) - (0, 5, -10).
    const glm::vec3 want = glm::normalize(glm::vec3(0, -5, 10));
    EXPECT_LT(Dist(camera.transform().Forward(), want), 1e-5f);
    // The forward check alone would also accept a camera rolled upside down.
    EXPECT_GT(camera.transform().Up().y, 0.0f);
}

}  // namespace
