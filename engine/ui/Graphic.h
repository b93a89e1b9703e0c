// Base of everything a canvas draws (Image, Text): colour, a tint that buttons drive, whether it
// takes ray casts, and what its canvas last worked out for it (draw depth, clip, culling, group
// alpha). Geometry is made in the graphic's own rectangle units; Canvas maps it to the screen.
#pragma once

#include <glm/glm.hpp>

#include "engine/input/GraphicRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/render/UIDrawList.h"
#include "engine/scene/Component.h"

namespace eng {

class Canvas;
class RectTransform;

struct GraphicDesc {
    glm::vec4 color{1.0f};
    bool raycastTarget = true;
};

class Graphic : public Component, public IRaycastGraphic {
public:
    explicit Graphic(const GraphicDesc& desc = {});
    ~Graphic() override;

    const glm::vec4& Color() const { return color_; }
    void SetColor(const glm::vec4& color) { color_ = color; }
    // Fadable (Tweens::Fade): the colour's alpha.
    float Alpha() const { return color_.a; }
    void SetAlpha(float alpha) { color_.a = alpha; }
    // Multiplied into the colour when drawn; Button sets it for its pressed and disabled looks.
    const glm::vec4& Tint() const { return tint_; }
    void SetTint(const glm::vec4& tint) { tint_ = tint; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

    // Colour × tint with the alpha of the canvas groups above, as of the canvas's last pass.
    glm::vec4 DrawColor() const;
    // Draw order within its sorting canvas from the last pass; -1 while not drawn.
    int Depth() const { return depth_; }
    // Outside its mask's clip rectangle as of the last pass.
    bool Culled() const { return culled_; }
    // Screen clip rectangle (min x, min y, max x, max y) from enclosing masks, or kNoClip.
    const glm::vec4& ClipRect() const { return clip_; }

    RectTransform* rectTransform() const;
    // The nearest canvas on this object or above, or nullptr.
    Canvas* GetCanvas() const;

    // Appends quads in local units of `rect` (y up). `pixelsPerUnit` is how many screen pixels one
    // local unit covers, for graphics that rasterise (text).
    virtual void BuildGeometry(UIDrawList& list, const Rect& rect, const glm::vec4& color,
                               float pixelsPerUnit) const = 0;

    // IRaycastGraphic.
    GameObject& GraphicObject() const override { return gameObject(); }
    bool IsRaycastTarget() const override { return raycastTarget_ && IsActiveAndEnabled(); }
    bool IsCulled() const override { return culled_; }
    int GraphicDepth() const override { return depth_; }
    bool ContainsScreenPoint(const glm::vec2& screen, const Camera* eventCamera) const override;
    // Refuses points outside the clip rectangle and under groups that block no ray casts.
    bool RaycastGraphic(const glm::vec2& screen, const Camera* eventCamera) const override;

protected:
    void OnDisable() override;

private:
    friend class Canvas;
    glm::vec4 color_;
    glm::vec4 tint_{1.0f};
    bool raycastTarget_;
    int depth_ = -1;
    bool culled_ = false;
    float groupAlpha_ = 1.0f;
    glm::vec4 clip_ = kNoClip;
};

}  // namespace eng
