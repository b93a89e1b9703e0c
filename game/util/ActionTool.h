// Small timed animations run as routines across frames (start them on CoDelegator). Frame time is
// game time (eng::Time::DeltaTime()), so a paused game holds them.
#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Transform.h"

class ActionTool {
public:
    // Pulses the node's scale from 1 up to scaleValue over allTime / 2, then back to 1 over
    // allTime / 2 (linear), setting the scale once per frame; the last frame leaves it at 1. Ends
    // early, without touching anything, once the node is destroyed.
    static eng::Routine ShowScaleOnesAction(eng::Transform* node, float allTime, float scaleValue);
};
