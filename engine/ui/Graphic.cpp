// Graphic state and its hit test; depth, clip and group alpha are written by Canvas passes.
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace eng {

Graphic::Graphic(const GraphicDesc& desc)
    : color_(desc.color), raycastTarget_(desc.raycastTarget) {}

Graphic::~Graphic() = default;

void Graphic::OnDisable() {
    // Drops the order left by the last canvas pass, which GraphicDepth() would otherwise go on
    // reporting for a disabled graphic.
    depth_ = -1;
}

glm::vec4 Graphic::DrawColor() const {
    // The product is per channel, and the group alpha then scales alpha alone: colour alpha 0.8,
    // tint alpha 0.5 and group alpha 0.5 give 0.2.
    glm::vec4 c = color_ * tint_;
    c.a *= groupAlpha_;
    return c;
}

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Of(&transform());
}

Canvas* Graphic::GetCanvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

bool Graphic::ContainsScreenPoint(const glm::vec2& screen, const Camera* eventCamera) const {
    const RectTransform* rect = rectTransform();
    return rect && rect->ContainsScreenPoint(screen, eventCamera);
}

bool Graphic::RaycastGraphic(const glm::vec2& screen, const Camera*) const {
    // Points exactly on a clip edge still count as inside. The graphic's own rectangle is not
    // tested here; ContainsScreenPoint does that.
    if (screen.x < clip_.x || screen.y < clip_.y || screen.x > clip_.z || screen.y > clip_.w)
        return false;
    return CanvasGroup::Of(gameObject()).blocksRaycasts;
}

}  // namespace eng
