// The game's one door to advertising and analytics: rewarded advertisements by placement, level
// start, win and loss, and custom events, forwarded to the SDK layer (AdManager, SDKBundle).
// Holds no state of its own. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/ILogInterface.h"
#include "game/core/Singleton.h"

// A Singleton: ADMgr::Instance().
class ADMgr : public Singleton<ADMgr>, public ILogInterface {
public:
    // The text of the tip shown when no rewarded advertisement is ready.
    static constexpr std::string_view AdNotReadyTip = "Please wait, AD not ready";

    ADMgr() = default;

    // Design event "OnGameStarted:<level>".
    void GameStart(std::string_view level);
    // Design event "GameSuccess:<level>:<score>" (the game passes score 0).
    void GameSuccess(std::string_view level, int score);
    // Design event "GameFailed:<level>:<score>".
    void GameFailed(std::string_view level, int score);
    // Design event eventName followed by ":" and each argument.
    void Event(std::string_view eventName, const std::vector<std::string>& args);

    // A rewarded advertisement for `placement`. When one is ready it shows, and `onReward` runs
    // once, 0.1 s of game time after the reward was earned; a failed show never calls it. When
    // none is ready the tip "Please wait, AD not ready" opens and `onReward` is dropped. The
    // layer's funnel events are sent either way.
    void ShowRewardAD(std::string_view placement, std::function<void()> onReward);
    // An interstitial, when the provider has one (no part of the game asks for it).
    void ShowInter();

    // Who shows a tip by its language key (the tip window; installed by the boot, since the
    // windows build after this layer). Without one the tip is only logged.
    void SetTipPresenter(std::function<void(std::string_view key)> presenter) {
        tipPresenter_ = std::move(presenter);
    }

private:
    std::function<void(std::string_view)> tipPresenter_;
};
