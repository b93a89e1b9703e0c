// What a pointer event carries: where the pointer is and was pressed, the ray-cast hits under it
// now and at the press, and which objects it pressed, drags and hovers (weak references, so a
// destroyed object simply drops out). Filled by the EventSystem, read by handlers.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

namespace eng {

class BaseRaycaster;

// One object under the pointer, as a ray caster found it.
struct RaycastResult {
    WeakRef<GameObject> gameObject;
    WeakRef<BaseRaycaster> module;  // the ray caster that reported it
    float distance = 0.0f;          // from the event camera's ray origin (0 on overlay UI)
    float index = 0.0f;             // order within its ray caster's results
    int depth = 0;                  // UI draw depth; 0 for physics hits
    int sortingLayer = 0;
    int sortingOrder = 0;
    int displayIndex = 0;
    glm::vec3 worldPosition{0.0f};
    glm::vec3 worldNormal{0.0f};
    glm::vec2 screenPosition{0.0f};

    // Valid while the object is alive and a ray caster reported it.
    bool IsValid() const { return gameObject && module; }
    void Clear() { *this = RaycastResult{}; }
};

// Pixels with the origin at the bottom-left, as Camera uses them. Times are unscaled seconds.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};  // since the previous event of this pointer
    glm::vec2 pressPosition{0.0f};
    double clickTime = 0.0;  // time of the last press
    int clickCount = 0;      // presses in quick succession on the same object
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    bool used = false;  // a handler may mark the event used; nothing in the engine reads it

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    WeakRef<GameObject> pointerEnter;     // object the pointer is over (innermost hovered)
    WeakRef<GameObject> pointerPress;     // object that took the press (down or click handler)
    WeakRef<GameObject> rawPointerPress;  // object hit at the press, handler or not
    WeakRef<GameObject> lastPress;        // the previous press, for click counting
    WeakRef<GameObject> pointerDrag;      // object that takes the drag
    std::vector<WeakRef<GameObject>> hovered;  // pointerEnter and its ancestors with enter sent

    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
};

}  // namespace eng
