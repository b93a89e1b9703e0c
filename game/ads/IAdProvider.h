// What shows rewarded advertisements behind AdManager: a readiness query, a show request and the
// notifications the ad layer subscribes to when it starts. The game ships three providers: the
// local sponsor card (the default), one that is never ready and one that fails to show; tests pick
// theirs. Notifications arrive on the main thread, never from inside ShowReward itself.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/RoutineRunner.h"

namespace VeskGames {

// The calls a provider makes once a show it was asked for has an outcome.
struct AdNotifications {
    std::function<void()> rewardEarned;
    std::function<void()> failedToShow;
    std::function<void()> closed;
    std::function<void()> interstitialClosed;
};

class IAdProvider {
public:
    virtual ~IAdProvider() = default;

    // The name a player gives on the command line ("local", "none", "fail").
    virtual std::string_view Name() const = 0;
    // A rewarded advertisement is loaded and can be shown now.
    virtual bool IsRewardReady() const = 0;
    // Shows the rewarded advertisement for `placement`. The outcome comes later through the
    // notifications: rewardEarned then closed, or failedToShow.
    virtual void ShowReward(std::string_view placement) = 0;
    // Interstitials: none of the game's providers has one.
    virtual bool IsInterstitialReady() const { return false; }
    virtual void ShowInterstitial() {}

    // Replaces the notifications; AdManager subscribes when it starts.
    void Subscribe(AdNotifications notifications) { notify = std::move(notifications); }

protected:
    // Each call checks for an empty slot, so a provider nobody subscribed to stays harmless.
    void NotifyRewardEarned() const { Call(notify.rewardEarned); }
    void NotifyFailedToShow() const { Call(notify.failedToShow); }
    void NotifyClosed() const { Call(notify.closed); }
    // Reports "failed to show" on the next frame, as a network's refusal arrives; nothing if this
    // provider is gone by then.
    void FailNextFrame();

    AdNotifications notify;

private:
    eng::RoutineOwner routines_;
    static void Call(const std::function<void()>& f) {
        if (f) f();
    }
};

// The providers the command line chooses from (`--ads local|none|fail`).
enum class AdProviderKind { Local, None, Fail };

// "local", "none", "fail"; nothing for any other text.
std::optional<AdProviderKind> ParseAdProviderKind(std::string_view text);
std::string_view ToString(AdProviderKind kind);

}  // namespace VeskGames
