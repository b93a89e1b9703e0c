// A viewport over a larger content rectangle that the pointer drags, with inertia after release
// and, when clamped, the content kept covering the viewport (a content smaller than the viewport
// sits at its top-left). Moves are applied to the content's anchored position. Runs in the late
// update on unscaled time, so lists scroll while the game is paused.
#pragma once

#include <glm/glm.hpp>

#include "engine/input/EventHandlers.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class Camera;
class RectTransform;

enum class MovementType { Unrestricted, Clamped };

struct ScrollRectDesc {
    WeakRef<RectTransform> content;
    WeakRef<RectTransform> viewport;  // none: the scroll view's own rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;  // fraction of the speed left after one second
};

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    explicit ScrollRect(const ScrollRectDesc& desc = {});

    // Called with the normalized position whenever the content moved.
    UIEvent<glm::vec2> onValueChanged;

    RectTransform* Content() const { return desc_.content.Get(); }
    void SetContent(RectTransform* content) { desc_.content = content; }
    // The viewport's rectangle (its own when none was given).
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { desc_.viewport = viewport; }
    const ScrollRectDesc& Desc() const { return desc_; }
    void SetHorizontal(bool on) { desc_.horizontal = on; }
    void SetVertical(bool on) { desc_.vertical = on; }
    void SetMovementType(MovementType type) { desc_.movementType = type; }
    void SetInertia(bool on) { desc_.inertia = on; }
    void SetDecelerationRate(float rate) { desc_.decelerationRate = rate; }

    // Content units per second.
    glm::vec2 Velocity() const { return velocity_; }
    void SetVelocity(glm::vec2 velocity) { velocity_ = velocity; }
    void StopMovement() { velocity_ = glm::vec2(0.0f); }
    bool IsDragging() const { return dragging_; }

    // 0..1 per axis: x 0 = left edge shown, y 0 = bottom edge shown (1 = top). 0 on an axis
    // whose content does not exceed the viewport.
    glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);

    // Puts the content at `position` (anchored), clamped when the movement type says so.
    void SetContentPosition(glm::vec2 position);
    // How far the content at anchored `position` must move to be back in bounds (zero when it is).
    glm::vec2 BoundsOffset(glm::vec2 position) const;

    // One step of inertia and bookkeeping; LateUpdate calls it with the unscaled frame time.
    virtual void Tick(float dt);

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

protected:
    void LateUpdate(float dt) override;
    void OnEnable() override;
    void OnDisable() override;
    // The camera pointer positions are seen through (the enclosing canvas's), or nullptr.
    Camera* PointerCamera() const;

private:
    // Content and viewport bounds (min x, min y, max x, max y) in the content's parent units.
    void Bounds(glm::vec4& content, glm::vec4& view) const;
    bool PointerToParent(glm::vec2 screen, glm::vec2& out) const;

    ScrollRectDesc desc_;
    glm::vec2 velocity_{0.0f};
    bool dragging_ = false;
    glm::vec2 pointerStart_{0.0f};
    glm::vec2 contentStart_{0.0f};
    glm::vec2 previous_{0.0f};
    bool hasPrevious_ = false;
};

}  // namespace eng
