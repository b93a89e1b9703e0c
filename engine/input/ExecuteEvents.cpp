// Event delivery by kind: the interface cast and the call for each EventTriggerType.
#include "engine/input/ExecuteEvents.h"

#include <vector>

#include "engine/scene/Component.h"

namespace eng {

const char* ToString(EventTriggerType type) {
    switch (type) {
        case EventTriggerType::PointerEnter: return "PointerEnter";
        case EventTriggerType::PointerExit: return "PointerExit";
        case EventTriggerType::PointerDown: return "PointerDown";
        case EventTriggerType::PointerUp: return "PointerUp";
        case EventTriggerType::PointerClick: return "PointerClick";
        case EventTriggerType::InitializePotentialDrag: return "InitializePotentialDrag";
        case EventTriggerType::BeginDrag: return "BeginDrag";
        case EventTriggerType::Drag: return "Drag";
        case EventTriggerType::EndDrag: return "EndDrag";
        case EventTriggerType::Drop: return "Drop";
    }
    return "Unknown";
}

namespace {

// Calls the handler of `type` on `component` when it has one; false otherwise.
bool Deliver(Component& component, PointerEventData* data, EventTriggerType type) {
    switch (type) {
        case EventTriggerType::PointerEnter:
            if (auto* h = dynamic_cast<IPointerEnterHandler*>(&component)) {
                if (data) h->OnPointerEnter(*data);
                return true;
            }
            return false;
        case EventTriggerType::PointerExit:
            if (auto* h = dynamic_cast<IPointerExitHandler*>(&component)) {
                if (data) h->OnPointerExit(*data);
                return true;
            }
            return false;
        case EventTriggerType::PointerDown:
            if (auto* h = dynamic_cast<IPointerDownHandler*>(&component)) {
                if (data) h->OnPointerDown(*data);
                return true;
            }
            return false;
        case EventTriggerType::PointerUp:
            if (auto* h = dynamic_cast<IPointerUpHandler*>(&component)) {
                if (data) h->OnPointerUp(*data);
                return true;
            }
            return false;
        case EventTriggerType::PointerClick:
            if (auto* h = dynamic_cast<IPointerClickHandler*>(&component)) {
                if (data) h->OnPointerClick(*data);
                return true;
            }
            return false;
        case EventTriggerType::InitializePotentialDrag:
            if (auto* h = dynamic_cast<IInitializePotentialDragHandler*>(&component)) {
                if (data) h->OnInitializePotentialDrag(*data);
                return true;
            }
            return false;
        case EventTriggerType::BeginDrag:
            if (auto* h = dynamic_cast<IBeginDragHandler*>(&component)) {
                if (data) h->OnBeginDrag(*data);
                return true;
            }
            return false;
        case EventTriggerType::Drag:
            if (auto* h = dynamic_cast<IDragHandler*>(&component)) {
                if (data) h->OnDrag(*data);
                return true;
            }
            return false;
        case EventTriggerType::EndDrag:
            if (auto* h = dynamic_cast<IEndDragHandler*>(&component)) {
                if (data) h->OnEndDrag(*data);
                return true;
            }
            return false;
        case EventTriggerType::Drop:
            if (auto* h = dynamic_cast<IDropHandler*>(&component)) {
                if (data) h->OnDrop(*data);
                return true;
            }
            return false;
    }
    return false;
}

bool Takes(const Component& c) {
    return c.IsActiveAndEnabled() && !c.IsDestroying() &&
           dynamic_cast<const IEventSystemHandler*>(&c) != nullptr;
}

}  // namespace

bool ExecuteEvents::CanHandle(const GameObject& object, EventTriggerType type) {
    for (const auto& c : object.Components()) {
        if (Takes(*c) && Deliver(*c, nullptr, type)) return true;
    }
    return false;
}

GameObject* ExecuteEvents::GetEventHandler(GameObject* object, EventTriggerType type) {
    for (GameObject* node = object; node; node = node->Parent()) {
        if (CanHandle(*node, type)) return node;
    }
    return nullptr;
}

bool ExecuteEvents::Execute(GameObject* object, PointerEventData& data, EventTriggerType type) {
    if (!object) return false;
    // Gather first: a handler may add or remove components, or destroy the object.
    std::vector<WeakRef<Component>> targets;
    for (const auto& c : object->Components()) {
        if (Takes(*c) && Deliver(*c, nullptr, type)) targets.emplace_back(c.get());
    }
    for (const auto& ref : targets) {
        Component* c = ref.Get();
        if (c && Takes(*c)) Deliver(*c, &data, type);
    }
    return !targets.empty();
}

GameObject* ExecuteEvents::ExecuteHierarchy(GameObject* object, PointerEventData& data,
                                            EventTriggerType type) {
    GameObject* target = GetEventHandler(object, type);
    if (target) Execute(target, data, type);
    return target;
}

}  // namespace eng
