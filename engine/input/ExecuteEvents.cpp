// Event delivery by kind: the interface cast and the call for each EventTriggerType.
#include "engine/input/ExecuteEvents.h"

#include <vector>

#include "engine/scene/Component.h"

namespace eng {

// Turns an event kind into calls on the matching handler interface of an object's components. Call
// does the cast for one interface, Deliver picks the interface for a kind, and Takes filters out
// components that may not receive events. CanHandle and GetEventHandler use the same path with
// null data, so asking and delivering cannot disagree about who handles a kind. Execute first
// gathers the handlers and then calls them.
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

// When `component` has handler H: calls Fn on it (unless `data` is null, a mere query) and
// answers true.
template <class H, void (H::*Fn)(PointerEventData&)>
bool Call(Component& component, PointerEventData* data) {
    // The handler interfaces are not bases of Component, so only a runtime cast across the object
    // can find them. A component that implements several, as EventTrigger does, matches each of
    // those kinds.
    auto* handler = dynamic_cast<H*>(&component);
    if (handler && data) (handler->*Fn)(*data);
    return handler != nullptr;
}

// With null data this only answers whether the component has the interface for the kind. A new
// event kind needs a case here, or it falls through to false and is never delivered.
bool Deliver(Component& c, PointerEventData* d, EventTriggerType type) {
    using T = EventTriggerType;
    switch (type) {
        case T::PointerEnter: return Call<IPointerEnterHandler, &IPointerEnterHandler::OnPointerEnter>(c, d);
        case T::PointerExit: return Call<IPointerExitHandler, &IPointerExitHandler::OnPointerExit>(c, d);
        case T::PointerDown: return Call<IPointerDownHandler, &IPointerDownHandler::OnPointerDown>(c, d);
        case T::PointerUp: return Call<IPointerUpHandler, &IPointerUpHandler::OnPointerUp>(c, d);
        case T::PointerClick: return Call<IPointerClickHandler, &IPointerClickHandler::OnPointerClick>(c, d);
        case T::InitializePotentialDrag:
            return Call<IInitializePotentialDragHandler,
                        &IInitializePotentialDragHandler::OnInitializePotentialDrag>(c, d);
        case T::BeginDrag: return Call<IBeginDragHandler, &IBeginDragHandler::OnBeginDrag>(c, d);
        case T::Drag: return Call<IDragHandler, &IDragHandler::OnDrag>(c, d);
        case T::EndDrag: return Call<IEndDragHandler, &IEndDragHandler::OnEndDrag>(c, d);
        case T::Drop: return Call<IDropHandler, &IDropHandler::OnDrop>(c, d);
    }
    return false;
}

// Execute checks this twice, when gathering and again just before the call, since an earlier
// handler may have disabled or begun destroying the component.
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

// The walk starts at the object itself, so its own handler wins over a parent's. A null object
// gives nullptr.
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
    // The weak references turn null for components destroyed by an earlier handler. Components
    // added during delivery are not in the list and miss this event.
    for (const auto& ref : targets) {
        Component* c = ref.Get();
        if (c && Takes(*c)) Deliver(*c, &data, type);
    }
    // True means that handlers were found at the start, even if some were skipped afterwards.
    return !targets.empty();
}

GameObject* ExecuteEvents::ExecuteHierarchy(GameObject* object, PointerEventData& data,
                                            EventTriggerType type) {
    GameObject* target = GetEventHandler(object, type);
    if (target) Execute(target, data, type);
    return target;
}

}  // namespace eng
