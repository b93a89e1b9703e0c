// The UI's transform: a rectangle placed by anchors in its parent's rectangle, a pivot, an
// anchored position and a size delta. Local position stays the stored placement (tweens and
// Transform code move it as usual); the anchored position is read from it, so both views agree.
// Each rectangle remembers the rectangle its children were laid out against, so they follow
// their anchors whenever it changes, whatever changed it.
// Relies on eng::Transform; screen conversions go through eng::Camera (nullptr = overlay).
#pragma once

#include <array>
#include <typeinfo>

#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace eng {

// What a template's "rect_transform" (or code) gives a rectangle. rotation is Euler degrees.
struct RectTransformDesc {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    float z = 0.0f;
    glm::vec3 rotation{0.0f};
    glm::vec3 scale{1.0f};
};

class RectTransform final : public Transform {
public:
    RectTransform();
    // The description is applied once the object carries this transform (at the latest on first
    // use or at Awake), against the parent's rectangle at that moment.
    explicit RectTransform(const RectTransformDesc& desc);

    glm::vec2 AnchorMin() const;
    glm::vec2 AnchorMax() const;
    glm::vec2 Pivot() const;
    glm::vec2 SizeDelta() const;
    // Position of the pivot relative to the anchor reference point (the anchors' rectangle
    // interpolated by the pivot), in the parent's units.
    glm::vec2 AnchoredPosition() const;

    // Changing anchors, pivot or size keeps the anchored position and re-places child rectangles
    // so that theirs are kept too.
    void SetAnchorMin(glm::vec2 anchor);
    void SetAnchorMax(glm::vec2 anchor);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 pivot);
    void SetSizeDelta(glm::vec2 sizeDelta);
    void SetAnchoredPosition(glm::vec2 position);
    // The size delta that gives this rectangle `size` with the current anchors.
    void SetSize(glm::vec2 size);

    // Re-places the child rectangles, all the way down, of every rectangle whose own rectangle
    // changed since its children were last laid out (a parent resized, a re-parent, the screen),
    // keeping their anchored positions and size deltas. Canvases run it before each draw and hit
    // test; reading or setting a child's anchored position lays out its parent first.
    void LayoutChildren();

    // The rectangle in local units: x, y of the bottom-left corner relative to the pivot.
    Rect GetRect() const;
    glm::vec2 Size() const;
    // The parent's rectangle in its local units (zero at the origin when the parent is no
    // RectTransform, so anchors then act as points at the parent's origin).
    Rect ParentRect() const;

    // World corners: bottom-left, bottom-right, top-right, top-left.
    std::array<glm::vec3, 4> GetWorldCorners() const;

    // Where a screen point meets the rectangle's plane, seen through `camera` (nullptr: overlay,
    // where world units are pixels). False when the ray runs parallel to the plane or the plane
    // lies behind the camera.
    bool ScreenPointToWorldPoint(glm::vec2 screen, const Camera* camera, glm::vec3& world) const;
    // The same in this rectangle's local units (the pivot at 0, 0).
    bool ScreenPointToLocalPoint(glm::vec2 screen, const Camera* camera, glm::vec2& local) const;
    // Whether the screen point falls inside the rectangle.
    bool ContainsScreenPoint(glm::vec2 screen, const Camera* camera) const;

    // `transform` as a RectTransform, or nullptr; an exact type check, cheap enough per frame.
    static RectTransform* Of(Transform* transform);
    static const RectTransform* Of(const Transform* transform);

    // A world point in screen pixels through `camera` (nullptr: overlay, x and y as they are).
    static glm::vec2 WorldToScreenPoint(const Camera* camera, const glm::vec3& world);

protected:
    void Awake() override;

private:
    void EnsureApplied() const;
    glm::vec2 AnchorReference() const;
    // The anchor reference point in the parent rectangle `parent`.
    glm::vec2 AnchorReferenceIn(const Rect& parent) const;
    // Moves the direct children by how far their anchor references moved since the last layout.
    void EnsureLaidOut() const;
    // The same, given this rectangle's GetRect() as `now`.
    void LayOutAgainst(const Rect& now) const;
    // LayoutChildren with this rectangle's GetRect() known, for the walk down.
    void LayOutTree(const Rect& own);
    // Runs `change` and keeps the anchored positions of the child rectangles.
    template <class F>
    void ChangeRect(F&& change);

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
    mutable bool pending_ = false;
    mutable RectTransformDesc desc_;
    // The rectangle the children were last placed against; none until the first placement.
    mutable Rect laidOut_{};
    mutable bool hasLaidOut_ = false;
};

}  // namespace eng
