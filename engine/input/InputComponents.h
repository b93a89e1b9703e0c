// Registers the input components with a component registry, so templates can name them:
// "EventSystem", "PhysicsRaycaster", "EventTrigger". Call once at start-up (the app and tests do).
#pragma once

#include "engine/scene/ComponentRegistry.h"

namespace eng {

void RegisterInputComponents(ComponentRegistry& registry = ComponentRegistry::Default());

}  // namespace eng
