// Colliders and rigid bodies on GameObjects: bodies follow or drive transforms, ray casts report
// colliders, enabling and destroying keep the world in step. Ticked at the fixed step by hand.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "tests/engine/physics/BowlMesh.h"

namespace eng {
namespace {

// These tests check that physics bodies stay in step with the GameObjects that carry them. The
// fixture makes its own PhysicsScene active before any collider is added, so the static Physics
// queries and the new components use the same world. Tests then move, disable, destroy or release
// objects and look at the result through ray casts, body counts and transforms. Time passes only
// through Simulate, so a check without that call sees the effect of the change alone.
class PhysicsSceneTest : public ::testing::Test {
protected:
    void SetUp() override { PhysicsScene::SetActive(physics); }
    void TearDown() override {
        scene.Clear();
        PhysicsScene::SetActive(nullptr);
    }
    // Rounds up to whole steps: with a step of 0.02, a call for 0.05 seconds runs three, at t = 0,
    // 0.02 and 0.04. Summing floats can also add one step, which the position tolerances must
    // cover.
    void Simulate(float seconds) {
        for (float t = 0.0f; t < seconds; t += PhysicsWorld::kFixedStep) physics->Simulate();
    }
    // Sizes are full edge lengths. Without a RigidBody the box is static: it follows its transform
    // but never falls.
    GameObject& Box(const char* name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f)) {
        GameObject& go = scene.CreateObject(name);
        go.transform().SetPosition(position);
        go.AddComponent<BoxCollider>(size);
        return go;
    }

    // Declared before scene, so it is destroyed after the objects whose colliders are bound to it.
    std::shared_ptr<PhysicsScene> physics = std::make_shared<PhysicsScene>();
    Scene scene;
};

TEST_F(PhysicsSceneTest, RayHitsTheNearestColliderAndReportsItsObject) {
    // The far box is added first, so a cast that returned the first body added would fail here.
    GameObject& far = Box("far", {0, 0, -8});
    GameObject& near = Box("near", {0, 0, -4});
    const auto hit = Physics::Raycast({0, 0, 0}, {0, 0, -1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), &near);
    // The near face lies half an edge in front of the centre: -4 + 0.5 = -3.5.
    EXPECT_NEAR(hit->point.z, -3.5f, 1e-4f);
    EXPECT_NEAR(hit->distance, 3.5f, 1e-4f);
    const auto all = Physics::RaycastAll(Ray{{0, 0, 0}, {0, 0, -1}});
    ASSERT_EQ(all.size(), 2u);
    // The list runs from nearest to farthest, so the far box comes second.
    EXPECT_EQ(all[1].gameObject(), &far);
}

TEST_F(PhysicsSceneTest, CollidersFollowTheirTransformsAndHierarchy) {
    GameObject& parent = scene.CreateObject("parent");
    GameObject& child = Box("child", {0, 0, 0});
    child.SetParent(&parent, false);
    child.GetComponent<BoxCollider>()->SetCenter({0, 1, 0});
    // The parent moves after the child's collider exists, and no step runs before the cast. The
    // new pose must reach the world without one.
    parent.transform().SetPosition({5, 0, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    // Centre (0, 1, 0) scaled by 2 from the parent at x = 5: a 2-unit box around (5, 2, 0).
    const auto hit = Physics::Raycast({5, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), &child);
    // The top face is at 2 + 1 = 3.
    EXPECT_NEAR(hit->point.y, 3.0f, 1e-3f);
    const Aabb bounds = child.GetComponent<BoxCollider>()->Bounds();
    EXPECT_NEAR(bounds.Center().x, 5.0f, 1e-3f);
    // The box spans 4 to 6, 1 to 3 and -1 to 1, so this point is 0.1 inside one corner.
    EXPECT_TRUE(child.GetComponent<BoxCollider>()->BoundsContain({5.9f, 2.9f, 0.9f}));
    // Nothing may be left at x = 0, where the child started.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}));
}

TEST_F(PhysicsSceneTest, InactiveDestroyedAndDisabledCollidersLeaveTheWorld) {
    GameObject& a = Box("a", {0, 0, -4});
    GameObject& b = Box("b", {0, 0, -6});
    GameObject& c = Box("c", {0, 0, -8});
    EXPECT_EQ(physics->World().BodyCount(), 3u);
    // The boxes stand in a row along the ray, so each removal uncovers the next one, and the hit
    // shows exactly which collider left.
    a.SetActive(false);
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, -1})->gameObject(), &b);
    b.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, -1})->gameObject(), &c);
    Destroy(&c);
    // Pending destroys are carried out here, before the next cast looks for the box.
    scene.FlushDestroyed();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
    EXPECT_EQ(physics->World().BodyCount(), 0u);
    // Reactivating puts the collider back into the world, while b stays disabled and c is gone.
    a.SetActive(true);
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, -1})->gameObject(), &a);
}

