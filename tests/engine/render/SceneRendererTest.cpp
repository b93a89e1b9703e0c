/*
 * Builds small scenes, lets SceneRenderer::Collect fill a RenderFrame and checks the meshes, light
 * and UI quads that land in it. A frame is a snapshot, so a test changes its scene first and
 * collects afterwards. In DrawnScene the boxes differ by their x position, which is read back from
 * the world matrix to tell which objects were drawn and in what order. The list of enabled
 * renderers spans scenes, so the test that counts it measures against a starting value.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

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
    // A drawn object needs both parts: the filter brings the mesh and the renderer the material.
    // The same mesh and material pointers go to every object made here.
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
    // Asking for material() gives this renderer a material of its own, so the tint stays off the
    // shared one that "a" still draws with.
    b.GetComponent<MeshRenderer>()->material().SetColor("_Color", {0.5f, 0.5f, 0.5f, 1});
    GameObject& sun = scene.CreateObject("Sun");
    sun.transform().SetLocalEulerAngles({90, 0, 0});
    sun.AddComponent<Light>().intensity = 0.7f;

    RenderFrame frame;
    // The mask has bit 5 cleared, which drops the object on layer 5. The inactive one is dropped
    // as well, so two of the four boxes remain.
    SceneRenderer::Collect(scene, CameraView{}, {100, 200}, frame, ~(1u << 5));
    ASSERT_EQ(frame.meshes.size(), 2u);
    // Column 3 of a glm matrix holds the translation, here the local position because the object
    // is a root.
    EXPECT_EQ(frame.meshes[0].world[3], glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(frame.meshes[0].material, shared);
    EXPECT_EQ(frame.meshes[1].material->Color(), glm::vec4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(shared->Color(), glm::vec4(1));  // the asset is untouched
    EXPECT_FLOAT_EQ(frame.light.intensity, 0.7f);
    EXPECT_NEAR(frame.light.direction.y, -1.0f, 1e-5f);  // pitched 90 degrees: shining down
    EXPECT_EQ(frame.size, glm::ivec2(100, 200));
    (void)a;
}

// Three boxes a, b, c at x = 1, 2, 3 (c under a parent), each drawn by its own renderer.
struct DrawnScene {
    Scene scene;
    std::shared_ptr<const Mesh> box = std::make_shared<const Mesh>(Primitives::Box());
    GameObject* parent = nullptr;
    // Plain pointers into objects the scene owns; one that was destroyed must not be used after
    // the flush.
    std::vector<GameObject*> items;

    DrawnScene() {
        parent = &scene.CreateObject("parent");
        // The parent stays at the origin, so the third box still has world x = 3.
        for (int i = 1; i <= 3; ++i) items.push_back(&Add(float(i), i == 3 ? parent : nullptr));
    }
    // The active flag is set before the components are added, so a renderer on an inactive object
    // is added without being enabled. The case that activates such an object late depends on this.
    GameObject& Add(float x, GameObject* under = nullptr, bool active = true) {
        GameObject& o = scene.CreateObject("item", under);
        o.SetActive(active);
        o.transform().SetLocalPosition({x, 0, 0});
        o.AddComponent<MeshFilter>(box);
        o.AddComponent<MeshRenderer>();
        return o;
    }
    // The index counts from 0 while x counts from 1: Renderer(0) draws the box at x = 1.
    MeshRenderer& Renderer(int i) const { return *items[std::size_t(i)]->GetComponent<MeshRenderer>(); }
    // The x of every drawn mesh, in draw order.
    std::vector<float> Drawn() const {
        RenderFrame frame;
        SceneRenderer::Collect(scene, CameraView{}, {10, 10}, frame);
        std::vector<float> xs;
        for (const MeshDraw& draw : frame.meshes) xs.push_back(draw.world[3].x);
        return xs;
    }
};

TEST(SceneRenderer, DrawsWhatIsActiveAndEnabledInTheOrderAddedWhateverTheOrderOfEnabling) {
    struct Case {
        const char* what;
        std::function<void(DrawnScene&)> change;
        std::vector<float> drawn;
    };
    const Case cases[] = {
        {"untouched", [](DrawnScene&) {}, {1, 2, 3}},
        {"renderer disabled", [](DrawnScene& s) { s.Renderer(1).SetEnabled(false); }, {1, 3}},
        {"renderer disabled and enabled again keeps its place",
         [](DrawnScene& s) {
             // If enabling simply appended to the draw list, this box would come back last and
             // give 2, 3, 1.
             s.Renderer(0).SetEnabled(false);
             s.Renderer(0).SetEnabled(true);
         },
         {1, 2, 3}},
        {"object deactivated and activated again keeps its place",
         [](DrawnScene& s) {
             // The two come back in the opposite order to the one they were added in. Appending on
             // activation would give 3, 2, 1.
             s.items[0]->SetActive(false);
             s.items[1]->SetActive(false);
             s.items[1]->SetActive(true);
             s.items[0]->SetActive(true);
         },
         {1, 2, 3}},
        {"parent deactivated", [](DrawnScene& s) { s.parent->SetActive(false); }, {1, 2}},
        {"renderer disabled under an inactive parent stays out when the parent returns",
         [](DrawnScene& s) {
             // The renderer is switched off while its parent already keeps it out of the list, so
             // the parent's return has to respect the renderer's own flag.
             s.parent->SetActive(false);
             s.Renderer(2).SetEnabled(false);
             s.parent->SetActive(true);
         },
         {1, 2}},
        {"object destroyed, drawn until the end of the frame",
         [](DrawnScene& s) { s.scene.Destroy(s.items[1]); }, {1, 2, 3}},
        {"object destroyed and flushed",
         [](DrawnScene& s) {
             // Destroy only marks the object; the flush takes its renderer out of the list.
             s.scene.Destroy(s.items[1]);
             s.scene.FlushDestroyed();
         },
         {1, 3}},
        {"renderer alone destroyed and flushed",
         [](DrawnScene& s) {
             // Here the object and its mesh filter survive, but without a renderer nothing draws
             // them.
             s.scene.Destroy(&s.Renderer(0));
             s.scene.FlushDestroyed();
         },
         {2, 3}},
        {"object added later draws last", [](DrawnScene& s) { s.Add(0); }, {1, 2, 3, 0}},
        {"object made inactive, activated after a later one",
         [](DrawnScene& s) {
             // Added before the box at x = 5 but enabled after it: the place in the order comes
             // from adding, so 4 precedes 5.
             GameObject& early = s.Add(4, nullptr, false);
             s.Add(5);
             early.SetActive(true);
         },
         {1, 2, 3, 4, 5}},
        {"renderer without a mesh is skipped",
         [](DrawnScene& s) { s.items[0]->GetComponent<MeshFilter>()->SetMesh(nullptr); }, {2, 3}},
    };
    for (const Case& c : cases) {
        // A fresh scene per case keeps one change from leaking into the next.
        DrawnScene s;
        c.change(s);
        EXPECT_EQ(s.Drawn(), c.drawn) << c.what;
    }
}

TEST(SceneRenderer, CollectsOnlyTheGivenScenesRenderersAndLightAndForgetsADeletedScene) {
    // Counts are taken relative to this value, so renderers that exist outside this test do not
    // matter.
    const std::size_t before = MeshRenderer::AllEnabled().size();
    DrawnScene first;
    {
        // Its four renderers join the same list as those of the first scene and have to leave it
        // when this block ends, which brings the count back to three above the start.
        DrawnScene second;
        second.Add(7);
        second.scene.CreateObject("Sun").AddComponent<Light>().intensity = 0.3f;
        EXPECT_EQ(first.Drawn(), (std::vector<float>{1, 2, 3}));
        EXPECT_EQ(second.Drawn(), (std::vector<float>{1, 2, 3, 7}));
        RenderFrame frame;
        SceneRenderer::Collect(first.scene, CameraView{}, {10, 10}, frame);
        // The first scene has no light, so the frame keeps the default intensity and not the 0.3
        // of the other scene.
        EXPECT_FLOAT_EQ(frame.light.intensity, LightSetup{}.intensity);
    }
    EXPECT_EQ(MeshRenderer::AllEnabled().size(), before + 3);
    EXPECT_EQ(first.Drawn(), (std::vector<float>{1, 2, 3}));
    // Clear removes the renderers at once, with no FlushDestroyed call in between.
    first.scene.Clear();
    EXPECT_EQ(MeshRenderer::AllEnabled().size(), before);
}

TEST(SceneRenderer, TheFirstLightAddedWinsWhileEnabled) {
    Scene scene;
    Light& first = scene.CreateObject("first").AddComponent<Light>();
    first.intensity = 0.1f;
    // The first light is off before the second exists. Enabling it later still puts it ahead, so
    // the choice follows the order of adding and not of enabling.
    first.SetEnabled(false);
    GameObject& secondObject = scene.CreateObject("second");
    secondObject.AddComponent<Light>().intensity = 0.2f;
    const auto lit = [&] {
        RenderFrame frame;
        SceneRenderer::Collect(scene, CameraView{}, {10, 10}, frame);
        return frame.light.intensity;
    };
    EXPECT_FLOAT_EQ(lit(), 0.2f);
    first.SetEnabled(true);
    EXPECT_FLOAT_EQ(lit(), 0.1f);
    // Deactivating the object counts like disabling the light; with both out, the default setup
    // applies.
    first.gameObject().SetActive(false);
    secondObject.SetActive(false);
    EXPECT_FLOAT_EQ(lit(), LightSetup{}.intensity);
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
        // The registration lasts as long as this token. It needs a name, since an unnamed
        // temporary would end the registration before Collect runs.
        auto token = UIDrawSources::Register(source);
        SceneRenderer::Collect(scene, CameraView{}, {10, 10}, frame);
        EXPECT_EQ(frame.ui.QuadCount(), 1u);
    }
    // The same frame is used again on purpose: Collect has to drop the quad left from the previous
    // call, or the count would stay at 1.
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
