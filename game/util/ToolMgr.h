// Range helpers over the one random generator, and the delayed call that effects use for their
// clean-up. The delayed call runs as a routine (engine/core/Routine.h) on the shared runner.
#pragma once

#include <functional>

#include "engine/core/Routine.h"
#include "engine/core/RoutineRunner.h"
#include "game/core/Singleton.h"

class ToolMgr : public Singleton<ToolMgr> {
public:
    ToolMgr() = default;

    // Uniform integer with min <= n <= max (max included). max < min gives min without a draw.
    static int RangeWithMax(int min, int max);

    // The delayed-call routine, not started: waits `seconds` of game time (scaled; at least one
    // frame), then invokes `call` if there is one, and ends.
    static eng::Routine CoDelayCallBack(std::function<void()> call, float seconds);

    // Starts CoDelayCallBack on the shared runner (eng::RoutineRunner::Main()) and returns its
    // handle. With a bound owner the call is dropped once the owner is gone.
    static eng::RoutineHandle DelayCallBack(std::function<void()> call, float seconds,
                                            eng::RoutineLifetime owner = {});
};
