// Registers the UI components with a component registry, so templates can name them:
// "rect_transform" (the RectTransform kind), "Canvas", "CanvasScaler", "CanvasGroup",
// "GraphicRaycaster", "RectMask", "Image", "Text", "Button", "ScrollRect", "RecyclingListView";
// and the animator tracks "color" (any Graphic) and "fill" (an Image's fill amount, from x).
// Call once at start-up (the app and tests do).
#pragma once

#include "engine/scene/ComponentRegistry.h"

namespace eng {

void RegisterUIComponents(ComponentRegistry& registry = ComponentRegistry::Default());
// The animator bindings alone (RegisterUIComponents calls it).
void RegisterUIAnimationBindings();

}  // namespace eng
