// Dragging, clamping and inertia of a scroll view.
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {
// Rectangle bounds of `rect` seen in the local units of `space` (nullptr: world).
glm::vec4 BoundsIn(const RectTransform& rect, const Transform* space) {
    // The box starts inverted so the first corner sets both ends, and going through every corner
    // gives a rotated rectangle its enclosing upright box.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& corner : rect.GetWorldCorners()) {
        const glm::vec2 p =
            space ? glm::vec2(space->InverseTransformPoint(corner)) : glm::vec2(corner);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi};
}
}  // namespace

ScrollRect::ScrollRect(const ScrollRectDesc& desc) : desc_(desc) {}

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = desc_.viewport.Get()) return v;
    return RectTransform::Of(&transform());
}

Camera* ScrollRect::PointerCamera() const {
    Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    return canvas ? canvas->EventCamera() : nullptr;
}

void ScrollRect::Bounds(glm::vec4& content, glm::vec4& view) const {
    RectTransform* c = Content();
    RectTransform* v = Viewport();
    // Both boxes are measured in the space the content moves in, so their differences can be added
    // straight to its anchored position.
    const Transform* space = c ? c->Parent() : nullptr;
    content = c ? BoundsIn(*c, space) : glm::vec4(0.0f);
    view = v ? BoundsIn(*v, space) : content;
}

glm::vec2 ScrollRect::BoundsOffset(glm::vec2 position) const {
    RectTransform* c = Content();
    if (!c) return glm::vec2(0.0f);
    glm::vec4 content, view;
    Bounds(content, view);
    // The boxes describe the content where it is now, so they are shifted to the proposed place
    // without moving it. With a view of 0..400 and content at -600..400, a position 50 lower gives
    // -650..350; the top falls short of 400 and the y offset is 50.
    const glm::vec2 shift = position - c->AnchoredPosition();
    content += glm::vec4(shift, shift);
    glm::vec2 offset(0.0f);
    // x: a narrow content keeps its left edge at the viewport's; a wide one covers the viewport.
    if (content.z - content.x <= view.z - view.x)
        offset.x = view.x - content.x;
    else if (content.x > view.x)
        offset.x = view.x - content.x;
    else if (content.z < view.z)
        offset.x = view.z - content.z;
    // y: a short content keeps its top edge at the viewport's.
    if (content.w - content.y <= view.w - view.y)
        offset.y = view.w - content.w;
    else if (content.w < view.w)
        offset.y = view.w - content.w;
    else if (content.y > view.y)
        offset.y = view.y - content.y;
    return offset;
}

void ScrollRect::SetContentPosition(glm::vec2 position) {
    RectTransform* c = Content();
    if (!c) return;
    const glm::vec2 current = c->AnchoredPosition();
    // A locked axis keeps its current value and is skipped by the clamp below, so nothing here
    // moves it.
    if (!desc_.horizontal) position.x = current.x;
    if (!desc_.vertical) position.y = current.y;
    if (desc_.movementType == MovementType::Clamped) {
        const glm::vec2 offset = BoundsOffset(position);
        if (desc_.horizontal) position.x += offset.x;
        if (desc_.vertical) position.y += offset.y;
    }
    c->SetAnchoredPosition(position);
}

