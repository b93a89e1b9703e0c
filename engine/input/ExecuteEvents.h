// Delivering one pointer event kind to an object's handlers, or to the nearest parent that has
// one. Only components that are active and enabled take events. Handlers may destroy or disable
// objects while an event is delivered; those not yet called are then skipped.
#pragma once

#include "engine/input/EventHandlers.h"
#include "engine/scene/GameObject.h"

namespace eng {

class ExecuteEvents {
public:
    // Whether `object` itself has an enabled handler of that kind.
    static bool CanHandle(const GameObject& object, EventTriggerType type);
    // `object` or its nearest ancestor that can handle the kind; nullptr when none.
    static GameObject* GetEventHandler(GameObject* object, EventTriggerType type);
    // Calls every handler of the kind on `object` itself; false when it has none.
    static bool Execute(GameObject* object, PointerEventData& data, EventTriggerType type);
    // Delivers to GetEventHandler(object, type); returns the object that took it, or nullptr.
    static GameObject* ExecuteHierarchy(GameObject* object, PointerEventData& data,
                                        EventTriggerType type);
};

}  // namespace eng
