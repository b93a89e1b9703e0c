#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/UIDrawSource.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace {

using namespace eng;

TEST(SceneRenderer, CollectsActiveRenderersWithOwnTintsAndTheLight) {
    Scene scene;
    auto box = std::make_shared<const Mesh>(Primitives::Box());
    auto shared = std::make_shared<const Material>();
    auto make = [&](const char* name, glm::vec3 at) -> GameObject& {
        GameObject& o = scene.CreateObject(name);
        o.transform().SetLocalPosition(at);
        o.AddComponent<MeshFilter>(box);
        o.AddComponent<MeshRenderer>(shared);
        return o;
    };
    GameObject& a = make("a", {1, 0, 0});
    GameObject& b = make("b", {2, 0, 0});
    GameObject& hidden = make("hidden", {3, 0, 0});
    hidden.SetActive(false);
    GameObject& otherLayer = make("layer5", {4, 0, 0});
    otherLayer.SetLayer(5);
    b.GetComponent<MeshRenderer>()->material().SetColor("_Color", {0.5f, 0.5f, 0.5f, 1});
    GameObject& sun = scene.CreateObject("Sun");
    sun.transform().SetLocalEulerAngles({90, 0, 0});
    sun.AddComponent<Light>().intensity = 0.7f;

    RenderFrame frame;
    SceneRenderer::Collect(scene, CameraView{}, {100, 200}, frame, ~(1u << 5));
    ASSERT_EQ(frame.meshes.size(), 2u);
    EXPECT_EQ(frame.meshes[0].world[3], glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(frame.meshes[0].material, shared);
    EXPECT_EQ(frame.meshes[1].material->Color(), glm::vec4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(shared->Color(), glm::vec4(1));  // the asset is untouched
    EXPECT_FLOAT_EQ(frame.light.intensity, 0.7f);
    EXPECT_NEAR(frame.light.direction.y, -1.0f, 1e-5f);  // pitched 90 degrees: shining down
    EXPECT_EQ(frame.size, glm::ivec2(100, 200));
    (void)a;
}

TEST(SceneRenderer, UISourcesFillTheDrawListWhileRegistered) {
    struct Source : UIDrawSource {
        void BuildUI(UIDrawList& list, glm::ivec2 size) override {
            list.BeginCanvas(3);
            list.AddRect({0, 0}, glm::vec2(size), glm::vec4(1));
        }
    } source;
    Scene scene;
    RenderFrame frame;
    {
        auto token = UIDrawSources::Register(source);
        SceneRenderer::Collect(scene, CameraView{}, {10, 10}, frame);
        EXPECT_EQ(frame.ui.QuadCount(), 1u);
    }
    SceneRenderer::Collect(scene, CameraView{}, {10, 10}, frame);
    EXPECT_EQ(frame.ui.QuadCount(), 0u);
}

TEST(RenderComponents, TemplatesNameThem) {
    ComponentRegistry registry;
    RegisterRenderComponents(registry);
    for (const char* name : {"MeshFilter", "MeshRenderer", "Light"}) EXPECT_TRUE(registry.Find(name)) << name;
    const auto fields = registry.Find("MeshRenderer")->FieldNames();
    EXPECT_NE(std::find(fields.begin(), fields.end(), "materials"), fields.end());
}

}  // namespace