glm::vec2 ScrollRect::NormalizedPosition() const {
    if (!Content()) return glm::vec2(0.0f);
    glm::vec4 content, view;
    Bounds(content, view);
    glm::vec2 result(0.0f);
    const float spareX = (content.z - content.x) - (view.z - view.x);
    const float spareY = (content.w - content.y) - (view.w - view.y);
    // The test also avoids dividing by zero. Content at -600..400 in a view of 0..400 has 600 to
    // spare, and (0 + 600) / 600 gives 1, the top.
    if (spareX > 0.0f) result.x = (view.x - content.x) / spareX;
    if (spareY > 0.0f) result.y = (view.y - content.y) / spareY;
    return result;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
    RectTransform* c = Content();
    if (!c) return;
    glm::vec4 content, view;
    Bounds(content, view);
    const float spareX = (content.z - content.x) - (view.z - view.x);
    const float spareY = (content.w - content.y) - (view.w - view.y);
    glm::vec2 target = c->AnchoredPosition();
    // Content edge that puts the fraction of the spare room below/left of the viewport.
    if (spareX > 0.0f) target.x += (view.x - position.x * spareX) - content.x;
    if (spareY > 0.0f) target.y += (view.y - position.y * spareY) - content.y;
    SetContentPosition(target);
    // Leftover speed would carry the content away from the place just set.
    velocity_ = glm::vec2(0.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({NormalizedPosition().x, y});
}

// Drags are measured on the parent's plane because it stays put while the content moves; the
// content's own space would shift under the pointer.
bool ScrollRect::PointerToParent(glm::vec2 screen, glm::vec2& out) const {
    RectTransform* c = Content();
    if (!c) return false;
    auto* parent = RectTransform::Of(c->Parent());
    RectTransform* plane = parent ? parent : Viewport();
    return plane && plane->ScreenPointToLocalPoint(screen, PointerCamera(), out);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = glm::vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!IsActiveAndEnabled() || !Content()) return;
    // On failure dragging_ stays as it was, so a drag does not begin without a valid start point.
    if (!PointerToParent(data.position, pointerStart_)) return;
    contentStart_ = Content()->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_ || !IsActiveAndEnabled()) return;
    glm::vec2 local;
    if (!PointerToParent(data.position, local)) return;
    // Working from the drag's start, not from the last event, keeps clamping from adding up: after
    // pulling 80 units past an edge, the pointer must return those 80 before the content follows.
    SetContentPosition(contentStart_ + (local - pointerStart_));
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // The velocity gathered by Tick during the drag is kept and becomes the glide.
    dragging_ = false;
}

void ScrollRect::OnEnable() {
    // Moves made before the first step (a jump on opening) count as changes.
    if (RectTransform* c = Content()) {
        previous_ = c->AnchoredPosition();
        hasPrevious_ = true;
    }
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = glm::vec2(0.0f);
}

void ScrollRect::LateUpdate(float) {
    Tick(Time::UnscaledDeltaTime());
}

void ScrollRect::Tick(float dt) {
    RectTransform* c = Content();
    // A zero step would divide by zero below; previous_ is left alone, so a move made meanwhile is
    // reported by the next step.
    if (!c || dt <= 0.0f) return;
    glm::vec2 position = c->AnchoredPosition();
    if (!dragging_ && velocity_ != glm::vec2(0.0f)) {
        if (desc_.inertia) {
            // The power makes the slowdown independent of frame rate: at a rate of 0.135, two
            // half-second steps each keep about 0.367 of the speed, together 0.135.
            velocity_ *= std::pow(desc_.decelerationRate, dt);
            for (int axis = 0; axis < 2; ++axis)
                if (std::abs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
            position += velocity_ * dt;
        } else {
            velocity_ = glm::vec2(0.0f);
        }
        // SetContentPosition clamps too but leaves the velocity alone; checking here stops just
        // the axis that reached its edge.
        if (desc_.movementType == MovementType::Clamped) {
            const glm::vec2 offset = BoundsOffset(position);
            for (int axis = 0; axis < 2; ++axis) {
                if (offset[axis] == 0.0f) continue;
                position[axis] += offset[axis];
                velocity_[axis] = 0.0f;  // hit an edge
            }
        }
        SetContentPosition(position);
        // Read back because a locked axis may have refused the move.
        position = c->AnchoredPosition();
    }
    if (dragging_ && desc_.inertia && hasPrevious_) {
        // Speed comes from the content's real movement, so pushing against a clamped edge builds
        // none. A 0.02 s step blends in 20 percent, smoothing jitter, and holding still before
        // release lets the speed fade.
        const glm::vec2 frameVelocity = (position - previous_) / dt;
        velocity_ = glm::mix(velocity_, frameVelocity, std::min(dt * 10.0f, 1.0f));
    }
    // Comparing with the last step catches drags, jumps and inertia alike, with at most one call
    // per step. A move made by a listener is reported in the next one.
    if (hasPrevious_ && position != previous_) onValueChanged.Invoke(NormalizedPosition());
    previous_ = position;
    hasPrevious_ = true;
}

}  // namespace eng
