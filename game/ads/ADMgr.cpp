// ADMgr: straight forwards to the SDK layer, and the not-ready tip.
#include "game/ads/ADMgr.h"

#include "engine/core/Log.h"
#include "game/ads/AdManager.h"
#include "game/ads/SDKBundle.h"

void ADMgr::GameStart(std::string_view level) { VeskGames::SDKBundle::OnGameStarted(level); }

void ADMgr::GameSuccess(std::string_view level, int score) {
    VeskGames::SDKBundle::GameSuccess(level, score);
}

void ADMgr::GameFailed(std::string_view level, int score) {
    VeskGames::SDKBundle::GameFailed(level, score);
}

void ADMgr::Event(std::string_view eventName, const std::vector<std::string>& args) {
    VeskGames::SDKBundle::TrackCustomEvent(eventName, args);
}

void ADMgr::ShowRewardAD(std::string_view placement, std::function<void()> onReward) {
    VeskGames::AdManager& ads = VeskGames::AdManager::Instance();
    if (ads.IsRewardADReady()) {
        ads.ShowRewardAD(placement, std::move(onReward), nullptr);
        return;
    }
    // The layer still hears of the request, so the funnel's click and not-loaded events are sent;
    // it keeps no callback of a request it cannot show.
    ads.ShowRewardAD(placement, nullptr, nullptr);
    eng::Log::Warning("[ADMgr]:" + std::string(AdNotReadyTip) + " (" + std::string(placement) + ")");
    if (tipPresenter_) tipPresenter_(AdNotReadyTip);
}

void ADMgr::ShowInter() { VeskGames::AdManager::Instance().ShowInterstitialAD(); }
