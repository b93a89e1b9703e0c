// A sprite drawn over its rectangle: stretched (simple), nine-sliced, or filled part-way
// (horizontal, vertical, radial 360) from an origin. Without a sprite it draws plain colour.
// Geometry comes from the render module's UIGeometry.
#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/render/UIGeometry.h"
#include "engine/ui/Graphic.h"

namespace eng {

enum class ImageType { Simple, Sliced, Filled };

struct ImageDesc {
    glm::vec4 color{1.0f};
    bool raycastTarget = true;
    std::shared_ptr<const Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Horizontal: Left or Right; Vertical: Bottom or Top; Radial360: the edge the sweep starts at.
    FillOrigin fillOrigin = FillOrigin::Bottom;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool fillCenter = true;  // sliced: draw the middle part
};

class Image final : public Graphic {
public:
    explicit Image(const ImageDesc& desc = {});

    const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
    ImageType Type() const { return type_; }
    void SetType(ImageType type) { type_ = type; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    FillOrigin GetFillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin origin) { fillOrigin_ = origin; }
    // Clamped to 0..1; only Filled images use it.
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
    bool FillCenter() const { return fillCenter_; }
    void SetFillCenter(bool fill) { fillCenter_ = fill; }

    // Sizes the rectangle to the sprite's pixel size (nothing without a sprite or a RectTransform).
    void SetNativeSize();

    void BuildGeometry(UIDrawList& list, const Rect& rect, const glm::vec4& color,
                       float pixelsPerUnit) const override;

private:
    std::shared_ptr<const Sprite> sprite_;
    ImageType type_;
    FillMethod fillMethod_;
    FillOrigin fillOrigin_;
    float fillAmount_;
    bool fillClockwise_;
    bool fillCenter_;
};

}  // namespace eng
