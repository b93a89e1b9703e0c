// A small pointer-test scene: a main camera with a physics ray caster, 3D boxes, and a fake UI
// canvas (rectangles in screen pixels) in front of them; handlers record what they receive.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/EventSystem.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/input/GraphicRaycaster.h"
#include "engine/input/Input.h"
#include "engine/input/PhysicsRaycaster.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"

namespace eng::testing {

// Appends "object:Kind" to a shared log for every pointer event it takes.
class Recorder final : public Component,
                       public IPointerEnterHandler,
                       public IPointerExitHandler,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IInitializePotentialDragHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler,
                       public IDropHandler {
public:
    // The log is borrowed, not owned, and must outlive this component.
    explicit Recorder(std::vector<std::string>* log) : log_(log) {}
    void OnPointerEnter(PointerEventData& d) override { Note("PointerEnter", d); }
    void OnPointerExit(PointerEventData& d) override { Note("PointerExit", d); }
    void OnPointerDown(PointerEventData& d) override { Note("PointerDown", d); }
    void OnPointerUp(PointerEventData& d) override { Note("PointerUp", d); }
    void OnPointerClick(PointerEventData& d) override { Note("PointerClick", d); }
    void OnInitializePotentialDrag(PointerEventData& d) override { Note("InitDrag", d); }
    void OnBeginDrag(PointerEventData& d) override { Note("BeginDrag", d); }
    void OnDrag(PointerEventData& d) override { Note("Drag", d); }
    void OnEndDrag(PointerEventData& d) override { Note("EndDrag", d); }
    void OnDrop(PointerEventData& d) override { Note("Drop", d); }
    // A copy of the latest event, for checks on fields that the log text leaves out.
    PointerEventData last;

private:
    // All handlers end here, so the log keeps the order of calls across objects. A press on "item"
    // becomes "item:PointerDown".
    void Note(const char* kind, PointerEventData& d) {
        log_->push_back(gameObject().Name() + ":" + kind);
        last = d;
    }
    std::vector<std::string>* log_;
};

// A UI graphic as a screen rectangle (overlay canvas: no camera).
class FakeGraphic final : public Component, public IRaycastGraphic {
public:
    FakeGraphic(Rect rect, int depth) : rect(rect), depth(depth) {}
    GameObject& GraphicObject() const override { return gameObject(); }
    bool IsRaycastTarget() const override { return raycastTarget && IsActiveAndEnabled(); }
    // A higher depth is nearer the front. GraphicRaycasterTest gives one graphic -1 and expects it
    // never to be hit.
    int GraphicDepth() const override { return depth; }
    // The camera is ignored, so the rectangle stays in screen pixels even on a canvas with an
    // event camera. Moving the transform does not move this area.
    bool ContainsScreenPoint(const glm::vec2& screen, const Camera*) const override {
        return rect.Contains(screen);
    }
    Rect rect;
    int depth;
    bool raycastTarget = true;
};

// The canvas: reports the FakeGraphics below it.
class FakeCanvasRaycaster : public BaseGraphicRaycaster {
protected:
    // Passes on candidates without testing the point or sorting by depth. Both are left to the
    // base class or to an override of SelectGraphics.
    void CollectGraphics(std::vector<IRaycastGraphic*>& out) const override {
        for (FakeGraphic* g : gameObject().GetComponentsInChildren<FakeGraphic>()) out.push_back(g);
    }
};

// 1000 x 1000 screen; camera at z = -10 looking along +z, 60 degrees: at z = 0 one world unit is
// about 86.6 pixels and x = 0, y = 0 is the screen centre (500, 500).
class PointerScene : public ::testing::Test {
protected:
    // Input, the active physics scene and the screen size are static state shared by all tests, so
    // they are set before any object exists. Colliders bind to the physics scene that is active
    // when they are added.
    void SetUp() override {
        Time::Reset();
        Input::Reset();
        PhysicsScene::SetActive(physics);
        Camera::SetScreenSize({1000, 1000});
        GameObject& cam = scene.CreateObject("camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 0, -10});
        camera = &cam.AddComponent<Camera>();
        cam.AddComponent<PhysicsRaycaster>();
        events = &scene.CreateObject("events").AddComponent<EventSystem>();
        canvas = &scene.CreateObject("canvas");
        canvas->AddComponent<FakeCanvasRaycaster>();
    }
    void TearDown() override {
        // Members are destroyed in reverse order, so log and physics would go before scene.
        // Clearing here removes the recorders and colliders while both still exist.
        scene.Clear();
        Input::Reset();
        PhysicsScene::SetActive(nullptr);
        // Without this the 1000 x 1000 size would carry over into later tests.
        Camera::SetScreenSize({540, 960});
    }

    // The size is the full edge length: 2 at the origin puts the front face at z = -1, 9 units
    // from the camera. With handles false the box can be hit but has no handler of its own.
    GameObject& Box(const std::string& name, glm::vec3 position, float size, bool handles,
                    GameObject* parent = nullptr) {
        GameObject& go = scene.CreateObject(name, parent);
        go.transform().SetPosition(position);
        go.AddComponent<BoxCollider>(glm::vec3(size));
        if (handles) go.AddComponent<Recorder>(&log);
        return go;
    }
    // The parent must be the canvas or lie below it, otherwise no caster collects the graphic.
    GameObject& Panel(const std::string& name, Rect rect, int depth, GameObject* parent) {
        GameObject& go = scene.CreateObject(name, parent);
        go.AddComponent<FakeGraphic>(rect, depth);
        go.AddComponent<Recorder>(&log);
        return go;
    }
    // One call takes all queued samples, so a press, move and release injected together are
    // delivered in that order before it returns.
    void Frame() { events->Process(); }

    Scene scene;
    std::shared_ptr<PhysicsScene> physics = std::make_shared<PhysicsScene>();
    // This and the next two pointers are owned by the scene and dangle once it is cleared.
    Camera* camera = nullptr;
    EventSystem* events = nullptr;
    GameObject* canvas = nullptr;
    // Recorders hold this vector's address. Tests may clear it between steps.
    std::vector<std::string> log;
};

}  // namespace eng::testing
