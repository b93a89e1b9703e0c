// World-space canvases: a rectangle in its own units placed by its transform, drawn through the
// main camera with depth, far panels before near ones; hit by the pointer's ray on its plane and
// ranked with 3D colliders by distance. Nested canvases from templates keep their rectangles
// whichever is instantiated or parented first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <glm/gtc/quaternion.hpp>

#include "engine/input/PhysicsRaycaster.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Template.h"
#include "engine/ui/UIComponents.h"
#include "tests/engine/ui/UIScene.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using testing::Centered;

class WorldCanvasTest : public testing::UIScene {
protected:
    void SetUp() override {
        UIScene::SetUp();
        GameObject& eye = scene.CreateObject("Main Camera");
        eye.SetTag("MainCamera");
        camera = &eye.AddComponent<Camera>();
        eye.AddComponent<PhysicsRaycaster>();
    }

    // A 200 x 100 unit panel, one hundredth of a world unit per unit (2 x 1 in the world), with a
    // full-size image "face" and an image "corner" at its top-right corner.
    Canvas& MakePanel(const std::string& name, glm::vec3 position, float yawDegrees = 0.0f) {
        GameObject& go = scene.CreateObject(name);
        go.AddComponent<RectTransform>(Centered({0, 0}, {200, 100}));
        go.transform().SetPosition(position);
        go.transform().SetRotation(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
        go.transform().SetLocalScale(glm::vec3(0.01f));
        CanvasDesc desc;
        desc.renderMode = RenderMode::WorldSpace;
        Canvas& canvas = go.AddComponent<Canvas>(desc);
        go.AddComponent<GraphicRaycaster>();
        MakeImage("face", go, testing::Stretched());
        RectTransformDesc corner = Centered({0, 0}, {20, 20});
        corner.anchorMin = corner.anchorMax = corner.pivot = {1, 1};
        MakeImage("corner", go, corner);
        return canvas;
    }
    // A template read from `text` (the UI components registered), failing the test if refused.
    std::shared_ptr<const Template> ReadTemplate(const char* text, const std::string& name) {
        RegisterUIComponents();
        const fs::path root = fs::temp_directory_path() / ("tbx_world_canvas_" + std::to_string(::getpid()));
        fs::create_directories(root);
        std::vector<std::string> errors;
        std::shared_ptr<const Template> made;
        {
            AssetDatabase assets(root);
            made = Template::FromText(text, name, errors, assets);
        }
        fs::remove_all(root);
        EXPECT_TRUE(made) << (errors.empty() ? "" : errors.front());
        return made;
    }
    UIDrawList Draw() {
        UIDrawList list;
        Canvas::BuildAll(list, Camera::ScreenSize());
        return list;
    }
    // The first hit's object name and its point in the hit graphic's local units.
    bool FirstHit(glm::vec2 screen, std::string& name, glm::vec2& local) {
        PointerEventData data;
        data.position = screen;
        std::vector<RaycastResult> hits;
        events->RaycastAll(data, hits);
        if (hits.empty()) return false;
        name = hits[0].gameObject->Name();
        local = glm::vec2(hits[0].gameObject->transform().InverseTransformPoint(hits[0].worldPosition));
        return true;
    }

    Camera* camera = nullptr;
};

TEST_F(WorldCanvasTest, KeepsItsOwnRectangleAndLaysItsChildrenOutInIt) {
    Canvas& panel = MakePanel("lock", {1, 2, 10});
    panel.Refresh();
    auto* rect = RectTransform::Of(&panel.transform());
    ASSERT_NE(rect, nullptr);
    // Not the screen: its own size, where its transform put it.
    EXPECT_EQ(rect->Size(), glm::vec2(200, 100));
    EXPECT_EQ(panel.transform().Position(), glm::vec3(1, 2, 10));
    EXPECT_FLOAT_EQ(panel.ScaleFactor(), 1.0f);
    EXPECT_EQ(panel.EventCamera(), camera);
    const auto corners = rect->GetWorldCorners();
    EXPECT_NEAR(glm::distance(corners[0], glm::vec3(0, 1.5f, 10)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(corners[2], glm::vec3(2, 2.5f, 10)), 0.0f, 1e-5f);
    GameObject* corner = panel.gameObject().Find("corner");
    ASSERT_NE(corner, nullptr);
    EXPECT_NEAR(glm::distance(corner->transform().Position(), glm::vec3(2, 2.5f, 10)), 0.0f, 1e-5f);
    // Resizing the panel moves the anchored corner with it.
    rect->SetSizeDelta({400, 100});
    panel.Refresh();
    EXPECT_NEAR(glm::distance(corner->transform().Position(), glm::vec3(3, 2.5f, 10)), 0.0f, 1e-5f);
}

TEST_F(WorldCanvasTest, DrawsThroughTheMainCameraWithDepthFarPanelsFirst) {
    MakePanel("near", {0, 0, 5});
    MakePanel("far", {0, 0, 20});
    Canvas& hud = MakeCanvas("hud", 5);
    MakeImage("button", hud.gameObject(), Centered({0, 0}, {50, 50}));
    const UIDrawList list = Draw();
    const auto sorted = list.SortedCanvases();
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_TRUE(sorted[0]->world);
    EXPECT_TRUE(sorted[1]->world);
    EXPECT_FALSE(sorted[2]->world);  // the screen canvas paints over the world
    EXPECT_GT(sorted[0]->distance, sorted[1]->distance);
    ASSERT_EQ(sorted[1]->quads.size(), 2u);

    // The near panel's face: its corners where the camera sees them, with depth and w.
    const UIQuad& face = sorted[1]->quads[0];
    const glm::vec3 worldCorners[4] = {{-1, -0.5f, 5}, {1, -0.5f, 5}, {1, 0.5f, 5}, {-1, 0.5f, 5}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 expected = camera->WorldToScreenPoint(worldCorners[i]);
        EXPECT_NEAR(face.v[i].position.x, expected.x, 1e-2f);
        EXPECT_NEAR(face.v[i].position.y, expected.y, 1e-2f);
        EXPECT_NEAR(face.v[i].w, 5.0f, 1e-4f);  // perspective w is the distance along the view
        EXPECT_GT(face.v[i].depth, -1.0f);
        EXPECT_LT(face.v[i].depth, 1.0f);
    }
    EXPECT_LT(face.v[0].depth, sorted[0]->quads[0].v[0].depth);  // nearer is smaller
    // Screen canvases keep flat vertices.
    EXPECT_EQ(sorted[2]->quads[0].v[0].w, 1.0f);
    EXPECT_EQ(sorted[2]->quads[0].v[0].depth, 0.0f);
}

TEST_F(WorldCanvasTest, GroupAlphaAndFilledImagesWorkOnIt) {
    Canvas& panel = MakePanel("bar", {0, 0, 5});
    panel.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    ImageDesc fill;
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    fill.fillOrigin = FillOrigin::Left;
    fill.fillAmount = 0.25f;
    GameObject& fillObject = MakeRect("fill", panel.gameObject(), testing::Stretched());
    fillObject.AddComponent<Image>(fill);
    const UIDrawList list = Draw();
    ASSERT_EQ(list.Canvases().size(), 1u);
    const auto& quads = list.Canvases()[0].quads;
    ASSERT_EQ(quads.size(), 3u);
    for (const UIQuad& q : quads) EXPECT_FLOAT_EQ(q.v[0].color.a, 0.5f);
    // A quarter of the panel's width, from its left edge.
    const float left = camera->WorldToScreenPoint({-1, 0, 5}).x;
    const float quarter = camera->WorldToScreenPoint({-0.5f, 0, 5}).x;
    EXPECT_NEAR(quads[2].v[0].position.x, left, 1e-2f);
    EXPECT_NEAR(quads[2].v[1].position.x, quarter, 1e-2f);
}

TEST_F(WorldCanvasTest, WithoutACameraItIsNeitherDrawnNorHit) {
    MakePanel("lock", {0, 0, 5});
    camera->SetEnabled(false);
    EXPECT_TRUE(Draw().Empty());
    EXPECT_TRUE(HitNames({375, 667}).empty());
}

TEST_F(WorldCanvasTest, TheRayMeetsThePanelAtTheRightLocalPoint) {
    MakePanel("lock", {0, 0, 10});
    const struct {
        glm::vec3 world;  // a point on the panel
        const char* name;
        glm::vec2 local;  // in the hit graphic's units
    } cases[] = {
        {{0, 0, 10}, "face", {0, 0}},
        {{-0.5f, 0.25f, 10}, "face", {-50, 25}},
        {{0.95f, 0.45f, 10}, "corner", {-5, -5}},  // the corner image is drawn over the face
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name;
        glm::vec2 local;
        ASSERT_TRUE(FirstHit(glm::vec2(camera->WorldToScreenPoint(c.world)), name, local));
        EXPECT_EQ(name, c.name);
        EXPECT_NEAR(local.x, c.local.x, 1e-2f);
        EXPECT_NEAR(local.y, c.local.y, 1e-2f);
    }
    // Beside the panel there is nothing.
    EXPECT_TRUE(HitNames(glm::vec2(camera->WorldToScreenPoint({1.5f, 0, 10}))).empty());
}

TEST_F(WorldCanvasTest, APanelBehindTheCameraOrFacingAwayIsNotHit) {
    const struct {
        const char* what;
        glm::vec3 position;
        float yaw;
        bool hit;
    } cases[] = {
        {"in front, facing the camera", {0, 0, 10}, 0.0f, true},
        {"in front, turned a little", {0, 0, 10}, 40.0f, true},
        {"in front, facing away", {0, 0, 10}, 180.0f, false},
        {"behind the camera", {0, 0, -10}, 0.0f, false},
        {"behind the camera, facing it", {0, 0, -10}, 180.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas& panel = MakePanel("panel", c.position, c.yaw);
        EXPECT_EQ(!HitNames({375, 667}).empty(), c.hit);
        scene.Destroy(&panel.gameObject());
        scene.FlushDestroyed();
    }
}

TEST_F(WorldCanvasTest, ItsHitsRankWithTheSceneByDistance) {
    MakePanel("lock", {0, 0, 10});
    GameObject& box = scene.CreateObject("box");
    box.AddComponent<BoxCollider>(glm::vec3(1.0f));
    const struct {
        float boxZ;
        std::vector<std::string> order;
    } cases[] = {
        {5.0f, {"box", "corner", "face"}},   // the box stands in front of the panel
        {15.0f, {"corner", "face", "box"}},  // and behind it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boxZ);
        box.transform().SetPosition({0.95f, 0.45f, c.boxZ});
        PhysicsScene::Active()->SyncTransforms();
        const glm::vec2 at = glm::vec2(camera->WorldToScreenPoint({0.95f, 0.45f, 10}));
        EXPECT_EQ(HitNames(at), c.order);
    }
    // A screen canvas still comes before both.
    Canvas& hud = MakeCanvas("hud");
    MakeImage("full", hud.gameObject(), testing::Stretched());
    EXPECT_EQ(HitNames({375, 667}).front(), "full");
}

TEST_F(WorldCanvasTest, TemplatesReadTheWorldSpaceMode) {
    auto panel = ReadTemplate(R"({"name": "Canvas",
        "rect_transform": {"sizeDelta": [80, 80], "scale": [0.005, 0.005, 0.005]},
        "components": [{"type": "Canvas", "renderMode": "WorldSpace"}]})",
                              "Prefab/Panel");
    ASSERT_TRUE(panel);
    GameObject& made = panel->Instantiate(scene);
    auto* canvas = made.GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->Mode(), RenderMode::WorldSpace);
    canvas->Refresh();
    EXPECT_EQ(RectTransform::Of(&made.transform())->Size(), glm::vec2(80, 80));
}

