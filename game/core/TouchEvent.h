// The event record of one touch phase, with the engine's pointer data of that event (screen
// position; for scene objects the ray-cast hit). The pointer data type belongs to engine/input.
#pragma once

#include <memory>

#include "game/core/TouchState.h"

namespace eng {
struct PointerEventData;
}

struct TouchEvent {
    TouchState touchState = TouchState::UIDown;
    // Shared with the input system that raised it; null only for records made without a pointer.
    std::shared_ptr<const eng::PointerEventData> baseEventData;
};
