// ToolMgr: the inclusive integer range, the delayed call and the rating prompt.
#include "game/util/ToolMgr.h"

#include <climits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

int ToolMgr::RangeWithMax(int min, int max) {
    if (max < INT_MAX) return eng::Random::Range(min, max + 1);
    // max + 1 would overflow: shift the range down by one and back up.
    if (min > INT_MIN) return eng::Random::Range(min - 1, max) + 1;
    return static_cast<int>(eng::Random::NextUInt());
}

eng::Routine ToolMgr::CoDelayCallBack(std::function<void()> call, float seconds) {
    co_await eng::WaitSeconds(static_cast<double>(seconds));
    if (call) call();
}

eng::RoutineHandle ToolMgr::DelayCallBack(std::function<void()> call, float seconds, eng::RoutineLifetime owner) {
    return eng::RoutineRunner::Main().Start(CoDelayCallBack(std::move(call), seconds), "DelayCallBack",
                                            std::move(owner));
}

void ToolMgr::ShowRate() {
    if (const std::shared_ptr<IRatePrompt> prompt = Instance().ratePrompt_) {
        prompt->Show();
        return;
    }
    eng::Log::Warning("[ToolMgr]:no rating prompt on this platform");
}

void ToolMgr::SetRatePrompt(std::shared_ptr<IRatePrompt> prompt) {
    Instance().ratePrompt_ = std::move(prompt);
}
