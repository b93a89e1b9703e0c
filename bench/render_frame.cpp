// Rendering cost of a full level, offscreen on the real GL renderer: start to first frame (window,
// context, shaders, assets, one drawn and presented frame; the whole game against the bare program
// is bench_startup_vs_bare), and
// the steady frame time of a synthetic full scene at 1080 x 1920 with its draw calls and
// triangles as counters (target: about 100 draw calls or fewer). The same scene through the null
// renderer gives the planning cost alone, and collecting a scene's frame (the step before
// planning) shows what a frame pays to gather a level's renderers from its scene.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Paths.h"
#include "engine/platform/Window.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/UIGeometry.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace {

using namespace eng;

// A level at its busiest: 30 drawers of 3 x 2 items (every item kind), cabinet parts, floor and
// wall, a glass jar with 40 stars, 3 particle bursts and a full HUD of sprites and text.
void BuildFullLevel(AssetDatabase& assets, RenderFrame& f, glm::ivec2 size) {
    f.Clear();
    f.size = size;
    f.camera.position = {0, 4, -12};
    f.camera.view = glm::scale(glm::mat4(1), {1, 1, -1}) *
                    glm::inverse(glm::translate(glm::mat4(1), f.camera.position) *
                                 glm::mat4_cast(glm::quat(glm::radians(glm::vec3(12, 0, 0)))));
    f.camera.projection = glm::perspective(glm::radians(45.0f), float(size.x) / float(size.y), 0.3f, 100.0f);
    auto wood = assets.Load<Material>("Material/Drawer_Oak");
    auto item = assets.Load<Material>("Material/Item");
    auto glass = assets.Load<Material>("Material/Glass");
    auto gold = assets.Load<Material>("Material/Gold");
    auto drawer = std::make_shared<const Mesh>(Primitives::RoundedBox({1.2f, 0.2f, 0.9f}, 0.03f));
    auto shelf = std::make_shared<const Mesh>(Primitives::Box({1.3f, 0.06f, 1.0f}));
    f.meshes.push_back({std::make_shared<const Mesh>(Primitives::Quad({30, 30})), assets.Load<Material>("Material/Floor_Oak"),
                        glm::rotate(glm::mat4(1), glm::radians(90.0f), {1, 0, 0})});
    f.meshes.push_back({std::make_shared<const Mesh>(Primitives::Quad({30, 20})), assets.Load<Material>("Material/Wall_Oak"),
                        glm::translate(glm::mat4(1), {0, 8, 2})});
    int kind = 1;
    for (int d = 0; d < 30; ++d) {
        const glm::vec3 at{(d % 5 - 2) * 1.4f, 0.3f + (d / 5) * 0.8f, 0};
        f.meshes.push_back({drawer, wood, glm::translate(glm::mat4(1), at)});
        f.meshes.push_back({shelf, wood, glm::translate(glm::mat4(1), at - glm::vec3(0, 0.1f, 0))});
        for (int layer = 0; layer < 2; ++layer)
            for (int s = 0; s < 3; ++s) {
                static const char* kinds[] = {"Apple", "Donut", "Teapot", "Mug", "Cupcake", "Lollipop", "Carrot",
                                              "Mushroom", "Cherry", "Pear", "Grapes", "Cheese", "Egg", "MilkBottle",
                                              "SodaCan", "IceCream", "Burger", "Candle", "GiftBox", "Dice"};
                auto mesh = assets.Load<Mesh>(std::string("Mesh/Item/") + kinds[(kind++ / 3) % 20]);
                if (!mesh) continue;
                auto m = std::make_shared<Material>(*item);
                if (layer) m->SetColor("_Color", {0.5f, 0.5f, 0.5f, 1});
                f.meshes.push_back({mesh, m, glm::translate(glm::mat4(1), at + glm::vec3((s - 1) * 0.38f, 0.25f, layer * 0.35f))});
            }
    }
    auto star = assets.Load<Mesh>("Mesh/Star");
    for (int i = 0; i < 40 && star; ++i)
        f.meshes.push_back({star, gold, glm::translate(glm::mat4(1), {3.5f + (i % 5) * 0.1f, 5.2f + (i / 5) * 0.08f, 0})});
    f.meshes.push_back({std::make_shared<const Mesh>(Primitives::Cylinder(0.4f, 0.9f)), glass,
                        glm::translate(glm::mat4(1), {3.7f, 5.5f, 0})});
    for (int b = 0; b < 3; ++b) {
        BillboardBatch burst;
        burst.blend = b == 0 ? BillboardBlend::Additive : BillboardBlend::Alpha;
        for (int i = 0; i < 60; ++i) burst.billboards.push_back({{b - 1.0f + i * 0.01f, 2 + i * 0.02f, -1}, {0.2f, 0.2f}, 0, {1, 1, 0.6f, 0.8f}});
        f.billboards.push_back(std::move(burst));
    }
    f.ui.BeginCanvas(10);
    auto font = assets.Load<Font>("Font/Quicksand-Bold");
    const char* sprites[] = {"panel_dark", "clock", "badge_level", "coins", "bar_bg", "bar_fill", "btn_yellow",
                             "icon_hammer", "btn_blue", "icon_wand", "icon_snow", "btn_green", "icon_refresh", "badge_count"};
    for (int i = 0; i < 14; ++i)
        if (auto sp = assets.Load<Sprite>(std::string("Atlas/UI/") + sprites[i]))
            UIGeometry::Simple(f.ui, sp.get(), {20.0f + i * 70, 1700}, {80.0f + i * 70, 1760}, glm::vec4(1));
    if (font)
        for (int i = 0; i < 6; ++i) UIGeometry::Text(f.ui, font->Layout("Level 12  02:45", {48}), {40, 1600 - i * 60.0f}, glm::vec4(1));
}

