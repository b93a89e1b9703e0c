// Template registration of the event system, the physics ray caster and the event trigger (whose
// listeners are code, so it has no fields).
#include "engine/input/InputComponents.h"

#include "engine/input/EventSystem.h"
#include "engine/input/EventTrigger.h"
#include "engine/input/PhysicsRaycaster.h"

namespace eng {

void RegisterInputComponents(ComponentRegistry& registry) {
    registry.Register<EventSystem, EventSystemDesc>("EventSystem")
        .Field("dragThreshold", &EventSystemDesc::dragThreshold);
    registry.Register<PhysicsRaycaster, PhysicsRaycasterDesc>("PhysicsRaycaster")
        .Field("eventMask", &PhysicsRaycasterDesc::eventMask);
    registry.Register<EventTrigger>("EventTrigger");
}

}  // namespace eng
