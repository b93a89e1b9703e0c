// The standard UI hit test of a canvas: every graphic of the canvas under the pointer, front
// (greatest depth) first, reported to the EventSystem at the canvas's sorting order so canvases
// drawn on top are hit first and every screen caster comes before the 3D ones. A world canvas's
// hits rank with the 3D colliders instead, by distance along the pointer's ray. Put it on the
// object of a Canvas; the game derives its own from it (override SelectGraphics /
// HitDistanceLimit).
#pragma once

#include "engine/input/GraphicRaycaster.h"

namespace eng {

class Canvas;

struct GraphicRaycasterDesc {
    bool ignoreReversedGraphics = true;
    BaseGraphicRaycaster::BlockingObjects blockingObjects =
        BaseGraphicRaycaster::BlockingObjects::None;
};

class GraphicRaycaster : public BaseGraphicRaycaster {
public:
    explicit GraphicRaycaster(const GraphicRaycasterDesc& desc = {});

    // The canvas on the same object (nullptr when there is none).
    Canvas* GetCanvas() const;
    // The canvas's camera in camera mode, else the camera set with SetEventCamera (nullptr:
    // overlay).
    Camera* EventCamera() const override;
    // Screen canvases: UI priority plus the sorting order; world canvases: the 3D priority.
    int SortOrderPriority() const override;

protected:
    void Awake() override;
    // Brings the canvas's order up to date first, so depths match what the screen shows.
    void CollectGraphics(std::vector<IRaycastGraphic*>& out) const override;
    // The canvas's sorting order; 0 on world canvases, so distance decides against 3D hits.
    int SortingOrder() const override;

private:
    WeakRef<Canvas> canvas_;
};

}  // namespace eng