// A window with a raised button that carries its own canvas, as the main window has.
constexpr const char* kWindow = R"({
  "name": "Win",
  "rect_transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "Canvas", "sortingOrder": 2}, {"type": "GraphicRaycaster"}],
  "children": [
    {"name": "Bottom",
     "rect_transform": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 200]},
     "children": [
       {"name": "btnRefresh", "rect_transform": {"anchoredPosition": [258, -50], "sizeDelta": [150, 150]},
        "components": [{"type": "Image"}, {"type": "Canvas", "sortingOrder": 30}, {"type": "GraphicRaycaster"}]}
     ]}
  ]
})";

enum class Order { ParentedAfter, ParentedAfterFrames, InstantiatedUnder };

TEST_F(WorldCanvasTest, ANestedCanvasFromATemplateKeepsItsRectangle) {
    auto window = ReadTemplate(kWindow, "ui/Win");
    ASSERT_TRUE(window);

    const struct {
        const char* what;
        Order order;
    } cases[] = {
        {"parented after instantiation", Order::ParentedAfter},
        {"parented after some frames on its own", Order::ParentedAfterFrames},
        {"instantiated below the interface root", Order::InstantiatedUnder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas& ui = MakeCanvas("ui");
        GameObject* win = nullptr;
        if (c.order == Order::InstantiatedUnder) {
            win = &window->Instantiate(scene, &ui.gameObject());
        } else {
            win = &window->Instantiate(scene);
            if (c.order == Order::ParentedAfterFrames) {
                win->GetComponent<Canvas>()->Refresh();
                scene.Step(0.016f);
            }
            win->SetParent(&ui.gameObject(), false);
        }
        GameObject* button = win->Find("Bottom/btnRefresh");
        ASSERT_NE(button, nullptr);
        auto* nested = button->GetComponent<Canvas>();
        ASSERT_NE(nested, nullptr);
        scene.Step(0.016f);
        ui.Refresh();

        EXPECT_FALSE(nested->IsRootCanvas());
        EXPECT_EQ(RectTransform::Of(&button->transform())->Size(), glm::vec2(150, 150));
        EXPECT_EQ(RectTransform::Of(&win->transform())->Size(), glm::vec2(750, 1334));
        // The bottom bar's centre line, 258 right of the middle and 50 below the bar's bottom.
        const glm::vec3 centre = button->transform().Position();
        EXPECT_NEAR(centre.x, 375 + 258, 1e-3f);
        EXPECT_NEAR(centre.y, 100 - 50, 1e-3f);
        EXPECT_EQ(nested->SortingCanvas(), &ui);  // sorts in the tree it joined
        nested->SetOverrideSorting(true);
        EXPECT_EQ(nested->EffectiveSortingOrder(), 30);
        EXPECT_EQ(HitNames({375 + 258, 50}).front(), "btnRefresh");
        // Still its own rectangle after a resized screen.
        Camera::SetScreenSize({1080, 1920});
        scene.Step(0.016f);
        ui.Refresh();
        EXPECT_EQ(RectTransform::Of(&button->transform())->Size(), glm::vec2(150, 150));
        Camera::SetScreenSize(screen);
        scene.Destroy(&ui.gameObject());
        scene.FlushDestroyed();
    }
}

}  // namespace
}  // namespace eng
