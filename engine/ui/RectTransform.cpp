// Anchoring math and screen-to-rectangle conversions of RectTransform.
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/scene/GameObject.h"

namespace eng {

RectTransform::RectTransform() = default;

RectTransform::RectTransform(const RectTransformDesc& desc) : pending_(true), desc_(desc) {}

void RectTransform::Awake() {
    EnsureApplied();
}

void RectTransform::EnsureApplied() const {
    if (!pending_) return;
    // Before the object carries this transform there is no parent to anchor against.
    if (&gameObject().transform() != this) return;
    // Siblings already placed catch up with the parent's rectangle before this one joins them.
    if (auto* parent = Of(Parent())) parent->EnsureLaidOut();
    pending_ = false;
    auto* self = const_cast<RectTransform*>(this);
    self->anchorMin_ = desc_.anchorMin;
    self->anchorMax_ = desc_.anchorMax;
    self->pivot_ = desc_.pivot;
    self->sizeDelta_ = desc_.sizeDelta;
    const glm::vec2 at = AnchorReference() + desc_.anchoredPosition;
    self->SetLocal({at, desc_.z}, EulerToQuat(desc_.rotation), desc_.scale);
}

Rect RectTransform::ParentRect() const {
    if (auto* parent = Of(Parent())) return parent->GetRect();
    return {};
}

glm::vec2 RectTransform::AnchorReference() const {
    return AnchorReferenceIn(ParentRect());
}

glm::vec2 RectTransform::AnchorReferenceIn(const Rect& p) const {
    const glm::vec2 size{p.width, p.height};
    return glm::vec2{p.x, p.y} + size * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

glm::vec2 RectTransform::AnchorMin() const {
    EnsureApplied();
    return anchorMin_;
}
glm::vec2 RectTransform::AnchorMax() const {
    EnsureApplied();
    return anchorMax_;
}
glm::vec2 RectTransform::Pivot() const {
    EnsureApplied();
    return pivot_;
}
glm::vec2 RectTransform::SizeDelta() const {
    EnsureApplied();
    return sizeDelta_;
}

glm::vec2 RectTransform::AnchoredPosition() const {
    EnsureApplied();
    if (auto* parent = Of(Parent())) parent->EnsureLaidOut();
    return glm::vec2(LocalPosition()) - AnchorReference();
}

glm::vec2 RectTransform::Size() const {
    EnsureApplied();
    const Rect p = ParentRect();
    return glm::vec2{p.width, p.height} * (anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::GetRect() const {
    const glm::vec2 size = Size();
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

namespace {
bool SameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Lays out the rectangles below `node`, looking through plain transforms in between.
void LayoutBelow(Transform& node) {
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        Transform& child = node.GetChild(i);
        if (auto* rect = RectTransform::Of(&child))
            rect->LayoutChildren();
        else
            LayoutBelow(child);
    }
}
}  // namespace

void RectTransform::EnsureLaidOut() const {
    EnsureApplied();
    LayOutAgainst(GetRect());
}

void RectTransform::LayOutAgainst(const Rect& now) const {
    if (hasLaidOut_ && SameRect(now, laidOut_)) return;
    const bool first = !hasLaidOut_;
    const Rect before = laidOut_;
    // Recorded first: moving a child below may read its anchored position, which lands here.
    laidOut_ = now;
    hasLaidOut_ = true;
    // Children placed before anything was recorded were placed against the rectangle as it is.
    if (first) return;
    for (std::size_t i = 0; i < ChildCount(); ++i) {
        auto* child = Of(&GetChild(i));
        // A child still to be applied places itself against the rectangle as it is then.
        if (!child || child->pending_) continue;
        // Only the reference moves: whatever code or tweens did to the local position since
        // stays part of the anchored position.
        const glm::vec2 shift = child->AnchorReferenceIn(now) - child->AnchorReferenceIn(before);
        if (shift == glm::vec2(0.0f)) continue;
        const glm::vec3& at = child->LocalPosition();
        child->SetLocalPosition({glm::vec2(at) + shift, at.z});
    }
}

void RectTransform::LayoutChildren() {
    EnsureApplied();
    LayOutTree(GetRect());
}

void RectTransform::LayOutTree(const Rect& own) {
    LayOutAgainst(own);
    // Walking down, each child's rectangle follows from ours without climbing back up.
    for (std::size_t i = 0; i < ChildCount(); ++i) {
        Transform& node = GetChild(i);
        auto* child = Of(&node);
        if (!child) {
            LayoutBelow(node);
            continue;
        }
        child->EnsureApplied();
        const glm::vec2 size =
            glm::vec2{own.width, own.height} * (child->anchorMax_ - child->anchorMin_) +
            child->sizeDelta_;
        child->LayOutTree({-child->pivot_.x * size.x, -child->pivot_.y * size.y, size.x, size.y});
    }
}

template <class F>
void RectTransform::ChangeRect(F&& change) {
    EnsureApplied();
    // Settle everything against the rectangle as it is, so the change alone moves the children.
    LayoutChildren();
    const glm::vec2 own = AnchoredPosition();
    change();
    SetLocalPosition({AnchorReference() + own, LocalPosition().z});
    // Sizes that follow ours through stretched anchors changed with it; positions are re-derived.
    LayoutChildren();
}

void RectTransform::SetAnchorMin(glm::vec2 anchor) {
    if (!pending_ && anchor == anchorMin_) return;
    ChangeRect([&] { anchorMin_ = anchor; });
}
void RectTransform::SetAnchorMax(glm::vec2 anchor) {
    if (!pending_ && anchor == anchorMax_) return;
    ChangeRect([&] { anchorMax_ = anchor; });
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    if (!pending_ && min == anchorMin_ && max == anchorMax_) return;
    ChangeRect([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}
void RectTransform::SetPivot(glm::vec2 pivot) {
    if (!pending_ && pivot == pivot_) return;
    ChangeRect([&] { pivot_ = pivot; });
}
void RectTransform::SetSizeDelta(glm::vec2 sizeDelta) {
    if (!pending_ && sizeDelta == sizeDelta_) return;
    ChangeRect([&] { sizeDelta_ = sizeDelta; });
}
void RectTransform::SetSize(glm::vec2 size) {
    EnsureApplied();
    const Rect p = ParentRect();
    SetSizeDelta(size - glm::vec2{p.width, p.height} * (anchorMax_ - anchorMin_));
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    EnsureApplied();
    if (auto* parent = Of(Parent())) parent->EnsureLaidOut();
    const glm::vec2 at = AnchorReference() + position;
    if (glm::vec2(LocalPosition()) == at) return;
    SetLocalPosition({at, LocalPosition().z});
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = GetRect();
    return {TransformPoint({r.x, r.y, 0.0f}), TransformPoint({r.x + r.width, r.y, 0.0f}),
            TransformPoint({r.x + r.width, r.y + r.height, 0.0f}),
            TransformPoint({r.x, r.y + r.height, 0.0f})};
}

bool RectTransform::ScreenPointToWorldPoint(glm::vec2 screen, const Camera* camera,
                                            glm::vec3& world) const {
    EnsureApplied();
    glm::vec3 origin{screen, 0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    if (camera) {
        const Ray ray = camera->ScreenPointToRay(screen);
        origin = ray.origin;
        direction = ray.direction;
    }
    const glm::vec3 normal = Forward();
    const float facing = glm::dot(normal, direction);
    if (std::abs(facing) < 1e-6f) return false;
    const float distance = glm::dot(normal, Position() - origin) / facing;
    // An overlay's "ray" is the line through the pixel, so either side of z = 0 meets it.
    if (camera && distance < 0.0f) return false;
    world = origin + direction * distance;
    return true;
}

bool RectTransform::ScreenPointToLocalPoint(glm::vec2 screen, const Camera* camera,
                                            glm::vec2& local) const {
    glm::vec3 world;
    if (!ScreenPointToWorldPoint(screen, camera, world)) return false;
    local = glm::vec2(InverseTransformPoint(world));
    return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen, const Camera* camera) const {
    glm::vec2 local;
    if (!ScreenPointToLocalPoint(screen, camera, local)) return false;
    const Rect r = GetRect();
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y &&
           local.y <= r.y + r.height;
}

RectTransform* RectTransform::Of(Transform* transform) {
    return transform && typeid(*transform) == typeid(RectTransform)
               ? static_cast<RectTransform*>(transform)
               : nullptr;
}

const RectTransform* RectTransform::Of(const Transform* transform) {
    return transform && typeid(*transform) == typeid(RectTransform)
               ? static_cast<const RectTransform*>(transform)
               : nullptr;
}

glm::vec2 RectTransform::WorldToScreenPoint(const Camera* camera, const glm::vec3& world) {
    if (!camera) return glm::vec2(world);
    return glm::vec2(camera->WorldToScreenPoint(world));
}

}  // namespace eng
