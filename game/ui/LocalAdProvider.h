// The default rewarded-ad provider on the desktop: the game's own sponsor card
// (AdvertisementWindow). Ready whenever the panel's template loaded and no card is showing;
// closing the card after its countdown reports the reward, then the close.
#pragma once

#include <memory>

#include "game/ads/IAdProvider.h"

class LocalAdProvider final : public VeskGames::IAdProvider {
public:
    LocalAdProvider() = default;
    ~LocalAdProvider() override { *alive_ = false; }
    LocalAdProvider(const LocalAdProvider&) = delete;
    LocalAdProvider& operator=(const LocalAdProvider&) = delete;

    std::string_view Name() const override { return "local"; }
    bool IsRewardReady() const override;
    // Without the panel (a broken template) the show fails on the next frame.
    void ShowReward(std::string_view placement) override;

private:
    // The card may outlive this provider (the layer restarted meanwhile): its close then does
    // nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
