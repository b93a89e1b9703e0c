// A world-space canvas drawn by the GL renderer through the scene camera: depth-tested against the
// opaque scene (a wall in front hides it, one behind does not), its filled image cut where the
// fill ends in perspective, and the screen's canvases still painted over it.
#include <glm/gtc/matrix_transform.hpp>

#include "OffscreenGl.h"
#include "engine/render/Camera.h"
#include "engine/render/Primitives.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using namespace eng;
using tbxtest::OffscreenGl;

std::shared_ptr<const Material> Flat(glm::vec4 c) {
    auto m = std::make_shared<Material>();
    m->SetColor("_Color", c);
    m->SetFloat("_Glossiness", 0.0f);
    return m;
}

class WorldCanvasRender : public OffscreenGl {
protected:
    void SetUp() override {
        OffscreenGl::SetUp();
        if (IsSkipped()) return;
        Camera::SetScreenSize(kSize);
        GameObject& eye = scene.CreateObject("Main Camera");
        eye.SetTag("MainCamera");
        eye.transform().SetPosition({0, 0, -4});
        CameraDesc desc;
        desc.fieldOfView = 45.0f;
        camera = &eye.AddComponent<Camera>(desc);

        // A 2 x 2 world panel at the origin facing the camera: green, with a blue filled image
        // over its left half.
        GameObject& panel = scene.CreateObject("panel");
        RectTransformDesc rect;
        rect.sizeDelta = {200, 200};
        rect.scale = glm::vec3(0.01f);
        panel.AddComponent<RectTransform>(rect);
        CanvasDesc canvas;
        canvas.renderMode = RenderMode::WorldSpace;
        panel.AddComponent<Canvas>(canvas);
        RectTransformDesc full;
        full.anchorMin = {0, 0};
        full.anchorMax = {1, 1};
        full.sizeDelta = {0, 0};
        GameObject& face = scene.CreateObject("face", &panel);
        face.AddComponent<RectTransform>(full);
        ImageDesc green;
        green.color = {0, 1, 0, 1};
        face.AddComponent<Image>(green);
        GameObject& fill = scene.CreateObject("fill", &panel);
        fill.AddComponent<RectTransform>(full);
        ImageDesc blue;
        blue.color = {0, 0, 1, 1};
        blue.type = ImageType::Filled;
        blue.fillMethod = FillMethod::Horizontal;
        blue.fillOrigin = FillOrigin::Left;
        blue.fillAmount = 0.5f;
        fill.AddComponent<Image>(blue);
    }
    void TearDown() override {
        scene.Clear();
        Camera::SetScreenSize({540, 960});
    }

    // The frame as the game builds it: the camera's view, `walls` as flat red quads, the UI.
    RenderFrame Frame(const std::vector<glm::mat4>& walls) {
        RenderFrame f;
        f.size = kSize;
        f.camera = camera->MakeView();
        f.light.shadows = false;
        f.light.skyColor = f.light.groundColor = glm::vec3(1.0f);
        f.light.intensity = 0.0f;
        const auto quad = std::make_shared<const Mesh>(Primitives::Quad({1, 1}));
        for (const glm::mat4& world : walls) f.meshes.push_back({quad, Flat({1, 0, 0, 1}), world});
        Canvas::BuildAll(f.ui, kSize);
        return f;
    }
    glm::ivec2 ScreenOf(glm::vec3 world) const {
        return glm::ivec2(glm::vec2(camera->WorldToScreenPoint(world)));
    }

    static constexpr glm::ivec2 kSize{128, 128};
    Scene scene;
    Camera* camera = nullptr;
};

TEST_F(WorldCanvasRender, TheSceneInFrontHidesItAndTheSceneBehindDoesNot) {
    const glm::ivec2 leftHalf = ScreenOf({-0.5f, 0, 0}), rightHalf = ScreenOf({0.5f, 0, 0});
    // A 1 x 1 wall before the panel's right half, one behind its left half.
    const Texture img = Draw(Frame({glm::translate(glm::mat4(1), {0.5f, 0, -0.5f}),
                                    glm::translate(glm::mat4(1), {-0.5f, 0, 0.5f})}));
    EXPECT_EQ(glm::ivec3(At(img, leftHalf.x, leftHalf.y)), glm::ivec3(0, 0, 255));  // fill over the wall
    EXPECT_EQ(glm::ivec3(At(img, rightHalf.x, rightHalf.y)), glm::ivec3(255, 0, 0));  // hidden
    // Beside the walls, the panel's green face.
    const glm::ivec2 top = ScreenOf({0.5f, 0.9f, 0});
    EXPECT_EQ(glm::ivec3(At(img, top.x, top.y)), glm::ivec3(0, 255, 0));
}

TEST_F(WorldCanvasRender, TheFillEndsAtItsPlaceInPerspective) {
    // Turned 60 degrees about y, the panel's halves cover unequal widths on the screen; the fill
    // must still end at the panel's middle.
    scene.Find("panel")->transform().SetRotation(glm::angleAxis(glm::radians(60.0f), glm::vec3(0, 1, 0)));
    const Texture img = Draw(Frame({}));
    const glm::mat4& toWorld = scene.Find("panel")->transform().LocalToWorldMatrix();
    auto onPanel = [&](float x) { return ScreenOf(glm::vec3(toWorld * glm::vec4(x, 0, 0, 1))); };
    for (float x : {-80.0f, -20.0f}) {
        const glm::ivec2 p = onPanel(x);
        EXPECT_EQ(glm::ivec3(At(img, p.x, p.y)), glm::ivec3(0, 0, 255)) << x;
    }
    for (float x : {20.0f, 80.0f}) {
        const glm::ivec2 p = onPanel(x);
        EXPECT_EQ(glm::ivec3(At(img, p.x, p.y)), glm::ivec3(0, 255, 0)) << x;
    }
}

TEST_F(WorldCanvasRender, ScreenCanvasesPaintOverIt) {
    RenderFrame f = Frame({});
    f.ui.BeginCanvas(-10);
    f.ui.AddRect({0, 0}, {128, 128}, {1, 1, 0, 1});
    const Texture img = Draw(f);
    EXPECT_EQ(glm::ivec3(At(img, 64, 64)), glm::ivec3(255, 255, 0));
}

}  // namespace
