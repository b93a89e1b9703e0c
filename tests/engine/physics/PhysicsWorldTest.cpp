// The Bullet world without a scene: ray casts against every shape kind, triggers, layers, stale
// ids, moving bodies and piling in a bowl, ticked at the fixed step by hand.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/BowlMesh.h"

namespace eng {
namespace {

// Sets no motion, so the body gets BodyDesc's default; callers that need a moving body overwrite
// it, as DynamicSphere does.
BodyDesc StaticBody(ShapeDesc shape, glm::vec3 position, int layer = 0) {
    BodyDesc d;
    d.shapes.push_back(std::move(shape));
    d.position = position;
    d.layer = layer;
    return d;
}

BodyDesc DynamicSphere(float radius, glm::vec3 position) {
    BodyDesc d = StaticBody(ShapeDesc::Sphere(radius), position);
    d.motion = BodyMotion::Dynamic;
    return d;
}

// Steps until the summed time reaches the given seconds, so a part step at the end is rounded up
// to a whole one. Float rounding in the sum can shift the count by one, which the position
// tolerances have to absorb. Zero seconds runs no step.
void Simulate(PhysicsWorld& world, float seconds) {
    for (float t = 0.0f; t < seconds; t += PhysicsWorld::kFixedStep) world.Step();
}

// A unit cube's corners: a convex hull the same size as Box({1, 1, 1}).
std::vector<glm::vec3> CubePoints() {
    // Bits 0, 1 and 2 of i pick the sign of x, y and z: i = 5 gives (0.5, -0.5, 0.5).
    std::vector<glm::vec3> pts;
    for (int i = 0; i < 8; ++i)
        pts.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    return pts;
}

TEST(PhysicsWorld, RayDownHitsTheTopOfEveryShapeKind) {
    struct Case {
        const char* name;
        ShapeDesc shape;
        float top;  // world y of the top surface for a body at y = 1
        float tolerance;
    };
    // Each top is the body's y of 1 plus the shape's reach upwards. The upright capsule ends at 1
    // + 2.0 / 2 = 2.0, so its height includes the caps; lying along x (direction 0) it reaches up
    // by its radius only, 1.25. The hull and the mesh get a wider tolerance than the primitives.
    const Case cases[] = {
        {"box", ShapeDesc::Box({2, 1, 2}), 1.5f, 1e-4f},
        {"box with centre", ShapeDesc::Box({1, 1, 1}, {0, 1, 0}), 2.5f, 1e-4f},
        {"sphere", ShapeDesc::Sphere(0.75f), 1.75f, 1e-4f},
        {"capsule y", ShapeDesc::Capsule(0.25f, 2.0f), 2.0f, 1e-3f},
        {"capsule x", ShapeDesc::Capsule(0.25f, 2.0f, 0), 1.25f, 1e-3f},
        {"convex hull", ShapeDesc::ConvexHull(CubePoints()), 1.5f, 0.02f},
        {"triangle mesh", testing::MakeBowl(1.0f), 0.0f, 0.02f},  // bowl bottom is y = 1 - 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so that no earlier shape can stand in the ray's way.
        PhysicsWorld world;
        const BodyId id = world.CreateBody(StaticBody(c.shape, {0, 1, 0}));
        ASSERT_TRUE(id.IsValid());
        const auto hit = world.Raycast({0, 10, 0}, {0, -1, 0});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->body, id);
        EXPECT_NEAR(hit->point.y, c.top, c.tolerance);
        // The ray starts at y = 10 with a unit direction, so the plain box is hit at 10 - 1.5 =
        // 8.5.
        EXPECT_NEAR(hit->distance, 10.0f - c.top, c.tolerance);
        // The sign is left open: this checks that the surface is level where it was hit, not which
        // way the normal faces.
        EXPECT_NEAR(std::abs(hit->normal.y), 1.0f, 0.02f);
    }
}

TEST(PhysicsWorld, NearestFirstAndAllHitsInOrder) {
    PhysicsWorld world;
    int tags[3] = {0, 1, 2};
    BodyId ids[3];
    // Deliberately not in order of distance, so results in creation order would fail. From the
    // origin along -z the bodies come as 1, 2, 0.
    const float zs[3] = {-6.0f, -2.0f, -4.0f};
    for (int i = 0; i < 3; ++i) {
        BodyDesc d = StaticBody(ShapeDesc::Box({1, 1, 1}), {0, 0, zs[i]});
        // The world hands this pointer back in the hit; the array lives in the test and outlasts
        // the queries.
        d.user = &tags[i];
        ids[i] = world.CreateBody(d);
    }
    const auto nearest = world.Raycast({0, 0, 0}, {0, 0, -1});
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->body, ids[1]);
    EXPECT_EQ(nearest->user, &tags[1]);
    // The near face of the box at z = -2 is at -2 + 0.5 = -1.5, and its normal points back towards
    // the ray's origin.
    EXPECT_NEAR(nearest->point.z, -1.5f, 1e-4f);
    EXPECT_NEAR(nearest->normal.z, 1.0f, 1e-4f);
    EXPECT_NEAR(nearest->distance, 1.5f, 1e-4f);

