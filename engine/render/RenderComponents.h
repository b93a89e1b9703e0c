// Registers the render module's components with a component registry, so templates can name
// them: "MeshFilter", "MeshRenderer", "Light". Call once at start-up (the app and tests do).
#pragma once

#include "engine/scene/ComponentRegistry.h"

namespace eng {

void RegisterRenderComponents(ComponentRegistry& registry = ComponentRegistry::Default());

}  // namespace eng
