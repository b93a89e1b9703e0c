// Image geometry by type, through UIGeometry in the image's own rectangle units.
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace eng {

// The fill amount is clamped here as in SetFillAmount, so BuildGeometry can pass it on without
// checking it again.
Image::Image(const ImageDesc& desc)
    : Graphic({desc.color, desc.raycastTarget}),
      sprite_(desc.sprite),
      type_(desc.type),
      fillMethod_(desc.fillMethod),
      fillOrigin_(desc.fillOrigin),
      fillAmount_(std::clamp(desc.fillAmount, 0.0f, 1.0f)),
      fillClockwise_(desc.fillClockwise),
      fillCenter_(desc.fillCenter) {}

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    if (!sprite_) return;
    // SetSize works out the size delta from the anchors, so stretched rectangles also end at the
    // sprite's size: a 64 wide sprite in a 200 wide parent with full stretch gets a delta of -136.
    if (RectTransform* rect = rectTransform()) rect->SetSize(sprite_->Size());
}

void Image::BuildGeometry(UIDrawList& list, const Rect& rect, const glm::vec4& color, float) const {
    // The rectangle is relative to the pivot, so a 100 by 40 image pivoted at its centre runs from
    // (-50, -20) to (50, 20).
    const glm::vec2 min{rect.x, rect.y};
    const glm::vec2 max{rect.x + rect.width, rect.y + rect.height};
    switch (type_) {
        case ImageType::Simple:
            UIGeometry::Simple(list, sprite_.get(), min, max, color);
            break;
        case ImageType::Sliced:
            // Sliced takes the sprite by reference, so a missing one has to go to Simple, which
            // takes a pointer.
            if (sprite_) {
                // Borders count in interface units, so they scale with the canvas like the rest.
                UIGeometry::Sliced(list, *sprite_, min, max, color, 1.0f, fillCenter_);
            } else {
                UIGeometry::Simple(list, nullptr, min, max, color);
            }
            break;
        case ImageType::Filled:
            UIGeometry::Filled(list, sprite_.get(), min, max, color, fillMethod_, fillOrigin_,
                               fillAmount_, fillClockwise_);
            break;
    }
}

}  // namespace eng
