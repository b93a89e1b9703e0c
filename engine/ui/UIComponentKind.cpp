// Per-type cache of UI roles, filled by one dynamic cast the first time a type is seen.
#include "engine/ui/UIComponentKind.h"

#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace eng {

UIComponentKind KindOf(const Component& component) {
    // A scene has a few dozen component types; a flat list beats hashing at that size.
    static std::vector<std::pair<const std::type_info*, UIComponentKind>> kinds;
    const std::type_info* type = &typeid(component);
    for (const auto& [known, kind] : kinds)
        if (known == type) return kind;
    UIComponentKind kind = UIComponentKind::Other;
    if (dynamic_cast<const Canvas*>(&component))
        kind = UIComponentKind::Canvas;
    else if (dynamic_cast<const CanvasGroup*>(&component))
        kind = UIComponentKind::CanvasGroup;
    else if (dynamic_cast<const RectMask*>(&component))
        kind = UIComponentKind::RectMask;
    else if (dynamic_cast<const Graphic*>(&component))
        kind = UIComponentKind::Graphic;
    kinds.emplace_back(type, kind);
    return kind;
}

}  // namespace eng
