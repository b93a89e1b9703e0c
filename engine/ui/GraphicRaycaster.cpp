// Canvas ray caster: graphics and sorting order come from the Canvas on the same object.
#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace eng {

GraphicRaycaster::GraphicRaycaster(const GraphicRaycasterDesc& desc) {
    SetIgnoreReversedGraphics(desc.ignoreReversedGraphics);
    SetBlocking(desc.blockingObjects);
}

void GraphicRaycaster::Awake() {
    canvas_ = gameObject().GetComponent<Canvas>();
    if (!canvas_)
        Log::Warning("GraphicRaycaster on \"" + gameObject().Path() +
                     "\" has no Canvas beside it; it hits nothing");
}

Canvas* GraphicRaycaster::GetCanvas() const {
    // Looks again whenever the weak reference is empty, so a canvas added after Awake is still
    // found. The cast lets this const getter fill the cache.
    if (!canvas_)
        const_cast<GraphicRaycaster*>(this)->canvas_ = gameObject().GetComponent<Canvas>();
    return canvas_.Get();
}

Camera* GraphicRaycaster::EventCamera() const {
    if (Canvas* canvas = GetCanvas()) {
        if (Camera* camera = canvas->EventCamera()) return camera;
        // The root canvas's mode decides here, not this canvas's own. Without this early return an
        // overlay would fall through to the base class's camera, and hits would be tested through
        // a camera that does not draw it.
        if (canvas->RootCanvas()->Mode() == RenderMode::ScreenSpaceOverlay) return nullptr;
    }
    return BaseGraphicRaycaster::EventCamera();
}

void GraphicRaycaster::CollectGraphics(std::vector<IRaycastGraphic*>& out) const {
    Canvas* canvas = GetCanvas();
    // With no canvas, or a disabled one, `out` is left as it came.
    if (!canvas || !canvas->IsActiveAndEnabled()) return;
    // Must run before AppendGraphics, since the depths and clip rectangles of the graphics date
    // from the canvas's last pass.
    canvas->Refresh();
    canvas->AppendGraphics(out);
}

int GraphicRaycaster::SortOrderPriority() const {
    Canvas* canvas = GetCanvas();
    if (canvas && canvas->IsWorldSpace()) return kPhysicsPriority;
    return BaseGraphicRaycaster::SortOrderPriority();
}

int GraphicRaycaster::SortingOrder() const {
    Canvas* canvas = GetCanvas();
    if (!canvas || canvas->IsWorldSpace()) return 0;
    return canvas->EffectiveSortingOrder();
}

}  // namespace eng
