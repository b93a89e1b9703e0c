// The UI hit test that canvases use: a graphic is hit when it is a raycast target, drawn, contains
// the pointer, lies within the camera's far plane, passes its own test, faces the camera and lies
// nearer than any blocking 3D object. The ui module implements IRaycastGraphic on its graphics
// and derives a canvas ray caster from BaseGraphicRaycaster; the game may refine the selection.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/BaseRaycaster.h"
#include "engine/scene/WeakRef.h"

namespace eng {

class Camera;
class GameObject;

// What the UI hit test needs to know of one graphic.
class IRaycastGraphic {
public:
    virtual ~IRaycastGraphic() = default;
    virtual GameObject& GraphicObject() const = 0;
    // The graphic's raycast-target flag (and whether it is active and enabled).
    virtual bool IsRaycastTarget() const = 0;
    virtual bool IsCulled() const { return false; }
    // Draw order within its canvas (later draws on top); -1 when it is not drawn.
    virtual int GraphicDepth() const = 0;
    // Whether the screen point lies inside the graphic's rectangle as seen by `eventCamera`
    // (nullptr: screen-space overlay).
    virtual bool ContainsScreenPoint(const glm::vec2& screen, const Camera* eventCamera) const = 0;
    // The graphic's own last word (canvas groups that block no raycasts, transparent pixels).
    virtual bool RaycastGraphic(const glm::vec2& /*screen*/, const Camera* /*eventCamera*/) const {
        return true;
    }
};

class BaseGraphicRaycaster : public BaseRaycaster {
public:
    enum class BlockingObjects { None, ThreeD };

    bool IgnoreReversedGraphics() const { return ignoreReversedGraphics_; }
    void SetIgnoreReversedGraphics(bool ignore) { ignoreReversedGraphics_ = ignore; }
    BlockingObjects Blocking() const { return blocking_; }
    void SetBlocking(BlockingObjects blocking) { blocking_ = blocking; }
    std::uint32_t BlockingMask() const { return blockingMask_; }
    void SetBlockingMask(std::uint32_t mask) { blockingMask_ = mask; }

    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override;
    // The camera set with SetEventCamera, or nullptr for a screen-space overlay.
    Camera* EventCamera() const override { return eventCamera_.Get(); }
    void SetEventCamera(Camera* camera) { eventCamera_ = camera; }
    // UI first; canvases with a higher sorting order before lower ones.
    int SortOrderPriority() const override { return kUIPriority + SortingOrder(); }

    // The standard per-graphic tests, without facing and distance (those need the ray).
    static bool PassesGraphicTests(const IRaycastGraphic& graphic, const glm::vec2& screen,
                                   const Camera* eventCamera);

protected:
    // The canvas's graphics in canvas order.
    virtual void CollectGraphics(std::vector<IRaycastGraphic*>& out) const = 0;
    virtual int SortingLayer() const { return 0; }
    virtual int SortingOrder() const { return 0; }
    virtual int DisplayIndex() const { return 0; }
    // Graphics farther than this along the pointer ray are not hit. Default: the distance to the
    // first blocking 3D collider when blocking is on, else the largest float.
    virtual float HitDistanceLimit(const PointerEventData& data) const;
    // From the candidates, the graphics under the point in reporting order. Default: every one
    // that passes PassesGraphicTests, greatest depth first (stable among equal depths).
    virtual void SelectGraphics(const glm::vec2& screen, const Camera* eventCamera,
                                const std::vector<IRaycastGraphic*>& candidates,
                                std::vector<IRaycastGraphic*>& hits) const;

private:
    bool ignoreReversedGraphics_ = true;
    BlockingObjects blocking_ = BlockingObjects::None;
    std::uint32_t blockingMask_ = 0xffffffffu;
    WeakRef<Camera> eventCamera_;
    // Scratch lists kept between calls so a pointer event allocates nothing once warmed up.
    std::vector<IRaycastGraphic*> candidates_;
    std::vector<IRaycastGraphic*> hits_;
};

}  // namespace eng
