// The SDK layer's rewarded-ad flow: the placement being shown, the two callbacks, the ad counter
// persisted under "PLAYER_AD_COUNT" with its attribution milestones, the funnel events and the
// "not loaded" throttle. Drives whichever IAdProvider it was started with. A Singleton; main
// thread only; the reward reaches the game from a routine 0.1 s of game time after the provider's
// notification, so reward code always runs inside a normal frame.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/AppLoop.h"
#include "engine/core/RoutineRunner.h"
#include "game/ads/IAdProvider.h"
#include "game/ads/WaitLogEvent.h"
#include "game/core/Singleton.h"

namespace VeskGames {

class AdManager : public Singleton<AdManager> {
public:
    static constexpr std::string_view PLAYER_AD_COUNT = "PLAYER_AD_COUNT";
    static constexpr std::array<int, 5> adCountList{1, 5, 10, 15, 20};
    static constexpr float delayRewardTime = 0.1f;

    // The placement being shown; empty when idle.
    std::string AdName;
    std::function<void()> rewardDoneCallBack;
    std::function<void()> rewardFailedCallBack;
    // Rewards ever earned, over all runs.
    int m_rewardAdCount = 0;
    WaitLogEvent rewardLogEvent;

    // Starts the layer on `provider`: reads the ad counter from the main store and subscribes to
    // the provider's notifications. Starting again replaces the provider and forgets any request
    // in flight (its callbacks are never called).
    void Start(std::unique_ptr<IAdProvider> provider);
    // Lets the provider go and forgets every request; the counter stays stored.
    void Stop();
    // Lowers the throttle by the frame's game time in the Update phase of `loop`.
    static eng::AppLoop::HookId Attach(eng::AppLoop& loop);
    void Update(float deltaTime);

    // True from the start of a rewarded advertisement until the provider reports it closed (or
    // that it failed to show).
    bool IsPlayingAD() const { return isPlayingAD_; }
    // A started provider holds a loaded rewarded advertisement.
    bool IsRewardADReady() const;
    // The funnel's click event (throttled), then either the show (callbacks kept, funnel and
    // design events, IsPlayingAD) or, when nothing is loaded, the throttled not-loaded events; the
    // callbacks are then dropped, never called.
    void ShowRewardAD(std::string_view placement, std::function<void()> done,
                      std::function<void()> failed);
    // Forwards to the provider when it has an interstitial; the game never asks for one.
    void ShowInterstitialAD();

    IAdProvider* Provider() const { return provider_.get(); }

private:
    friend class Singleton<AdManager>;
    AdManager() = default;

    void OnRewardEarned();
    void OnFailedToShow();
    void OnClosed();
    static eng::Routine CoDelayReward(std::function<void()> done);

    std::unique_ptr<IAdProvider> provider_;
    bool isPlayingAD_ = false;
    eng::RoutineOwner routines_;
};

// The funnel event "ad_aa_Total_Event" with one argument.
void SendTotalEvent(std::string_view argument);

}  // namespace VeskGames
