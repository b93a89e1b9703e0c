// The game's UI hit test on the real UI root: one graphic per event (the front one), nothing
// beneath it reported, and 3D objects never blocking the interface.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/VeskGraphicRaycaster.h"
#include "tests/game/ui/WindowFixture.h"

namespace window_test {
namespace {

class VeskGraphicRaycasterTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        eng::PhysicsScene::SetActive(physics);
    }
    void TearDown() override {
        WindowTest::TearDown();
        eng::PhysicsScene::SetActive(nullptr);
    }
    eng::Button& MakeButton(const char* name, eng::GameObject& parent, glm::vec2 at,
                            glm::vec2 size) {
        eng::GameObject& go = scene.CreateObject(name, &parent);
        eng::RectTransformDesc rect;
        rect.anchoredPosition = at;
        rect.sizeDelta = size;
        go.AddComponent<eng::RectTransform>(rect);
        go.AddComponent<eng::Image>();
        return go.AddComponent<eng::Button>();
    }
    std::vector<eng::RaycastResult> HitsAt(glm::vec2 at) {
        eng::PointerEventData data;
        data.position = at;
        std::vector<eng::RaycastResult> hits;
        events->RaycastAll(data, hits);
        return hits;
    }

    std::shared_ptr<eng::PhysicsScene> physics = std::make_shared<eng::PhysicsScene>();
};

constexpr glm::vec2 kCentre{375, 667};

TEST_F(VeskGraphicRaycasterTest, OnlyTheFrontGraphicOfACanvasIsReported) {
    eng::GameObject& canvas = root->normalCanvas->gameObject();
    eng::Button& back = MakeButton("back", canvas, {0, 0}, {300, 300});
    eng::Button& front = MakeButton("front", canvas, {50, 0}, {300, 300});
    int backClicks = 0, frontClicks = 0;
    back.onClick.AddListener([&] { ++backClicks; });
    front.onClick.AddListener([&] { ++frontClicks; });

    auto hits = HitsAt(kCentre);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject.Get(), &front.gameObject());
    // Where only the back one lies, it is hit.
    hits = HitsAt(kCentre + glm::vec2(-140, 0));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject.Get(), &back.gameObject());

    // Even with the front one letting clicks through to nothing, the back one never hears them.
    Tap(kCentre);
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    front.SetInteractable(false);
    Tap(kCentre);
    EXPECT_EQ(backClicks, 0);

    // The engine's standard caster on the same canvas would report both.
    auto* vesk = canvas.GetComponent<VeskGraphicRaycaster>();
    vesk->SetEnabled(false);
    canvas.AddComponent<eng::GraphicRaycaster>();
    EXPECT_EQ(HitsAt(kCentre).size(), 2u);
}

TEST_F(VeskGraphicRaycasterTest, EveryLayerCanvasReportsItsOwnFrontGraphicTopLayerFirst) {
    MakeButton("normal", root->normalCanvas->gameObject(), {0, 0}, {200, 200});
    MakeButton("system", root->systemCanvas->gameObject(), {0, 0}, {200, 200});
    const auto hits = HitsAt(kCentre);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->Name(), "system");
    EXPECT_EQ(hits[1].gameObject->Name(), "normal");
}

TEST_F(VeskGraphicRaycasterTest, NoPhysicsObjectBlocksTheInterface) {
    eng::GameObject& canvas = root->normalCanvas->gameObject();
    MakeButton("button", canvas, {0, 0}, {200, 200});
    auto* vesk = canvas.GetComponent<VeskGraphicRaycaster>();
    vesk->SetBlocking(eng::BaseGraphicRaycaster::BlockingObjects::ThreeD);
    eng::Camera* camera = vesk->EventCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera, root->UICamera.Get());
    EXPECT_EQ(vesk->TargetCamera.Get(), camera);

    // A wall between the UI camera and its canvases.
    eng::GameObject& wall = scene.CreateObject("wall");
    wall.transform().SetPosition(camera->Position() + camera->Forward() * 50.0f);
    wall.AddComponent<eng::BoxCollider>(glm::vec3(40.0f));
    ASSERT_TRUE(eng::Physics::Raycast(camera->ScreenPointToRay(kCentre), 1000.0f));

    auto hits = HitsAt(kCentre);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject->Name(), "button");

    // The standard caster with the same setting is blocked, which is what the game's avoids.
    vesk->SetEnabled(false);
    auto& standard = canvas.AddComponent<eng::GraphicRaycaster>();
    standard.SetBlocking(eng::BaseGraphicRaycaster::BlockingObjects::ThreeD);
    EXPECT_TRUE(HitsAt(kCentre).empty());
}

}  // namespace
}  // namespace window_test
