// The touch panel relays through the real pointer path: scripted presses go through Input, the
// event system's ray casts (a UI canvas over a 3D scene) and the app loop, and the records arrive
// on the container's event bus in the order the level controller relies on.
#include "game/scene/BasePassEventTriggerSend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AppLoop.h"
#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/EventTrigger.h"
#include "engine/input/Input.h"
#include "engine/input/PhysicsRaycaster.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/App.h"
#include "game/core/TouchEvent.h"

namespace {

const char* Name(TouchState state) {
    switch (state) {
        case TouchState::UIDrag:
            return "UIDrag";
        case TouchState::UIUp:
            return "UIUp";
        case TouchState::UIDown:
            return "UIDown";
        case TouchState::EtrUp:
            return "EtrUp";
        case TouchState::EtrDown:
            return "EtrDown";
        default:
            return "other";
    }
}

// A scene object's pointer handlers as an item view has them: press and release raise their own
// TouchEvent with the pointer data (and so the hit); a click is only noted.
class ItemHandler final : public eng::Component,
                          public eng::IPointerDownHandler,
                          public eng::IPointerUpHandler,
                          public eng::IPointerClickHandler,
                          protected AppAccess {
public:
    explicit ItemHandler(std::vector<std::string>* log) : log_(log) {}
    void OnPointerDown(eng::PointerEventData& data) override { Raise(TouchState::EtrDown, data); }
    void OnPointerUp(eng::PointerEventData& data) override { Raise(TouchState::EtrUp, data); }
    void OnPointerClick(eng::PointerEventData&) override {
        log_->push_back("click:" + gameObject().Name());
    }

private:
    void Raise(TouchState state, const eng::PointerEventData& data) {
        SendEvent(TouchEvent{state, std::make_shared<const eng::PointerEventData>(data)});
    }
    std::vector<std::string>* log_;
};

// 1000 x 1000 screen; the camera at z = -10 looks along +z, so the world origin is the screen
// centre. A full-screen overlay panel lies over an item box at the origin.
class BasePassEventTriggerSendTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Time::Reset();
        eng::Input::Reset();
        eng::Scene::SetActive(&scene);
        eng::PhysicsScene::SetActive(physics);
        eng::Camera::SetScreenSize({1000, 1000});
        App::ResetForTests();
        App::SetArchitecture({});

        eng::GameObject& cam = scene.CreateObject("camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 0, -10});
        camera = &cam.AddComponent<eng::Camera>();
        cam.AddComponent<eng::PhysicsRaycaster>();
        scene.CreateObject("events").AddComponent<eng::EventSystem>();

        eng::GameObject& canvas = scene.CreateObject("canvas");
        canvas.AddComponent<eng::RectTransform>();
        canvas.AddComponent<eng::Canvas>();
        canvas.AddComponent<eng::GraphicRaycaster>();
        eng::RectTransformDesc fill;
        fill.anchorMin = {0, 0};
        fill.anchorMax = {1, 1};
        fill.sizeDelta = {0, 0};
        panel = &scene.CreateObject("imgCtrl", &canvas);
        panel->AddComponent<eng::RectTransform>(fill);
        panel->AddComponent<eng::Image>();
        trigger = &panel->AddComponent<eng::EventTrigger>();

        eng::GameObject& item = scene.CreateObject("item");
        item.AddComponent<eng::BoxCollider>(glm::vec3(1.0f));
        item.AddComponent<ItemHandler>(&log);

        relay = std::make_unique<BasePassEventTriggerSend>(trigger);
        relay->InitMsg();
        touches = App::Instance().RegisterEvent<TouchEvent>([this](const TouchEvent& e) {
            log.push_back(Name(e.touchState));
            if (e.touchState == TouchState::EtrDown)
                etrDownHit = e.baseEventData->pointerCurrentRaycast;
        });
        physicsHook = eng::Physics::Attach(loop);
        eventHooks = eng::EventSystem::Attach(loop);
    }
    void TearDown() override {
        touches.Unregister();
        relay.reset();
        scene.Clear();
        App::ResetForTests();
        eng::Input::Reset();
        eng::PhysicsScene::SetActive(nullptr);
        eng::Scene::SetActive(nullptr);
        eng::Camera::SetScreenSize({540, 960});
    }
    // Presses at `at`, holds for `frames` frames of 0.1 s, and releases.
    void Press(glm::vec2 at, int frames) {
        eng::Input::InjectPointerDown(at);
        loop.RunFrames(frames, 0.1f);
        eng::Input::InjectPointerUp(at);
        loop.RunFrames(1, 0.1f);
    }

    eng::Scene scene;
    std::shared_ptr<eng::PhysicsScene> physics = std::make_shared<eng::PhysicsScene>();
    eng::AppLoop loop;
    eng::AppLoop::HookId physicsHook = 0;
    std::vector<eng::AppLoop::HookId> eventHooks;
    eng::Camera* camera = nullptr;
    eng::GameObject* panel = nullptr;
    eng::EventTrigger* trigger = nullptr;
    std::unique_ptr<BasePassEventTriggerSend> relay;
    UnregisterHandle touches;
    std::vector<std::string> log;
    eng::RaycastResult etrDownHit;
};

