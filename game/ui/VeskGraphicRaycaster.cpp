// One-graphic UI hit test over the engine's canvas ray caster.
#include "game/ui/VeskGraphicRaycaster.h"

#include "engine/scene/GameObject.h"

// Narrows the engine's canvas ray caster to a single hit for each selection. The overrides supply
// a cached camera, an unlimited hit distance and a choice by depth, while the graphic tests stay
// the engine's.
VeskGraphicRaycaster::VeskGraphicRaycaster(const eng::GraphicRaycasterDesc& desc)
    : eng::GraphicRaycaster(desc) {}

void VeskGraphicRaycaster::Awake() {
    eng::GraphicRaycaster::Awake();
    canvas = GetCanvas();
}

eng::Camera* VeskGraphicRaycaster::EventCamera() const {
    // The weak reference reads as empty once the camera is destroyed, so the next call fetches a
    // new one.
    if (!TargetCamera) TargetCamera = eng::GraphicRaycaster::EventCamera();
    return TargetCamera.Get();
}

float VeskGraphicRaycaster::HitDistanceLimit(const eng::PointerEventData&) const {
    return std::numeric_limits<float>::max();
}

void VeskGraphicRaycaster::SelectGraphics(const glm::vec2& screen, const eng::Camera* eventCamera,
                                          const std::vector<eng::IRaycastGraphic*>& candidates,
                                          std::vector<eng::IRaycastGraphic*>& hits) const {
    eng::IRaycastGraphic* chosen = nullptr;
    for (eng::IRaycastGraphic* graphic : candidates) {
        // Tested before depth, so a front graphic that fails does not hide one behind it.
        if (!PassesGraphicTests(*graphic, screen, eventCamera)) continue;
        // For passing depths 3, 7 and 7, the first 7 replaces the 3 and the second does not
        // replace it.
        if (!chosen || graphic->GraphicDepth() > chosen->GraphicDepth()) chosen = graphic;
    }
    if (chosen) hits.push_back(chosen);
}
