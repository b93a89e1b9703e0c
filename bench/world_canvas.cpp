// World-space canvas costs for a large cabinet: 24 drawers, each with a lock badge (image and
// number) and a collector panel (count badge, bar, fill and five marks), seen through a tilted
// perspective camera: the draw data the renderer asks for each frame, and a pointer ray through
// every panel's ray caster.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/input/EventSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace eng;

// Both labels in every cell are drawn with this one face, so the text part of the measurement
// depends on the file at this absolute path.
const std::filesystem::path kFace = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";

// The fixture both benchmarks build before their timed loop. The constructor fills the scene
// through Panel, Add and Label: each of the 24 cells gets two root canvases, nine images and two
// texts, which makes 48 canvases, 216 images and 48 texts in all. events and camera point at
// components held by objects of scene, so they are good only as long as the Cabinet is.
struct Cabinet {
    Scene scene;
    EventSystem* events = nullptr;
    Camera* camera = nullptr;
    std::shared_ptr<Sprite> sprite = std::make_shared<Sprite>();
    std::shared_ptr<Font> font;
    // Counted up by Panel, so it reaches 48 and is reported beside the timings.
    int canvases = 0;

    Cabinet() {
        Camera::SetScreenSize({1080, 1920});
        sprite->texture = std::make_shared<const Texture>(64, 64);
        std::string error;
        font = Font::Load(kFace, &error);
        events = &scene.CreateObject("events").AddComponent<EventSystem>();
        GameObject& eye = scene.CreateObject("Main Camera");
        eye.SetTag("MainCamera");
        eye.transform().SetPosition({0, 9.6f, -10.3f});
        eye.transform().SetRotation(glm::angleAxis(glm::radians(60.0f), glm::vec3(1, 0, 0)));
        CameraDesc desc;
        desc.fieldOfView = 65.0f;
        camera = &eye.AddComponent<Camera>(desc);
        // Both turns are about the x axis, so they add up: 90 - 30 = 60 degrees, the same tilt as
        // the camera. The panels therefore lie parallel to the view plane.
        const glm::quat facing = glm::angleAxis(glm::radians(-30.0f), glm::vec3(1, 0, 0)) *
                                 glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
        for (int row = 0; row < 6; ++row)
            for (int column = 0; column < 4; ++column) {
                // Columns 0 to 3 land at x = -2.4, -0.8, 0.8 and 2.4, centred on the camera. Each
                // row goes up by 0.5 and 0.2 further towards negative z, from (y 0, z -3) to (y
                // 2.5, z -4).
                const glm::vec3 at{(static_cast<float>(column) - 1.5f) * 1.6f, static_cast<float>(row) * 0.5f,
                                   -3.0f - 0.2f * static_cast<float>(row)};
                GameObject& lock = Panel("lock", at, facing, {84, 84});
                Add(lock, "bg", {84, 84}, ImageType::Simple);
                Label(lock, "4");
                GameObject& collector = Panel("collector", at + glm::vec3(0, -0.2f, -0.3f), facing, {220, 64});
                Add(collector, "num", {60, 60}, ImageType::Sliced);
                Label(collector, "3");
                // The fill and the ticks hang under the bar, not under the collector, which gives
                // the hierarchy one more level.
                GameObject& bar = Add(collector, "fillbg", {140, 30}, ImageType::Sliced);
                Add(bar, "fill", {134, 24}, ImageType::Filled).GetComponent<Image>()->SetFillAmount(0.6f);
                for (int i = 0; i < 5; ++i) Add(bar, "tick", {9, 9}, ImageType::Simple);
            }
    }
    GameObject& Panel(const char* name, glm::vec3 position, glm::quat rotation, glm::vec2 size) {
        GameObject& go = scene.CreateObject(name);
        RectTransformDesc rect;
        rect.sizeDelta = size;
        // Sizes are given in canvas units and shrunk to world units here: a collector 220 wide
        // becomes 220 * 0.005 = 1.1, which fits the column spacing of 1.6.
        rect.scale = glm::vec3(0.005f);
        go.AddComponent<RectTransform>(rect);
        go.transform().SetPosition(position);
        go.transform().SetRotation(rotation);
        CanvasDesc desc;
        desc.renderMode = RenderMode::WorldSpace;
        go.AddComponent<Canvas>(desc);
        go.AddComponent<GraphicRaycaster>();
        ++canvases;
        return go;
    }
    GameObject& Add(GameObject& parent, const char* name, glm::vec2 size, ImageType type) {
        GameObject& go = scene.CreateObject(name, &parent);
        RectTransformDesc rect;
        rect.sizeDelta = size;
        go.AddComponent<RectTransform>(rect);
        ImageDesc image;
        image.sprite = sprite;
        image.type = type;
        image.fillMethod = FillMethod::Horizontal;
        image.fillOrigin = FillOrigin::Left;
        go.AddComponent<Image>(image);
        return go;
    }
    void Label(GameObject& parent, const char* text) {
        GameObject& go = scene.CreateObject("Text", &parent);
        RectTransformDesc rect;
        rect.sizeDelta = {60, 60};
        go.AddComponent<RectTransform>(rect);
        TextDesc desc;
        desc.text = text;
        desc.font = font;
        desc.fontSize = 42;
        desc.alignment = TextAnchor::MiddleCenter;
        go.AddComponent<Text>(desc);
    }
};

void BM_WorldCanvasDrawData(benchmark::State& state) {
    Cabinet cabinet;
    UIDrawList list;
    Canvas::BuildAll(list, {1080, 1920});  // glyphs rasterised once, as after the first frame
    for (auto _ : state) {
        // Without clearing, quads would pile up from one iteration to the next and the count
        // reported below would not be that of a single frame.
        list.Clear();
        Canvas::BuildAll(list, {1080, 1920});
        benchmark::DoNotOptimize(list.QuadCount());
    }
    state.counters["canvases"] = cabinet.canvases;
    state.counters["quads"] = static_cast<double>(list.QuadCount());
}
BENCHMARK(BM_WorldCanvasDrawData);

void BM_WorldCanvasHitTest(benchmark::State& state) {
    Cabinet cabinet;
    PointerEventData data;
    // Projected once, outside the timed loop, with the depth dropped. x = 0.8 is the centre of the
    // third column, and the height and depth lie among the middle rows.
    data.position = glm::vec2(cabinet.camera->WorldToScreenPoint({0.8f, 1.0f, -3.2f}));
    std::vector<RaycastResult> hits;
    for (auto _ : state) {
        // Clearing keeps the vector's capacity, so later passes can reuse the storage of the
        // first, and the hits counter reports the last pass alone.
        hits.clear();
        cabinet.events->RaycastAll(data, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_WorldCanvasHitTest);

}  // namespace

BENCHMARK_MAIN();
