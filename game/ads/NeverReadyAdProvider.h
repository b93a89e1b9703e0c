// A provider that never loads an advertisement (`--ads none`, and most tests): every request meets
// the "not ready" answer. Asked to show anyway, it reports a failure on the next frame.
#pragma once

#include "game/ads/IAdProvider.h"

namespace VeskGames {

class NeverReadyAdProvider final : public IAdProvider {
public:
    std::string_view Name() const override { return "none"; }
    bool IsRewardReady() const override { return false; }
    void ShowReward(std::string_view) override { FailNextFrame(); }
};

}  // namespace VeskGames