    // The direction has length 5, yet distances must stay in world units: the box at z = -4 is met
    // at 3.5, not at 0.7.
    const auto all = world.RaycastAll({0, 0, 0}, {0, 0, -5});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].body, ids[1]);
    EXPECT_EQ(all[1].body, ids[2]);
    EXPECT_EQ(all[2].body, ids[0]);
    EXPECT_NEAR(all[1].distance, 3.5f, 1e-4f);
    EXPECT_NEAR(all[2].point.z, -5.5f, 1e-4f);

    RaycastFilter shortRay;
    // The near faces lie at 1.5, 3.5 and 5.5, so a limit of 3 keeps one box and a limit of 1 keeps
    // none.
    shortRay.maxDistance = 3.0f;
    EXPECT_EQ(world.RaycastAll({0, 0, 0}, {0, 0, -1}, shortRay).size(), 1u);
    shortRay.maxDistance = 1.0f;
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, -1}, shortRay));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}));
    // A zero direction has no line to follow and must give no hit.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 0}));
}

TEST(PhysicsWorld, BowlReportsOneHitPerShapeNotPerTriangle) {
    PhysicsWorld world;
    const BodyId bowl = world.CreateBody(StaticBody(testing::MakeBowl(2.0f), {0, 0, 0}));
    // A slanted ray enters through the rim and leaves through the far wall: still one hit.
    const auto all = world.RaycastAll({-3, 1, 0}, {1, -0.8f, 0});
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].body, bowl);
}

TEST(PhysicsWorld, MultiShapeBodyReportsWhichShapeWasHit) {
    PhysicsWorld world;
    BodyDesc d;
    // Two identical meshes in one body: only their centres differ, so the hit has to carry the
    // right shape index and not just the shape kind.
    d.shapes = {ShapeDesc::Box({1, 1, 1}, {-2, 0, 0}), ShapeDesc::Sphere(0.5f, {2, 0, 0}),
                testing::MakeBowl(0.5f), testing::MakeBowl(0.5f)};
    d.shapes[2].center = {0, 0, 2};
    d.shapes[3].center = {0, 0, -2};
    const BodyId id = world.CreateBody(d);
    struct Case {
        glm::vec3 origin;
        int shape;
    };
    for (const Case& c : {Case{{-2, 5, 0}, 0}, Case{{2, 5, 0}, 1}, Case{{0, 5, 2}, 2},
                          Case{{0, 5, -2}, 3}}) {
        const auto hit = world.Raycast(c.origin, {0, -1, 0});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->body, id);
        EXPECT_EQ(hit->shape, c.shape) << "ray at x=" << c.origin.x << " z=" << c.origin.z;
    }
    EXPECT_NEAR(world.GetShapeBounds(id, 1).Center().x, 2.0f, 1e-4f);
    // The body has shapes 0 to 3; an index past the end gives empty bounds.
    EXPECT_TRUE(world.GetShapeBounds(id, 7).IsEmpty());
}

