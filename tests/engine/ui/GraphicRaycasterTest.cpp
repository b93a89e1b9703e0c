// The canvas ray caster through the EventSystem: front graphics first, UI before 3D, canvases by
// sorting order, camera canvases with distances, and a derived caster that keeps one graphic.
#include <gtest/gtest.h>

#include <limits>

#include "engine/input/PhysicsRaycaster.h"
#include "engine/physics/Collider.h"
#include "tests/engine/ui/UIScene.h"

namespace eng {
namespace {

using testing::Centered;
using testing::Stretched;

class GraphicRaycasterTest : public testing::UIScene {};

TEST_F(GraphicRaycasterTest, ReportsEveryGraphicUnderThePointerFrontFirst) {
    Canvas& canvas = MakeCanvas("ui");
    Image& back = MakeImage("back", canvas.gameObject(), Stretched());
    MakeImage("card", back.gameObject(), Centered({0, 0}, {200, 200}));
    MakeImage("badge", canvas.gameObject(), Centered({50, 50}, {40, 40}));
    MakeImage("glass", canvas.gameObject(), Centered({0, 0}, {300, 300})).SetRaycastTarget(false);
    MakeImage("hidden", canvas.gameObject(), Centered({0, 0}, {300, 300}))
        .gameObject()
        .SetActive(false);
    EXPECT_EQ(HitNames({425, 717}), (std::vector<std::string>{"badge", "card", "back"}));
    EXPECT_EQ(HitNames({375, 667}), (std::vector<std::string>{"card", "back"}));
    EXPECT_EQ(HitNames({10, 10}), std::vector<std::string>{"back"});
    // Moving a sibling last draws it on top, and it is hit first.
    back.gameObject().SetAsLastSibling();
    EXPECT_EQ(HitNames({425, 717}), (std::vector<std::string>{"card", "back", "badge"}));
}

TEST_F(GraphicRaycasterTest, UserInterfaceComesBeforeTheSceneBehindIt) {
    GameObject& eye = scene.CreateObject("Main Camera");
    eye.SetTag("MainCamera");
    eye.transform().SetPosition({0, 0, -10});
    eye.AddComponent<Camera>();
    eye.AddComponent<PhysicsRaycaster>();
    scene.CreateObject("box").AddComponent<BoxCollider>(glm::vec3(2.0f));
    Canvas& canvas = MakeCanvas("ui");
    MakeImage("panel", canvas.gameObject(), Centered({0, 0}, {100, 100}));
    EXPECT_EQ(HitNames({375, 667}), (std::vector<std::string>{"panel", "box"}));
}

TEST_F(GraphicRaycasterTest, CanvasesOfHigherSortingOrderAreHitFirst) {
    Canvas& low = MakeCanvas("low", 0);
    Canvas& high = MakeCanvas("high", 3);
    MakeImage("lowPanel", low.gameObject(), Stretched());
    MakeImage("highPanel", high.gameObject(), Centered({0, 0}, {100, 100}));
    // Deep inside "low", a canvas that overrides sorting draws, and is hit, above both.
    Image& holder = MakeImage("holder", low.gameObject(), Centered({0, 0}, {100, 100}));
    CanvasDesc over;
    over.overrideSorting = true;
    over.sortingOrder = 7;
    Canvas& raised = holder.gameObject().AddComponent<Canvas>(over);
    holder.gameObject().AddComponent<GraphicRaycaster>();
    EXPECT_EQ(raised.EffectiveSortingOrder(), 7);
    EXPECT_EQ(HitNames({375, 667}), (std::vector<std::string>{"holder", "highPanel", "lowPanel"}));
    raised.SetOverrideSorting(false);  // now part of "low" again, under "high"
    EXPECT_EQ(raised.EffectiveSortingOrder(), 0);
    EXPECT_EQ(HitNames({375, 667})[0], "highPanel");
}

TEST_F(GraphicRaycasterTest, ACameraCanvasIsHitAtItsPlaneDistance) {
    GameObject& eye = scene.CreateObject("UICamera");
    eye.transform().SetPosition({100, 0, 0});
    Camera& camera = eye.AddComponent<Camera>();
    Canvas& canvas = MakeCanvas("ui", 0, &camera);
    MakeImage("panel", canvas.gameObject(), Centered({100, 0}, {100, 100}));
    PointerEventData data;
    data.position = {475, 667};
    std::vector<RaycastResult> hits;
    events->RaycastAll(data, hits);
    ASSERT_EQ(hits.size(), 1u);
    // On the canvas plane, ten units ahead; the distance runs from the near plane.
    EXPECT_NEAR(hits[0].worldPosition.z, 10.0f, 1e-3f);
    EXPECT_NEAR(hits[0].worldPosition.x, 100.0f + 100.0f * canvas.transform().LossyScale().x,
                1e-3f);
    EXPECT_GT(hits[0].distance, 9.7f - 1e-3f);
    EXPECT_TRUE(HitNames({375, 667}).empty());
}

// What the game's one-graphic rule looks like on top of the hooks.
class FrontOnlyRaycaster final : public GraphicRaycaster {
protected:
    float HitDistanceLimit(const PointerEventData&) const override {
        return std::numeric_limits<float>::max();
    }
    void SelectGraphics(const glm::vec2& screen, const Camera* camera,
                        const std::vector<IRaycastGraphic*>& candidates,
                        std::vector<IRaycastGraphic*>& hits) const override {
        IRaycastGraphic* best = nullptr;
        for (IRaycastGraphic* g : candidates)
            if (PassesGraphicTests(*g, screen, camera) &&
                (!best || g->GraphicDepth() > best->GraphicDepth()))
                best = g;
        if (best) hits.push_back(best);
    }
};

TEST_F(GraphicRaycasterTest, ADerivedCasterCanKeepOnlyTheFrontGraphic) {
    GameObject& go = scene.CreateObject("ui");
    go.AddComponent<RectTransform>();
    go.AddComponent<Canvas>();
    go.AddComponent<FrontOnlyRaycaster>();
    MakeButton("under", go, Centered({0, 0}, {100, 100}));
    MakeButton("over", go, Centered({0, 0}, {100, 100}));
    EXPECT_EQ(HitNames({375, 667}), std::vector<std::string>{"over"});
}

}  // namespace
}  // namespace eng
