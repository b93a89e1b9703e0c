// The walk-through of docs/engine/scene.md, kept compiling and true: a headless scene with a
// registered component, a template read from an asset folder, and a few frames.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/scene/Template.h"

namespace {

// --- docs/engine/scene.md: the component ---
struct SpinnerDesc {
    float degreesPerSecond = 90;
    eng::WeakRef<eng::GameObject> lid;
};

class Spinner : public eng::Component {
public:
    explicit Spinner(SpinnerDesc desc) : desc_(std::move(desc)) {}
    int frames = 0;

protected:
    void Update(float dt) override {
        ++frames;
        transform().SetLocalEulerAngles(transform().LocalEulerAngles() +
                                        glm::vec3(0, desc_.degreesPerSecond * dt, 0));
        if (frames == 3 && desc_.lid) eng::Destroy(desc_.lid.Get());
    }

private:
    SpinnerDesc desc_;
};

void RegisterDemoComponents(eng::ComponentRegistry& registry = eng::ComponentRegistry::Default()) {
    registry.Register<Spinner, SpinnerDesc>("Spinner")
        .Field("degreesPerSecond", &SpinnerDesc::degreesPerSecond)
        .Field("lid", &SpinnerDesc::lid);
}
// --- end ---

TEST(DocExample, HeadlessSceneWithATemplate) {
    const auto root = std::filesystem::temp_directory_path() / "tbx_doc_example";
    std::filesystem::create_directories(root / "Prefab");
    std::ofstream(root / "Prefab/Box.json") << R"({
      "components": [{"type": "Spinner", "degreesPerSecond": 30, "lid": "Lid"}],
      "children": [{"name": "Lid", "transform": {"position": [0, 0.5, 0]}}]
    })";

    // --- docs/engine/scene.md: the scene ---
    RegisterDemoComponents();
    eng::AssetDatabase assets(root);
    eng::Scene scene;

    auto box = assets.Load<eng::Template>("Prefab/Box");
    ASSERT_TRUE(box);
    eng::GameObject& shelf = scene.CreateObject("Shelf");
    eng::GameObject& first = box->Instantiate(scene, &shelf);
    eng::WeakRef<eng::GameObject> lid = first.Find("Lid");

    for (int frame = 0; frame < 5; ++frame) scene.Step(1.0f / 60.0f);

    EXPECT_EQ(first.GetComponent<Spinner>()->frames, 5);
    EXPECT_NEAR(first.transform().LocalEulerAngles().y, 2.5f, 1e-3f);
    EXPECT_FALSE(lid);  // destroyed in frame 3, gone at that frame's end
    // --- end ---
    std::filesystem::remove_all(root);
}

}  // namespace
