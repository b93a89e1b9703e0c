// Instantiating a 40-object template (a cabinet of drawers with slot anchors and components with
// fields and references); the target is under 50 microseconds per instance.
#include <benchmark/benchmark.h>

#include "engine/scene/Template.h"

namespace {

// Describes a cabinet in JSON, binds two component types to the names that JSON uses, parses it
// once into a template and times nothing but Instantiate on that template. The types are
// registered before parsing because the description refers to components and fields by name only.
// All instances go into one scene, which is emptied now and then with the clock stopped.
struct Slot : eng::Component {
    int index = 0;
    glm::vec3 size{1.0f};
    eng::WeakRef<eng::GameObject> holder;
};

// The registered fields belong to this struct, not to Drawer, which receives a whole DrawerDesc in
// its constructor. CabinetJson gives only tint and label.
struct DrawerDesc {
    float openY = -1.76f;
    float closeY = -0.7f;
    glm::vec4 tint{1.0f};
    std::string label;
};
struct Drawer : eng::Component {
    explicit Drawer(DrawerDesc d) : desc(std::move(d)) {}
    DrawerDesc desc;
};

// One cabinet plus seven drawers of six objects each (the drawer, its inner "drawer", three slots
// and an inactive Lock) makes 1 + 7 * 6 = 43 objects.
nlohmann::json CabinetJson() {
    using nlohmann::json;
    json drawers = json::array();
    for (int d = 0; d < 7; ++d) {
        json slots = json::array();
        for (int s = 0; s < 3; ++s) {
            // Nested braces become a JSON object when each element is a pair led by a string, and
            // an array otherwise, so the outer braces around the component are what make
            // "components" a list.
            slots.push_back({{"name", "Pos" + std::to_string(s)},
                             {"transform", {{"position", {s - 1, 0, 0}}}},
                             {"components",
                              {{{"type", "Slot"},
                                {"index", s},
                                {"size", {0.45, 0.5, 0.8}},
                                {"holder", "Drawer" + std::to_string(d) + "/drawer"}}}}});
        }
        drawers.push_back(
            {{"name", "Drawer" + std::to_string(d)},
             {"transform", {{"position", {0, d, 0}}}},
             {"components", {{{"type", "Drawer"}, {"tint", "#c98b55"}, {"label", "drawer"}}}},
             {"children",
              {{{"name", "drawer"}, {"children", slots}},
               {{"name", "Lock"}, {"active", false}, {"tag", "Lock"}}}}});
    }
    return json{{"name", "Cabinet"}, {"children", drawers}};
}

void BM_InstantiateCabinet(benchmark::State& state) {
    auto& registry = eng::ComponentRegistry::Default();
    registry.Register<Slot>("Slot")
        .Field("index", &Slot::index)
        .Field("size", &Slot::size)
        .Field("holder", &Slot::holder);
    registry.Register<Drawer, DrawerDesc>("Drawer")
        .Field("openY", &DrawerDesc::openY)
        .Field("closeY", &DrawerDesc::closeY)
        .Field("tint", &DrawerDesc::tint)
        .Field("label", &DrawerDesc::label);
    std::vector<std::string> errors;
    auto tpl = eng::Template::FromJson(CabinetJson(), "Prefab/Cabinet.json", errors);
    if (!tpl) {
        state.SkipWithError(errors.empty() ? "template refused" : errors.front().c_str());
        return;
    }
    eng::Scene scene;
    int live = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(&tpl->Instantiate(scene));
        // Keeps the scene from growing with the iteration count: instance 501 goes into an empty
        // scene again.
        if (++live == 500) {
            state.PauseTiming();
            scene.Clear();
            live = 0;
            state.ResumeTiming();
        }
    }
    state.counters["objects"] = static_cast<double>(tpl->Nodes().size());
}
BENCHMARK(BM_InstantiateCabinet)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
