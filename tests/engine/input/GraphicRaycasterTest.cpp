// The base UI hit test: the per-graphic tests, depth order, graphics facing away, blocking 3D
// objects, a camera canvas's distances, and a derived caster that reports one graphic only.
#include <gtest/gtest.h>

#include "tests/engine/input/PointerScene.h"

namespace eng {
namespace {

using testing::FakeGraphic;

// Reports only the single deepest graphic, replacing the choice only on a strictly greater depth.
class TopOnlyRaycaster final : public testing::FakeCanvasRaycaster {
protected:
    float HitDistanceLimit(const PointerEventData&) const override {
        return std::numeric_limits<float>::max();
    }
    void SelectGraphics(const glm::vec2& screen, const Camera* cam,
                        const std::vector<IRaycastGraphic*>& candidates,
                        std::vector<IRaycastGraphic*>& hits) const override {
        IRaycastGraphic* best = nullptr;
        for (IRaycastGraphic* g : candidates) {
            if (!PassesGraphicTests(*g, screen, cam)) continue;
            if (!best || g->GraphicDepth() > best->GraphicDepth()) best = g;
        }
        if (best) hits.push_back(best);
    }
};

class GraphicRaycasterTest : public testing::PointerScene {
protected:
    std::vector<std::string> HitNames(glm::vec2 at) {
        PointerEventData data;
        data.position = at;
        std::vector<RaycastResult> hits;
        events->RaycastAll(data, hits);
        std::vector<std::string> names;
        for (const auto& h : hits) names.push_back(h.gameObject->Name());
        return names;
    }
    FakeGraphic& Graphic(const char* name, Rect rect, int depth, GameObject* parent) {
        return scene.CreateObject(name, parent).AddComponent<FakeGraphic>(rect, depth);
    }
};

TEST_F(GraphicRaycasterTest, EveryPassingGraphicDeepestFirst) {
    Graphic("back", {0, 0, 1000, 1000}, 0, canvas);
    Graphic("front", {0, 0, 500, 500}, 3, canvas);
    Graphic("middle", {0, 0, 500, 500}, 1, canvas);
    FakeGraphic& hidden = Graphic("hidden", {0, 0, 500, 500}, 5, canvas);
    hidden.raycastTarget = false;
    Graphic("undrawn", {0, 0, 500, 500}, -1, canvas);
    Graphic("turned", {0, 0, 500, 500}, 4, canvas)
        .transform()
        .SetEulerAngles({0, 180, 0});
    EXPECT_EQ(HitNames({100, 100}), (std::vector<std::string>{"front", "middle", "back"}));
    EXPECT_EQ(HitNames({700, 700}), (std::vector<std::string>{"back"}));
    EXPECT_TRUE(HitNames({-5, 100}).empty());  // outside the screen
}

TEST_F(GraphicRaycasterTest, DerivedCasterCanReportOnlyTheTopGraphic) {
    GameObject& other = scene.CreateObject("other canvas");
    other.AddComponent<TopOnlyRaycaster>();
    Graphic("low", {0, 0, 1000, 1000}, 1, &other);
    Graphic("high", {0, 0, 1000, 1000}, 2, &other);
    Graphic("tie", {0, 0, 1000, 1000}, 2, &other);  // not strictly deeper: "high" stays
    Box("box", {0, 0, 0}, 2.0f, false);
    EXPECT_EQ(HitNames({500, 500}), (std::vector<std::string>{"high", "box"}));
}

TEST_F(GraphicRaycasterTest, CameraCanvasMeasuresDistanceAndCanBeBlocked) {
    auto* caster = canvas->GetComponent<testing::FakeCanvasRaycaster>();
    caster->SetEventCamera(camera);
    // A graphic plane at z = 2, facing away from the camera like a camera canvas.
    FakeGraphic& g = Graphic("sheet", {0, 0, 1000, 1000}, 0, canvas);
    g.transform().SetPosition({0, 0, 2});
    PointerEventData data;
    data.position = {500, 500};
    std::vector<RaycastResult> hits;
    events->RaycastAll(data, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, 12.0f - camera->NearClipPlane(), 1e-3f);
    EXPECT_NEAR(hits[0].worldPosition.z, 2.0f, 1e-3f);

    Box("wall", {0, 0, 0}, 2.0f, false);  // between the camera and the sheet
    caster->SetBlocking(BaseGraphicRaycaster::BlockingObjects::ThreeD);
    events->RaycastAll(data, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject->Name(), "wall");
    caster->SetBlocking(BaseGraphicRaycaster::BlockingObjects::None);
    events->RaycastAll(data, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->Name(), "sheet");  // UI first even when farther
}

}  // namespace
}  // namespace eng