TEST_F(PhysicsSceneTest, TriggerIsHitButTakesNoContact) {
    // Centre -0.5 and height 1 put the top of the floor at y = 0.
    Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject& zone = Box("zone", {0, 2, 0}, {4, 1, 4});
    zone.GetComponent<BoxCollider>()->SetTrigger(true);
    GameObject& ball = scene.CreateObject("ball");
    ball.transform().SetPosition({0, 5, 0});
    ball.AddComponent<SphereCollider>(0.25f);
    ball.AddComponent<RigidBody>();

    // At x = 1.5 the ray passes the ball, whose radius is 0.25, but still crosses the zone, which
    // reaches x = 2.
    EXPECT_EQ(Physics::Raycast({1.5f, 10, 0}, {0, -1, 0})->gameObject(), &zone);
    // The last argument leaves triggers out, so the ray goes on to the floor.
    EXPECT_NE(Physics::Raycast({1.5f, 10, 0}, {0, -1, 0}, 100.0f, kAllLayers, false)->gameObject(),
              &zone);
    Simulate(3.0f);
    // Resting on the floor puts the centre one radius up, at 0.25. Had the zone stopped the ball,
    // it would rest at 2.5 + 0.25 = 2.75.
    EXPECT_NEAR(ball.transform().Position().y, 0.25f, 0.05f);
}

TEST_F(PhysicsSceneTest, LayerMaskFollowsTheObjectLayer) {
    GameObject& wall = Box("wall", {0, 0, -4});
    GameObject& back = Box("back", {0, 0, -8});
    back.SetLayer(8);
    const std::uint32_t onlyEight = 1u << 8;
    // The nearer wall is still on another layer, so the ray passes through it.
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100.0f, onlyEight)->gameObject(), &back);
    // Layers change after the colliders were made, and the next cast must already use the new
    // ones.
    wall.SetLayer(8);
    back.SetLayer(9);
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100.0f, onlyEight)->gameObject(), &wall);
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100.0f, 1u << 9)->gameObject(), &back);
}

TEST_F(PhysicsSceneTest, ReleasedPiecesFallIntoTheJarAndPile) {
    GameObject& jar = scene.CreateObject("jar");
    jar.transform().SetPosition({0, 3, -4});
    const ShapeDesc bowl = testing::MakeBowl(1.5f);
    // The bowl's rim is at its local y = 0, so in the world the jar runs from y = 1.5 at the
    // bottom to 3 at the rim.
    jar.AddComponent<MeshCollider>(bowl.points, bowl.indices);

    std::vector<GameObject*> pieces;
    for (int i = 0; i < 12; ++i) {
        GameObject& piece = scene.CreateObject("piece");
        // All twelve share one point. As kinematic bodies they neither fall nor push each other
        // apart, which the check after half a second confirms on the first piece.
        piece.transform().SetPosition({0, 8, -4});
        piece.AddComponent<SphereCollider>(0.2f);
        auto& body = piece.AddComponent<RigidBody>();
        body.SetKinematic(true);  // carried by a tween first
        pieces.push_back(&piece);
    }
    Simulate(0.5f);
    EXPECT_FLOAT_EQ(pieces[0]->transform().Position().y, 8.0f);
    for (int i = 0; i < 12; ++i) {
        // The tween leaves each piece above the jar, then lets it go with a small push down.
        pieces[static_cast<std::size_t>(i)]->transform().SetPosition(
            {0.25f * static_cast<float>(i % 3 - 1), 4.5f + 0.45f * static_cast<float>(i),
             -4.0f + 0.25f * static_cast<float>(i % 2)});
        auto* body = pieces[static_cast<std::size_t>(i)]->GetComponent<RigidBody>();
        body->SetKinematic(false);
        body->SetVelocity({0, -1, 0});
    }
    // Read before any step, so gravity has not yet changed the value.
    EXPECT_NEAR(pieces[0]->GetComponent<RigidBody>()->Velocity().y, -1.0f, 1e-5f);
    Simulate(6.0f);
    const Aabb inside = jar.GetComponent<MeshCollider>()->Bounds();
    for (GameObject* piece : pieces) {
        const glm::vec3 p = piece->transform().Position();
        // The bounds end at the rim, so a piece lying on top of the pile with its centre above y =
        // 3 would fail.
        EXPECT_TRUE(inside.Contains(p)) << p.x << "," << p.y << "," << p.z;
        EXPECT_GT(p.y, 3.0f - 1.5f);  // above the bottom of the jar
        // They pile: no two pieces sink into each other.
        for (GameObject* other : pieces) {
            if (other == piece) continue;
            // Touching spheres are two radii apart, 0.2 + 0.2 = 0.4. The solver is allowed 0.03 of
            // overlap.
            EXPECT_GT(glm::length(other->transform().Position() - p), 0.4f - 0.03f);
        }
    }
    // A ray from above lands on a piece, not the jar.
    const auto hit = Physics::Raycast({0, 10, -4}, {0, -1, 0});
    ASSERT_TRUE(hit);
    // The jar has no RigidBody, so a non-null body means a piece was hit.
    EXPECT_NE(hit->rigidBody(), nullptr);
}