TEST(PhysicsWorld, TriggerIsHitByRaysButTakesNoContact) {
    PhysicsWorld world;
    // The floor's top is at -0.5 + 0.5 = 0, so a ball at rest has its centre at its own radius.
    world.CreateBody(StaticBody(ShapeDesc::Box({10, 1, 10}), {0, -0.5f, 0}));
    BodyDesc trigger = StaticBody(ShapeDesc::Box({4, 1, 4}), {0, 2, 0});
    trigger.trigger = true;
    const BodyId triggerId = world.CreateBody(trigger);
    const BodyId ball = world.CreateBody(DynamicSphere(0.25f, {0, 5, 0}));

    // Beside the ball, so the trigger is the first thing below.
    const auto hit = world.Raycast({1.5f, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, triggerId);
    EXPECT_NEAR(hit->point.y, 2.5f, 1e-4f);
    RaycastFilter solidOnly;
    // With triggers filtered out the ray must go on to the floor behind, not stop with no hit.
    solidOnly.hitTriggers = false;
    const auto below = world.Raycast({1.5f, 10, 0}, {0, -1, 0}, solidOnly);
    ASSERT_TRUE(below);
    EXPECT_NEAR(below->point.y, 0.0f, 1e-4f);

    Simulate(world, 3.0f);
    // Fell through the trigger and rests on the floor.
    EXPECT_NEAR(world.GetPose(ball).position.y, 0.25f, 0.05f);
}

TEST(PhysicsWorld, LayerMasksFilterRaysAndCollisionMatrixFiltersContacts) {
    PhysicsWorld world;
    const BodyId floor = world.CreateBody(StaticBody(ShapeDesc::Box({10, 1, 10}), {0, -0.5f, 0}, 3));
    const BodyId wall = world.CreateBody(StaticBody(ShapeDesc::Box({1, 1, 1}), {0, 2, 0}, 5));
    EXPECT_EQ(world.Raycast({0, 10, 0}, {0, -1, 0})->body, wall);
    RaycastFilter onlyFloor;
    // Each layer is one bit of the mask, so 1 << 3 lets through layer 3 alone and skips the wall
    // on layer 5, though it is nearer. No body is on layer 7.
    onlyFloor.layerMask = 1u << 3;
    EXPECT_EQ(world.Raycast({0, 10, 0}, {0, -1, 0}, onlyFloor)->body, floor);
    onlyFloor.layerMask = 1u << 7;
    EXPECT_FALSE(world.Raycast({0, 10, 0}, {0, -1, 0}, onlyFloor));

    world.DestroyBody(wall);
    BodyDesc ghost = DynamicSphere(0.25f, {1, 3, 0});
    ghost.layer = 4;
    const BodyId ghostId = world.CreateBody(ghost);
    const BodyId solidId = world.CreateBody(DynamicSphere(0.25f, {-1, 3, 0}));
    // Switched off after the bodies exist, so the change must also hold for bodies already in the
    // world. Reading it back as (4, 3) checks that the order of the pair does not matter.
    world.SetLayerCollision(3, 4, false);
    EXPECT_FALSE(world.GetLayerCollision(4, 3));
    Simulate(world, 2.0f);
    // The slab's underside is at y = -1, so below -2 the ball has passed right through. The other
    // ball is on layer 0, whose contact with layer 3 was left on, and it stops on top.
    EXPECT_LT(world.GetPose(ghostId).position.y, -2.0f);
    EXPECT_NEAR(world.GetPose(solidId).position.y, 0.25f, 0.05f);
}

TEST(PhysicsWorld, DroppedBodiesPileInsideABowl) {
    PhysicsWorld world;
    const float radius = 2.0f;
    const BodyId bowl = world.CreateBody(StaticBody(testing::MakeBowl(radius), {0, 0, 0}));
    std::vector<BodyId> pieces;
    for (int i = 0; i < 30; ++i) {
        // Five columns by six rows, 0.3 apart, which is just one ball's diameter. The i % 3 term
        // in the height puts neighbours along x and z on different levels, so no two balls start
        // out overlapping. For example i = 7 starts at x = 0, y = 1.4, z = -0.45.
        const float x = static_cast<float>(i % 5) * 0.3f - 0.6f;
        const float z = static_cast<float>(i / 5) * 0.3f - 0.75f;
        BodyDesc d = DynamicSphere(0.15f, {x, 1.0f + 0.4f * static_cast<float>(i % 3), z});
        d.linearVelocity = {0, -1, 0};
        pieces.push_back(world.CreateBody(d));
    }
    Simulate(world, 6.0f);
    const Aabb inside = world.GetBounds(bowl);
    EXPECT_NEAR(inside.min.y, -radius, 0.05f);
    int settled = 0;
    for (BodyId id : pieces) {
        const glm::vec3 p = world.GetPose(id).position;
        EXPECT_TRUE(inside.Contains(p)) << p.x << "," << p.y << "," << p.z;
        // Inside the sphere wall, not through it.
        EXPECT_LT(glm::length(p), radius);
        // Nearly still counts as settled, since a piled ball may keep a trace of speed.
        if (glm::length(world.GetLinearVelocity(id)) < 0.05f) ++settled;
    }
    EXPECT_EQ(settled, 30);
    // They pile: not all of them can lie on the very bottom.
    float highest = -radius;
    for (BodyId id : pieces) highest = std::max(highest, world.GetPose(id).position.y);
    // A ball touching the bottom has its centre at -radius + 0.15; a centre above +0.4 must be
    // resting on others or lie well up the wall.
    EXPECT_GT(highest, -radius + 0.4f);
}

TEST(PhysicsWorld, KinematicBodyWaitsUntilReleased) {
    PhysicsWorld world;
    BodyDesc d = DynamicSphere(0.2f, {0, 5, 0});
    d.motion = BodyMotion::Kinematic;
    const BodyId id = world.CreateBody(d);
    Simulate(world, 1.0f);
    // Exact to float precision: a kinematic body must not drift at all under gravity.
    EXPECT_FLOAT_EQ(world.GetPose(id).position.y, 5.0f);
    world.SetPose(id, {1, 4, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(world.Raycast({1, 10, 0}, {0, -1, 0})->body, id);  // rays see the new pose at once

    // Velocity is set only after the switch to dynamic and with gravity off, so the fall is 1 unit
    // per second from y = 4 and ends near 3. The tolerance leaves room for a step more or less.
    world.SetMotion(id, BodyMotion::Dynamic);
    world.SetUseGravity(id, false);
    world.SetLinearVelocity(id, {0, -1, 0});
    Simulate(world, 1.0f);
    EXPECT_NEAR(world.GetPose(id).position.y, 3.0f, 0.03f);  // constant speed, no gravity
    // Changing gravity or layer keeps the body moving as it was.
    world.SetUseGravity(id, true);
    world.SetLayer(id, 6);
    EXPECT_NEAR(world.GetLinearVelocity(id).y, -1.0f, 1e-5f);
    Simulate(world, 0.5f);
    // Starting from -1, half a second of gravity has to add more than 3 units per second, which
    // shows that it is really back on.
    EXPECT_LT(world.GetLinearVelocity(id).y, -4.0f);
}

TEST(PhysicsWorld, StaleIdsAreRefusedAfterTheSlotIsReused) {
    PhysicsWorld world;
    const BodyId first = world.CreateBody(StaticBody(ShapeDesc::Sphere(1), {0, 0, 0}));
    world.DestroyBody(first);
    EXPECT_FALSE(world.IsAlive(first));
    const BodyId second = world.CreateBody(StaticBody(ShapeDesc::Sphere(1), {5, 0, 0}));
    // The slot is reused, so the two ids share an index and must differ in something else;
    // otherwise the old id would reach the new body.
    EXPECT_EQ(second.index, first.index);
    EXPECT_NE(second, first);
    // Both calls use the stale id and must do nothing: the second body keeps its pose and stays
    // alive.
    world.SetPose(first, {-5, 0, 0}, glm::quat(1, 0, 0, 0));
    world.DestroyBody(first);
    EXPECT_TRUE(world.IsAlive(second));
    EXPECT_FLOAT_EQ(world.GetPose(second).position.x, 5.0f);
    EXPECT_EQ(world.BodyCount(), 1u);

    LogCapture log;
    // A NaN pose is dropped with a warning and the last good pose stays.
    world.SetPose(second, {std::nanf(""), 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_FLOAT_EQ(world.GetPose(second).position.x, 5.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "non-finite pose"));
}

TEST(PhysicsWorld, MalformedShapesAreRefusedWithTheFault) {
    struct Case {
        ShapeDesc shape;
        const char* message;
    };
    // Each shape has a single fault. The first mesh has two vertices but uses index 2; the second
    // has valid indices but only two of them. Capsule directions are axis numbers, so 3 is past z.
    const Case cases[] = {
        {ShapeDesc::TriangleMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2}), "index out of range"},
        {ShapeDesc::TriangleMesh({{0, 0, 0}}, {0, 0}), "multiple of three"},
        {ShapeDesc::Sphere(0.0f), "radius must be > 0"},
        {ShapeDesc::ConvexHull({}), "no points"},
        {ShapeDesc::Capsule(0.5f, 1.0f, 3), "direction"},
    };
    for (const auto& c : cases) {
        PhysicsWorld world;
        LogCapture log;
        EXPECT_FALSE(world.CreateBody(StaticBody(c.shape, {0, 0, 0})).IsValid());
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << c.message;
        // A refused shape must leave no half-made body behind.
        EXPECT_EQ(world.BodyCount(), 0u);
    }
    PhysicsWorld world;
    LogCapture log;
    BodyDesc meshBody = StaticBody(testing::MakeBowl(1.0f), {0, 0, 0});
    // A dynamic triangle mesh is not refused like the shapes above: the body is created, but its
    // motion is changed and a warning logged.
    meshBody.motion = BodyMotion::Dynamic;
    const BodyId id = world.CreateBody(meshBody);
    EXPECT_EQ(world.GetMotion(id), BodyMotion::Kinematic);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "made kinematic"));
}

