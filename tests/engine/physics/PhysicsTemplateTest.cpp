// Physics components from templates: field names, values reaching the bodies, refused fields.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Template.h"

namespace eng {
namespace {

// Gives each test its own registry, scene and physics scene. Instantiated components create their
// bodies in whichever physics scene is active, and the tests then query through the static Physics
// calls.
class PhysicsTemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPhysicsComponents(registry);
        // Physics::Raycast takes no scene argument, so the ray checks below depend on this being
        // set before a template is instantiated.
        PhysicsScene::SetActive(physics);
    }
    void TearDown() override {
        // Clear the objects while the physics scene is still active; only then is the active
        // pointer dropped.
        scene.Clear();
        PhysicsScene::SetActive(nullptr);
    }
    // Returns null when the text is refused. Old messages are cleared first, so errors describes
    // the latest call alone.
    std::shared_ptr<const Template> Read(const char* text) {
        errors.clear();
        return Template::FromText(text, "test/Piece", errors, assets, registry);
    }
    ComponentRegistry registry;
    AssetDatabase assets{"/nonexistent"};
    std::shared_ptr<PhysicsScene> physics = std::make_shared<PhysicsScene>();
    Scene scene;
    std::vector<std::string> errors;
};

TEST_F(PhysicsTemplateTest, PieceWithBodyAndJarWithMesh) {
    const auto piece = Read(R"({
        "transform": {"position": [0, 5, 0]},
        "components": [
            {"type": "SphereCollider", "radius": 0.25, "center": [0, 0.1, 0]},
            {"type": "RigidBody", "mass": 2, "isKinematic": true, "useGravity": false}
        ]})");
    ASSERT_TRUE(piece) << (errors.empty() ? "" : errors.front());
    GameObject& p = piece->Instantiate(scene);
    auto* body = p.GetComponent<RigidBody>();
    ASSERT_TRUE(body);
    EXPECT_FLOAT_EQ(body->Mass(), 2.0f);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(body->UseGravity());
    // The collider is listed before the body in the template, yet it must still end up attached.
    EXPECT_EQ(body->AttachedColliders().size(), 1u);
    const auto hit = Physics::Raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    // Sphere top: position 5 + centre 0.1 + radius 0.25 = 5.35. No step has run, so the pose must
    // reach the queries on instantiation.
    EXPECT_NEAR(hit->point.y, 5.35f, 1e-3f);

    const auto jar = Read(R"({
        "components": [{"type": "MeshCollider",
            "vertices": [[-1, 0, -1], [1, 0, -1], [0, 0, 1]], "indices": [0, 1, 2]},
            {"type": "BoxCollider", "size": [4, 1, 4], "center": [0, -3, 0], "isTrigger": true}]})");
    ASSERT_TRUE(jar) << (errors.empty() ? "" : errors.front());
    GameObject& j = jar->Instantiate(scene);
    EXPECT_FALSE(j.GetComponent<MeshCollider>()->IsConvex());
    EXPECT_EQ(j.GetComponent<MeshCollider>()->Indices().size(), 3u);
    EXPECT_TRUE(j.GetComponent<BoxCollider>()->IsTrigger());
    // The ray starts at y = -1, under the mesh at y = 0, so it meets the trigger box first: -3 +
    // 0.5 = -2.5.
    EXPECT_NEAR(Physics::Raycast({0, -1, 0}, {0, -1, 0})->point.y, -2.5f, 1e-3f);
}

TEST_F(PhysicsTemplateTest, UnknownFieldsAreRefusedWithThePlace) {
    EXPECT_FALSE(Read(R"({"components": [{"type": "BoxCollider", "sise": [1, 1, 1]}]})"));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("test/Piece"), std::string::npos) << errors.front();
    EXPECT_NE(errors.front().find("sise"), std::string::npos) << errors.front();
    // Here the field name is right and the value has the wrong type, which must be refused too.
    EXPECT_FALSE(Read(R"({"components": [{"type": "RigidBody", "mass": "heavy"}]})"));
    EXPECT_FALSE(errors.empty());
}

}  // namespace
}  // namespace eng