TEST_F(PhysicsSceneTest, RigidBodyTakesOverAndReleasesItsColliders) {
    GameObject& go = scene.CreateObject("piece");
    go.transform().SetPosition({0, 5, 0});
    auto& box = go.AddComponent<BoxCollider>(glm::vec3(1.0f));
    auto& sphere = go.AddComponent<SphereCollider>(0.5f);
    // The offset puts the sphere at x = 3, clear of the box, so a ray there can hit only the
    // sphere.
    sphere.SetCenter({3, 0, 0});
    EXPECT_EQ(physics->ColliderBodyCount(), 2u);
    auto& body = go.AddComponent<RigidBody>();
    // The colliders give up their own static bodies and become shapes of the one rigid body.
    EXPECT_EQ(physics->ColliderBodyCount(), 0u);
    EXPECT_EQ(body.AttachedColliders().size(), 2u);
    EXPECT_EQ(sphere.AttachedRigidBody(), &body);
    const auto hit = Physics::Raycast({3, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.Get(), &sphere);
    EXPECT_EQ(hit->rigidBody(), &body);

    // Without gravity the motion is plain: 1 unit per second for one second gives x = 1 and leaves
    // y at 5.
    body.SetUseGravity(false);
    body.SetVelocity({1, 0, 0});
    Simulate(1.0f);
    EXPECT_NEAR(go.transform().Position().x, 1.0f, 0.03f);
    EXPECT_NEAR(go.transform().Position().y, 5.0f, 1e-3f);

    // Disabling hands each collider back its own static body, so the count returns to 2.
    body.SetEnabled(false);
    EXPECT_EQ(physics->ColliderBodyCount(), 2u);
    EXPECT_EQ(box.AttachedRigidBody(), nullptr);
    Simulate(1.0f);
    EXPECT_NEAR(go.transform().Position().x, 1.0f, 0.03f);  // static again
    body.SetEnabled(true);
    Simulate(0.5f);
    // Half a second more at the kept speed: 1 + 0.5 = 1.5.
    EXPECT_NEAR(go.transform().Position().x, 1.5f, 0.03f);  // keeps its velocity
}

TEST_F(PhysicsSceneTest, ComponentsOutlivingTheirPhysicsSceneAreHarmless) {
    GameObject& go = Box("box", {0, 0, 0});
    go.AddComponent<RigidBody>();
    // Drops the fixture's own reference. The active scene is cleared next, so neither keeps the
    // physics scene alive.
    physics.reset();
    PhysicsScene::SetActive(nullptr);
    go.SetActive(false);  // unbinding from a scene that is gone
    go.SetActive(true);   // binds to the default scene
    EXPECT_TRUE(PhysicsScene::Active()->Raycast({0, 10, 0}, {0, -1, 0}));
    scene.Clear();
    // The box had moved to the default scene, so clearing must take its body out of there too.
    EXPECT_EQ(PhysicsScene::Active()->World().BodyCount(), 0u);
}

}  // namespace
}  // namespace eng