TEST(PhysicsWorld, BoundsFollowPoseAndScale) {
    PhysicsWorld world;
    // Size 2 along x with its centre at x = 1, so the box spans x = 0 to 2 about a body at the
    // origin.
    BodyDesc d = StaticBody(ShapeDesc::Box({2, 1, 1}, {1, 0, 0}), {0, 0, 0});
    const BodyId id = world.CreateBody(d);
    Aabb b = world.GetBounds(id);
    EXPECT_NEAR(b.min.x, 0.0f, 1e-4f);
    EXPECT_NEAR(b.max.x, 2.0f, 1e-4f);
    // Turned a quarter about y: the box (and its centre offset) now runs along -z.
    world.SetPose(id, {0, 3, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    // Scale applies to the centre offset as well as the size: the offset becomes 2 and the half
    // length 2, so after the turn z runs from -2 - 2 = -4 to 0. The height doubles to 2, which
    // puts the top at 3 + 1 = 4 for the ray below.
    world.SetScale(id, {2, 2, 2});
    b = world.GetBounds(id);
    EXPECT_NEAR(b.min.z, -4.0f, 1e-3f);
    EXPECT_NEAR(b.max.z, 0.0f, 1e-3f);
    EXPECT_NEAR(b.Size().y, 2.0f, 1e-3f);
    EXPECT_TRUE(b.Contains({0, 3, -2}));
    // The turned box is 2 wide in x, from -1 to 1, so 1.5 is outside; with bounds left unturned it
    // would have been inside.
    EXPECT_FALSE(b.Contains({1.5f, 3, -2}));
    const auto hit = world.Raycast({0, 10, -2}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 4.0f, 1e-3f);
}

}  // namespace
}  // namespace eng
