// The 3D ray caster: put it next to a Camera; it casts the pointer's ray through that camera
// against the physics colliders (triggers included) and reports every hit, nearest first.
#pragma once

#include <cstdint>

#include "engine/input/BaseRaycaster.h"

namespace eng {

struct PhysicsRaycasterDesc {
    std::uint32_t eventMask = 0xffffffffu;
};

class PhysicsRaycaster : public BaseRaycaster {
public:
    explicit PhysicsRaycaster(const PhysicsRaycasterDesc& desc = {}) : eventMask_(desc.eventMask) {}

    // Layers that can be hit; combined with the camera's culling mask.
    std::uint32_t EventMask() const { return eventMask_; }
    void SetEventMask(std::uint32_t mask) { eventMask_ = mask; }

    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override;
    // The Camera on the same object (nullptr when there is none: then nothing is hit).
    Camera* EventCamera() const override;
    int SortOrderPriority() const override { return kPhysicsPriority; }

private:
    std::uint32_t eventMask_ = 0xffffffffu;
};

}  // namespace eng
