// The game's UI hit test: the engine's canvas ray caster, but one graphic per pointer event (the
// one drawn in front: greatest depth) and no 3D object ever blocks it. So nothing under the front
// graphic can receive the event. Put it on each layer canvas of the UI root.
#pragma once

#include <limits>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"

class VeskGraphicRaycaster final : public eng::GraphicRaycaster {
public:
    explicit VeskGraphicRaycaster(const eng::GraphicRaycasterDesc& desc = {});

    // The event camera, taken from the standard ray caster the first time it is asked (and again
    // while it is none or was destroyed).
    eng::Camera* EventCamera() const override;

    mutable eng::WeakRef<eng::Camera> TargetCamera;
    eng::WeakRef<eng::Canvas> canvas;  // the canvas on the same object

protected:
    void Awake() override;
    // Always the largest float: physics objects never block the interface.
    float HitDistanceLimit(const eng::PointerEventData& data) const override;
    // Of the candidates that pass the standard graphic tests, the first with the greatest depth
    // (scanning in canvas order, a later one wins only with a strictly greater depth).
    void SelectGraphics(const glm::vec2& screen, const eng::Camera* eventCamera,
                        const std::vector<eng::IRaycastGraphic*>& candidates,
                        std::vector<eng::IRaycastGraphic*>& hits) const override;
};