struct Offscreen {
    std::unique_ptr<Window> window;
    std::unique_ptr<gl::GlRenderer> renderer;
    std::string error;
    explicit Offscreen(glm::ivec2 size) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowDesc desc;
        desc.size = size;
        desc.vsync = false;
        window = Window::Create(desc, &error);
        if (window) renderer = gl::GlRenderer::Create(&error);
    }
};

void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        Offscreen gl({540, 960});
        if (!gl.renderer) {
            state.SkipWithError(gl.error.c_str());
            return;
        }
        AssetDatabase assets(Paths::AssetRoot());
        RenderFrame frame;
        BuildFullLevel(assets, frame, gl.window->DrawableSize());
        gl.renderer->Render(frame);
        gl.window->Swap();
        glFinish();
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FullLevelFrame(benchmark::State& state) {
    Offscreen gl({1080, 1920});
    if (!gl.renderer) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    AssetDatabase assets(Paths::AssetRoot());
    RenderFrame frame;
    BuildFullLevel(assets, frame, gl.window->DrawableSize());
    gl.renderer->Render(frame);  // uploads
    for (auto _ : state) {
        gl.renderer->Render(frame);
        gl.window->Swap();
        glFinish();
    }
    state.counters["drawCalls"] = gl.renderer->LastStats().drawCalls;
    state.counters["triangles"] = double(gl.renderer->LastStats().triangles);
    state.counters["instances"] = gl.renderer->LastStats().meshInstances;
}
BENCHMARK(BM_FullLevelFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FullLevelPlanOnly(benchmark::State& state) {
    AssetDatabase assets(Paths::AssetRoot());
    RenderFrame frame;
    BuildFullLevel(assets, frame, {1080, 1920});
    NullRenderer renderer;
    for (auto _ : state) {
        renderer.Render(frame);
        benchmark::DoNotOptimize(renderer.LastStats().drawCalls);
    }
    state.counters["drawCalls"] = renderer.LastStats().drawCalls;
}
BENCHMARK(BM_FullLevelPlanOnly)->Unit(benchmark::kMicrosecond);

// Logic-only children beside each drawn one, as a level's anchors, colliders and slots are.
struct Anchor : Component {};

// A level-sized scene (30 drawers of 6 items, 2 logic children per item, a light): range(0) drawn
// objects of the 180 stay active, the rest are hidden, so the cost shows whether it follows what
// is drawn or the scene's size. Collecting then planning, as a headless frame does.
void BM_CollectAndPlanScene(benchmark::State& state) {
    const int drawn = static_cast<int>(state.range(0));
    Scene scene;
    auto box = std::make_shared<const Mesh>(Primitives::Box());
    auto wood = std::make_shared<const Material>();
    scene.CreateObject("Sun").AddComponent<Light>();
    int made = 0;
    for (int d = 0; d < 30; ++d) {
        GameObject& drawer = scene.CreateObject("drawer");
        for (int i = 0; i < 6; ++i, ++made) {
            GameObject& item = scene.CreateObject("item", &drawer);
            item.transform().SetLocalPosition({float(d), float(i), 0});
            item.AddComponent<MeshFilter>(box);
            item.AddComponent<MeshRenderer>(wood);
            for (int k = 0; k < 2; ++k) scene.CreateObject("anchor", &item).AddComponent<Anchor>();
            item.SetActive(made < drawn);
        }
    }
    RenderFrame frame;
    NullRenderer renderer;
    for (auto _ : state) {
        SceneRenderer::Collect(scene, CameraView{}, {1080, 1920}, frame);
        renderer.Render(frame);
        benchmark::DoNotOptimize(renderer.LastStats().drawCalls);
    }
    state.counters["meshes"] = double(frame.meshes.size());
    state.counters["drawCalls"] = renderer.LastStats().drawCalls;
}
BENCHMARK(BM_CollectAndPlanScene)->Arg(180)->Arg(18)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
