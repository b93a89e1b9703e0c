// Which UI role a component plays, answered from a per-type cache so the per-frame canvas walk
// does one vtable look-up per component instead of a chain of dynamic casts. Main thread only.
#pragma once

namespace eng {

class Component;

enum class UIComponentKind { Other, Canvas, CanvasGroup, RectMask, Graphic };

UIComponentKind KindOf(const Component& component);

}  // namespace eng
