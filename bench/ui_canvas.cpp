// UI canvas costs for a window-sized canvas of 200 graphics (panels with images, filled bars,
// sliced frames and labels): the ordering pass ray casters run, the full draw data the renderer
// asks for each frame, a hit test through the EventSystem, and re-anchoring after a resize.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/input/EventSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace eng;

// Builds a full canvas for each benchmark and then repeats a single call on it: Rebuild into a
// draw list, Refresh without one, RaycastAll through the event system, or SetSizeDelta on the
// root. Window200 holds the scene and everything the calls need. Its images go through Add, while
// labels are assembled in the constructor because they carry a Text; both ways raise the graphics
// count that is reported.
const std::filesystem::path kFace = "/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf";

// 20 panels of 10 graphics: a background, a sliced frame, a filled bar, 6 icons and a label.
struct Window200 {
    Scene scene;
    // This and the next two pointers refer to components the scene owns, and are valid as long as
    // it lives.
    Canvas* canvas = nullptr;
    RectTransform* root = nullptr;
    EventSystem* events = nullptr;
    // One sprite serves all the images, which lets the draw data benchmark tell image quads from
    // the rest by texture.
    std::shared_ptr<Sprite> sprite = std::make_shared<Sprite>();
    std::shared_ptr<Font> font;
    int graphics = 0;

    Window200() {
        Camera::SetScreenSize({1080, 1920});
        sprite->texture = std::make_shared<const Texture>(64, 64);
        sprite->rect = {0, 0, 32, 32};
        // The same area as rect, as a fraction of the texture: 32 / 64 = 0.5.
        sprite->uv = {0, 0, 0.5f, 0.5f};
        sprite->border = {8, 8, 8, 8};
        std::string error;
        font = Font::Load(kFace, &error);
        events = &scene.CreateObject("events").AddComponent<EventSystem>();
        GameObject& go = scene.CreateObject("canvas");
        root = &go.AddComponent<RectTransform>();
        canvas = &go.AddComponent<Canvas>();
        go.AddComponent<CanvasScaler>();
        go.AddComponent<GraphicRaycaster>();
        for (int p = 0; p < 20; ++p) {
            RectTransformDesc panel;
            // The panels stack downwards in bands of 0.045 of the canvas height: panel 0 spans
            // 0.905 to 0.95 and panel 19 spans 0.05 to 0.095. The negative sizeDelta makes each 4
            // units lower than its band, so neighbours don't touch.
            panel.anchorMin = {0.05f, 0.95f - 0.045f * static_cast<float>(p + 1)};
            panel.anchorMax = {0.95f, 0.95f - 0.045f * static_cast<float>(p)};
            panel.sizeDelta = {0, -4};
            GameObject& row = Add(go, "panel", panel, ImageType::Simple);
            RectTransformDesc frame;
            frame.anchorMin = {0, 0};
            frame.anchorMax = {1, 1};
            // With anchors at the parent's corners, sizeDelta is the difference from the parent's
            // size: the frame is 4 units smaller each way.
            frame.sizeDelta = {-4, -4};
            Add(row, "frame", frame, ImageType::Sliced);
            RectTransformDesc bar;
            bar.anchorMin = {0.6f, 0.2f};
            bar.anchorMax = {0.95f, 0.4f};
            bar.sizeDelta = {0, 0};
            Add(row, "bar", bar, ImageType::Filled).GetComponent<Image>()->SetFillAmount(0.6f);
            for (int i = 0; i < 6; ++i) {
                RectTransformDesc icon;
                // Equal anchors pin the icon to a point, so sizeDelta is its actual size. The six
                // centres run from 0.05 to 0.45, left of the bar and label, which begin at 0.6.
                icon.anchorMin = icon.anchorMax = {0.05f + 0.08f * static_cast<float>(i), 0.5f};
                icon.sizeDelta = {40, 40};
                Add(row, "icon", icon, ImageType::Simple);
            }
            RectTransformDesc label;
            label.anchorMin = {0.6f, 0.5f};
            label.anchorMax = {0.95f, 1.0f};
            label.sizeDelta = {0, 0};
            GameObject& text = scene.CreateObject("label", &row);
            text.AddComponent<RectTransform>(label);
            TextDesc desc;
            // Gives each row its own number, from 11 to 714, so the labels don't all hold the same
            // text.
            desc.text = "Player " + std::to_string(p * 37 + 11);
            desc.font = font;
            desc.fontSize = 24;
            desc.alignment = TextAnchor::MiddleRight;
            text.AddComponent<Text>(desc);
            ++graphics;
        }
    }
    // Returns the new object so that a panel can become the parent of its row. The fill method is
    // set on all images, though only the bar is of the Filled type.
    GameObject& Add(GameObject& parent, const char* name, const RectTransformDesc& rect,
                    ImageType type) {
        GameObject& go = scene.CreateObject(name, &parent);
        go.AddComponent<RectTransform>(rect);
        ImageDesc image;
        image.sprite = sprite;
        image.type = type;
        image.fillMethod = FillMethod::Horizontal;
        go.AddComponent<Image>(image);
        ++graphics;
        return go;
    }
};

void BM_CanvasDrawData200(benchmark::State& state) {
    Window200 w;
    UIDrawList list;
    w.canvas->Rebuild({1080, 1920}, &list);  // glyphs rasterised once, as after the first frame
    for (auto _ : state) {
        // Without this the quads of all passes would pile up; with it, the counters after the loop
        // describe one frame.
        list.Clear();
        w.canvas->Rebuild({1080, 1920}, &list);
        benchmark::DoNotOptimize(list.QuadCount());
    }
    state.counters["graphics"] = w.graphics;
    state.counters["quads"] = static_cast<double>(list.QuadCount());
    // Adds one for each quad that uses the shared sprite's texture.
    std::size_t sprites = 0;
    for (const auto& c : list.Canvases())
        for (const auto& q : c.quads) sprites += q.texture == w.sprite->texture;
    state.counters["spriteQuads"] = static_cast<double>(sprites);
}
BENCHMARK(BM_CanvasDrawData200);

void BM_CanvasOrderPass200(benchmark::State& state) {
    Window200 w;
    for (auto _ : state) {
        w.canvas->Refresh();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CanvasOrderPass200);

void BM_CanvasHitTest200(benchmark::State& state) {
    Window200 w;
    PointerEventData data;
    // Measured from the bottom, 1500 / 1920 is about 0.78, inside panel 3's band (0.77 to 0.815).
    // Half-way across, the point falls between the last icon and the bar.
    data.position = {540, 1500};
    std::vector<RaycastResult> hits;
    for (auto _ : state) {
        // Clearing keeps the vector's capacity, so later passes can reuse its memory.
        hits.clear();
        w.events->RaycastAll(data, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_CanvasHitTest200);

// A screen rotation or window resize: the root's frame changes and 200 rectangles re-anchor.
void BM_CanvasResize200(benchmark::State& state) {
    Window200 w;
    bool wide = false;
    for (auto _ : state) {
        // Alternates between two widths so that each call is a real change; the height stays at
        // 1334.
        wide = !wide;
        w.root->SetSizeDelta(wide ? glm::vec2(900, 1334) : glm::vec2(750, 1334));
        benchmark::DoNotOptimize(w.root->LocalPosition());
    }
}
BENCHMARK(BM_CanvasResize200);

}  // namespace

BENCHMARK_MAIN();
