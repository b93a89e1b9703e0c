// A provider whose advertisement is always loaded but never shows (`--ads fail`): each show
// request reports "failed to show" one frame later, as a real network's refusal arrives.
#pragma once

#include "game/ads/IAdProvider.h"

namespace VeskGames {

class FailingAdProvider final : public IAdProvider {
public:
    std::string_view Name() const override { return "fail"; }
    bool IsRewardReady() const override { return true; }
    void ShowReward(std::string_view) override { FailNextFrame(); }
};

}  // namespace VeskGames
