// A UI test scene: a 750 x 1334 screen (one pixel per interface unit under the 750 x 1334
// scaler), an event system, and helpers that build canvases, rectangles, images and buttons.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace eng::testing {

// Anchored at the parent's centre with a centred pivot, `size` big, at `position`.
inline RectTransformDesc Centered(glm::vec2 position, glm::vec2 size) {
    RectTransformDesc d;
    d.anchoredPosition = position;
    d.sizeDelta = size;
    return d;
}
// Filling the parent.
inline RectTransformDesc Stretched() {
    RectTransformDesc d;
    d.anchorMin = {0, 0};
    d.anchorMax = {1, 1};
    d.sizeDelta = {0, 0};
    return d;
}

class UIScene : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Input::Reset();
        PhysicsScene::SetActive(physics);
        Camera::SetScreenSize(screen);
        events = &scene.CreateObject("events").AddComponent<EventSystem>();
    }
    void TearDown() override {
        scene.Clear();
        Input::Reset();
        PhysicsScene::SetActive(nullptr);
        Camera::SetScreenSize({540, 960});
    }

    // A root canvas (overlay unless `camera`) with the standard scaler and ray caster.
    Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0, Camera* camera = nullptr) {
        GameObject& go = scene.CreateObject(name);
        go.AddComponent<RectTransform>();
        CanvasDesc desc;
        desc.sortingOrder = sortingOrder;
        if (camera) {
            desc.renderMode = RenderMode::ScreenSpaceCamera;
            desc.worldCamera = camera;
            desc.planeDistance = 10.0f;
        }
        Canvas& canvas = go.AddComponent<Canvas>(desc);
        go.AddComponent<CanvasScaler>();
        go.AddComponent<GraphicRaycaster>();
        canvas.Refresh();
        return canvas;
    }
    GameObject& MakeRect(const std::string& name, GameObject& parent,
                         const RectTransformDesc& desc) {
        GameObject& go = scene.CreateObject(name, &parent);
        go.AddComponent<RectTransform>(desc);
        return go;
    }
    Image& MakeImage(const std::string& name, GameObject& parent, const RectTransformDesc& desc,
                     glm::vec4 color = glm::vec4(1.0f)) {
        ImageDesc image;
        image.color = color;
        return MakeRect(name, parent, desc).AddComponent<Image>(image);
    }
    Button& MakeButton(const std::string& name, GameObject& parent, const RectTransformDesc& desc) {
        Image& image = MakeImage(name, parent, desc);
        return image.gameObject().AddComponent<Button>();
    }
    // A 300 x 500 masked viewport image at the centre of a fresh canvas, for scroll views.
    Image& MakeViewport() {
        Canvas& canvas = MakeCanvas("ui");
        Image& viewport = MakeImage("viewport", canvas.gameObject(), Centered({0, 0}, {300, 500}));
        viewport.gameObject().AddComponent<RectMask>();
        return viewport;
    }
    // Names of the objects hit at `at`, best first, as the EventSystem sorts them.
    std::vector<std::string> HitNames(glm::vec2 at) {
        PointerEventData data;
        data.position = at;
        std::vector<RaycastResult> hits;
        events->RaycastAll(data, hits);
        std::vector<std::string> names;
        for (const auto& h : hits) names.push_back(h.gameObject->Name());
        return names;
    }
    // A finger press and release at `at`, through Input and the EventSystem.
    void Tap(glm::vec2 at) {
        Input::InjectPointerDown(at);
        events->Process();
        Input::InjectPointerUp(at);
        events->Process();
    }

    glm::ivec2 screen{750, 1334};
    Scene scene;
    std::shared_ptr<PhysicsScene> physics = std::make_shared<PhysicsScene>();
    EventSystem* events = nullptr;
};

}  // namespace eng::testing
