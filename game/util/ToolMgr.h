// Range helpers over the one random generator, and the delayed call that effects use for their
// clean-up. The delayed call runs as a routine (engine/core/Routine.h) on the shared runner.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Routine.h"
#include "engine/core/RoutineRunner.h"
#include "game/core/Singleton.h"
#include "game/util/IRatePrompt.h"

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

    // Asks the platform's rating prompt; without one installed, logs that none is there.
    static void ShowRate();
    // Installs the rating prompt (nullptr removes it).
    static void SetRatePrompt(std::shared_ptr<IRatePrompt> prompt);

private:
    std::shared_ptr<IRatePrompt> ratePrompt_;
};