TEST_F(BasePassEventTriggerSendTest, ShortTapOnAnItemPassesPressReleaseAndClick) {
    const glm::vec2 at = camera->WorldToScreenPoint({0, 0, -0.5f});
    Press(at, 3);  // 0.3 s
    EXPECT_EQ(log, (std::vector<std::string>{"UIDown", "EtrDown", "UIUp", "EtrUp", "click:item"}));
    ASSERT_TRUE(etrDownHit.gameObject);
    EXPECT_EQ(etrDownHit.gameObject->Name(), "item");
    EXPECT_NEAR(etrDownHit.worldPosition.z, -0.5f, 1e-3f);  // the box's front face
    EXPECT_FALSE(relay->oncePointDown);
}

// What the release opens under the finger (the tip over a locked drawer) is not what the finger
// was lifted from: the release and the click still go to the item.
TEST_F(BasePassEventTriggerSendTest, ReleasePassesToWhatWasUnderTheFingerNotToWhatItOpened) {
    UnregisterHandle opener = App::Instance().RegisterEvent<TouchEvent>([this](const TouchEvent& e) {
        if (e.touchState != TouchState::UIUp) return;
        eng::GameObject& window = scene.CreateObject("window");
        window.transform().SetPosition({0, 0, -3});
        window.AddComponent<eng::BoxCollider>(glm::vec3(2.0f));
        window.AddComponent<ItemHandler>(&log);
    });
    Press(camera->WorldToScreenPoint({0, 0, -0.5f}), 2);
    opener.Unregister();
    EXPECT_EQ(log, (std::vector<std::string>{"UIDown", "EtrDown", "UIUp", "EtrUp", "click:item"}));
}

TEST_F(BasePassEventTriggerSendTest, LongPressPassesNoClick) {
    const glm::vec2 at = camera->WorldToScreenPoint({0, 0, -0.5f});
    Press(at, 8);  // 0.8 s
    EXPECT_EQ(log, (std::vector<std::string>{"UIDown", "EtrDown", "UIUp", "EtrUp"}));
}

TEST_F(BasePassEventTriggerSendTest, BackgroundPressRaisesOnlyThePanelsRecords) {
    Press({50, 50}, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"UIDown", "UIUp"}));
}

TEST_F(BasePassEventTriggerSendTest, DragsRaiseUIDragWithoutPassing) {
    const glm::vec2 at = camera->WorldToScreenPoint({0, 0, -0.5f});
    eng::Input::InjectPointerDown(at);
    loop.RunFrames(1, 0.1f);
    eng::Input::InjectPointerMove(at + glm::vec2(60, 0));
    loop.RunFrames(1, 0.1f);
    eng::Input::InjectPointerUp(at + glm::vec2(60, 0));
    loop.RunFrames(1, 0.1f);
    EXPECT_EQ(log.front(), "UIDown");
    EXPECT_NE(std::find(log.begin(), log.end(), "UIDrag"), log.end());
    EXPECT_EQ(std::count(log.begin(), log.end(), "EtrDown"), 1);
    EXPECT_EQ(log.back(), "UIUp");  // released over the background: nothing passed
}

TEST_F(BasePassEventTriggerSendTest, ReleaseWithoutPressAndClearedListenersRaiseNothing) {
    eng::PointerEventData data;
    relay->OnPointUp(data);
    EXPECT_TRUE(log.empty());
    relay->ClearMsg();
    EXPECT_EQ(trigger->ListenerCount(eng::EventTriggerType::PointerDown), 0u);
    Press(camera->WorldToScreenPoint({0, 0, -0.5f}), 1);
    EXPECT_TRUE(log.empty());
    relay->InitMsg();
    relay->InitMsg();  // twice: still one listener per kind
    EXPECT_EQ(trigger->ListenerCount(eng::EventTriggerType::PointerDown), 1u);
}

TEST(BaseEventTriggerSendTest, PanelPressAndReleaseAreRaisedWithTheirData) {
    App::ResetForTests();
    App::SetArchitecture({});
    eng::Scene scene;
    eng::GameObject& go = scene.CreateObject("imgCtrl");
    eng::Image& image = go.AddComponent<eng::Image>();
    eng::EventTrigger& trigger = go.AddComponent<eng::EventTrigger>();
    std::vector<TouchEvent> seen;
    UnregisterHandle handle =
        App::Instance().RegisterEvent<TouchEvent>([&](const TouchEvent& e) { seen.push_back(e); });
    {
        BaseEventTriggerSend relay(&trigger);
        EXPECT_EQ(relay.img.Get(), &image);
        relay.InitMsg();
        eng::PointerEventData data;
        data.position = {12, 34};
        trigger.OnPointerDown(data);
        trigger.OnDrag(data);
        trigger.OnPointerUp(data);
    }
    eng::PointerEventData data;
    trigger.OnPointerDown(data);  // the relay is gone, and so are its listeners
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].touchState, TouchState::UIDown);
    EXPECT_EQ(seen[1].touchState, TouchState::UIDrag);
    EXPECT_EQ(seen[2].touchState, TouchState::UIUp);
    EXPECT_EQ(seen[0].baseEventData->position, glm::vec2(12, 34));
    handle.Unregister();
    scene.Clear();
    App::ResetForTests();
}

}  // namespace
