// Input components from templates: an event system and a camera's physics ray caster as written
// in a scene template, then a tap through them.
#include <gtest/gtest.h>

#include "engine/input/EventTrigger.h"
#include "engine/input/InputComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/Template.h"
#include "tests/engine/input/PointerScene.h"

namespace eng {
namespace {

TEST(InputComponents, TemplateSceneTakesATap) {
    ComponentRegistry registry;
    RegisterInputComponents(registry);
    RegisterPhysicsComponents(registry);
    RegisterCameraComponent(registry);
    AssetDatabase assets{"/nonexistent"};
    auto physics = std::make_shared<PhysicsScene>();
    PhysicsScene::SetActive(physics);
    Camera::SetScreenSize({1000, 1000});
    Input::Reset();
    std::vector<std::string> errors;
    const auto level = Template::FromText(R"({"children": [
        {"name": "events", "components": [{"type": "EventSystem", "dragThreshold": 40}]},
        {"name": "camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
         "components": [{"type": "Camera"}, {"type": "PhysicsRaycaster", "eventMask": 2}]},
        {"name": "hidden", "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]},
        {"name": "item", "layer": 1, "transform": {"position": [0, 0, 2]},
         "components": [{"type": "BoxCollider", "size": [2, 2, 2]}, {"type": "EventTrigger"}]}
    ]})",
                                          "test/Level", errors, assets, registry);
    ASSERT_TRUE(level) << (errors.empty() ? "" : errors.front());
    Scene scene;
    GameObject& root = level->Instantiate(scene);
    EventSystem* events = root.Find("events")->GetComponent<EventSystem>();
    EXPECT_FLOAT_EQ(events->DragThreshold(), 40.0f);
    int clicks = 0;
    root.Find("item")->GetComponent<EventTrigger>()->AddListener(
        EventTriggerType::PointerClick, [&](PointerEventData&) { ++clicks; });
    // "hidden" is nearer but on layer 0, outside the ray caster's mask.
    Input::InjectPointerDown({500, 500});
    Input::InjectPointerMove({530, 500});  // under the template's 40-pixel threshold
    Input::InjectPointerUp({530, 500});
    events->Process();
    EXPECT_EQ(clicks, 1);
    scene.Clear();
    PhysicsScene::SetActive(nullptr);
    Camera::SetScreenSize({540, 960});
}

}  // namespace
}  // namespace eng
