// The rewarded-ad flow and its bookkeeping. Funnel events go through SDKBundle to analytics; the
// milestone events to the attribution service behind it.
#include "game/ads/AdManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/store/Store.h"
#include "game/ads/SDKBundle.h"

namespace VeskGames {

void SendTotalEvent(std::string_view argument) {
    SDKBundle::TrackCustomEvent("ad_aa_Total_Event", {std::string(argument)});
}

// Stopping first detaches the old provider and cancels any delayed reward before the new one can
// report. A null provider is accepted: the counter is loaded, but no advertisement is ever ready.
void AdManager::Start(std::unique_ptr<IAdProvider> provider) {
    Stop();
    m_rewardAdCount = eng::Store::Main().GetInt(PLAYER_AD_COUNT, 0);
    provider_ = std::move(provider);
    if (!provider_) return;
    // The notifications capture `this`, and Stop replaces them with empty ones. The interstitial
    // slot stays empty, which the provider's calls check for.
    provider_->Subscribe({.rewardEarned = [this] { OnRewardEarned(); },
                          .failedToShow = [this] { OnFailedToShow(); },
                          .closed = [this] { OnClosed(); },
                          .interstitialClosed = {}});
    eng::Log::Info("[AdManager]:rewarded advertisements from the \"" +
                   std::string(provider_->Name()) + "\" provider");
}

// Routines go first, so a reward still waiting out its delay is dropped. Unsubscribing before the
// reset keeps a provider from calling back while it is being destroyed.
void AdManager::Stop() {
    eng::RoutineRunner::Main().StopOwnedBy(routines_.Lifetime());
    if (provider_) provider_->Subscribe({});
    provider_.reset();
    AdName.clear();
    rewardDoneCallBack = nullptr;
    rewardFailedCallBack = nullptr;
    isPlayingAD_ = false;
    rewardLogEvent = {};
}

eng::AppLoop::HookId AdManager::Attach(eng::AppLoop& loop) {
    return loop.Hook(eng::FramePhase::Update, "ad layer",
                     [] { Instance().Update(eng::Time::DeltaTime()); });
}

void AdManager::Update(float deltaTime) {
    rewardLogEvent.Update(deltaTime);
}

bool AdManager::IsRewardADReady() const {
    return provider_ && provider_->IsRewardReady();
}

// A placement "shop" gives "ad_shop_Reward_BtnClick" and then "ad_shop_Reward_Showed" or
// "ad_shop_Reward_Not_Load". Delay is added to the throttle only on the not-loaded path, so a
// request that shows does not silence the next click.
void AdManager::ShowRewardAD(std::string_view placement, std::function<void()> done,
                             std::function<void()> failed) {
    const std::string ad = "ad_" + std::string(placement);
    if (rewardLogEvent.IsReady()) SendTotalEvent(ad + "_Reward_BtnClick");
    if (IsRewardADReady()) {
        // The name and callbacks are stored before the provider is asked, because its
        // notifications read them.
        AdName = std::string(placement);
        rewardDoneCallBack = std::move(done);
        rewardFailedCallBack = std::move(failed);
        SendTotalEvent(ad + "_Reward_Showed");
        SDKBundle::SendDesignEvent("ad_aa_Reward_Showed:" + ad + "_Reward_Showed");
        // Before the show: a provider may answer at once.
        isPlayingAD_ = true;
        provider_->ShowReward(placement);
        return;
    }
    if (rewardLogEvent.IsReady()) {
        rewardLogEvent.AddDelayTime();
        SendTotalEvent("ad_Total_Reward_Not_Load");
        SendTotalEvent(ad + "_Reward_Not_Load");
    }
}

void AdManager::ShowInterstitialAD() {
    if (provider_ && provider_->IsInterstitialReady()) provider_->ShowInterstitial();
}

void AdManager::OnRewardEarned() {
    ++m_rewardAdCount;
    eng::Store::Main().SetInt(PLAYER_AD_COUNT, m_rewardAdCount);
    // Only an exact match counts: the fifth reward sends "ad_Reward_Count_5", the sixth sends
    // nothing.
    if (std::find(adCountList.begin(), adCountList.end(), m_rewardAdCount) != adCountList.end())
        SDKBundle::SendAttributionEvent("ad_Reward_Count_" + std::to_string(m_rewardAdCount));
    SendTotalEvent("ad_" + AdName + "_Reward_Done");
    AdName.clear();
    // Taken now, so a request made during the delay keeps its own callbacks.
    std::function<void()> done = std::move(rewardDoneCallBack);
    rewardDoneCallBack = nullptr;
    rewardFailedCallBack = nullptr;
    eng::RoutineRunner::Main().Start(CoDelayReward(std::move(done)), "DelayReward",
                                     routines_.Lifetime());
}

// `done` is taken by value so the coroutine frame owns it across the wait; a reference would
// dangle once OnRewardEarned returned.
eng::Routine AdManager::CoDelayReward(std::function<void()> done) {
    co_await eng::WaitSeconds(delayRewardTime);
    if (done) done();
}

void AdManager::OnFailedToShow() {
    SendTotalEvent("ad_" + AdName + "_Reward_FailedShow");
    AdName.clear();
    // A failed show is never reported closed: left set, IsPlayingAD would hold for good.
    isPlayingAD_ = false;
    // Both slots are emptied before the call, so `failed` may request another advertisement
    // without its new callbacks being wiped.
    std::function<void()> failed = std::move(rewardFailedCallBack);
    rewardFailedCallBack = nullptr;
    rewardDoneCallBack = nullptr;
    if (failed) failed();
}

void AdManager::OnClosed() {
    isPlayingAD_ = false;
}

}  // namespace VeskGames
