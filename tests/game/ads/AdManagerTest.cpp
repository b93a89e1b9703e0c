// The rewarded-ad flow through ADMgr and AdManager on a scripted provider and the shipped
// never-ready and failing ones: the not-ready tip without a reward, the not-loaded throttle, the
// ad counter's milestones over runs, the reward's delay, failures, and the funnel events.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AppLoop.h"
#include "engine/store/Store.h"
#include "game/ads/ADMgr.h"
#include "game/ads/AdManager.h"
#include "game/ads/FailingAdProvider.h"
#include "game/ads/NeverReadyAdProvider.h"
#include "game/ads/SDKBundle.h"

namespace {

using VeskGames::AdManager;

// Keeps design and attribution events apart, because the reward milestones are checked in the
// attribution list alone while the funnel events go to the other.
struct Recorder : VeskGames::IAnalyticsService {
    std::vector<std::string> events, attributions;
    void DesignEvent(std::string_view text) override { events.emplace_back(text); }
    void AttributionEvent(std::string_view text) override { attributions.emplace_back(text); }
    int Count(std::string_view text) const {
        return static_cast<int>(std::count(events.begin(), events.end(), text));
    }
};

// A provider the test answers for: readiness by a flag, notifications on demand.
class ScriptedProvider final : public VeskGames::IAdProvider {
public:
    bool ready = true;
    std::vector<std::string> shown;
    std::string_view Name() const override { return "scripted"; }
    bool IsRewardReady() const override { return ready; }
    // Only notes the placement and reports nothing back, so the advertisement counts as playing
    // until the test calls EarnAndClose.
    void ShowReward(std::string_view placement) override { shown.emplace_back(placement); }
    // The reward is reported before the closing, and both arrive with no frame run between them.
    // Whatever has changed right after this call was therefore done inside the notifications.
    void EarnAndClose() {
        NotifyRewardEarned();
        NotifyClosed();
    }
};

class AdManagerTest : public ::testing::Test {
protected:
    // Frames of 10 ms are fine enough to look at the state shortly before and shortly after the
    // reward's delay of 0.1 s.
    static constexpr float kStep = 0.01f;

    void SetUp() override {
        // An in-memory store replaces the main one, so the ad counter starts empty in each test
        // and no real save is touched. The previous store is kept and put back in TearDown.
        previousStore_ = eng::Store::SetMain(eng::Store::OpenMemory());
        VeskGames::SDKBundle::SetAnalyticsService(recorder);
        ADMgr::Instance().SetTipPresenter([this](std::string_view key) { tips.emplace_back(key); });
        hook_ = AdManager::Attach(loop_);
    }
    // The tip presenter captures this fixture and the hook belongs to its loop, so both must be
    // gone before the fixture is destroyed. The manager is a singleton that outlives the test and
    // is stopped first.
    void TearDown() override {
        AdManager::Instance().Stop();
        ADMgr::Instance().SetTipPresenter(nullptr);
        VeskGames::SDKBundle::SetAnalyticsService(nullptr);
        loop_.Unhook(hook_);
        eng::Store::SetMain(std::move(previousStore_));
    }

    // Ownership moves to the manager, and the returned reference stays valid only as long as the
    // manager keeps this provider. Do not use it after another Start or after Stop.
    ScriptedProvider& StartScripted() {
        auto provider = std::make_unique<ScriptedProvider>();
        ScriptedProvider& ref = *provider;
        AdManager::Instance().Start(std::move(provider));
        return ref;
    }
    // Adding a half rounds to the nearest whole frame, because the float division can land just
    // below one and the cast would then drop a frame. For example, 3.9 s becomes 390 frames.
    void Seconds(float s) { loop_.RunFrames(static_cast<int>(s / kStep + 0.5f), kStep); }

    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::vector<std::string> tips;
    int rewards = 0;
    std::function<void()> Reward() {
        return [this] { ++rewards; };
    }

private:
    std::unique_ptr<eng::Store> previousStore_;
    eng::AppLoop loop_;
    eng::AppLoop::HookId hook_{};
};

TEST_F(AdManagerTest, NotReadyOpensTheTipAndNeverPaysThenALoadedAdvertisementWorks) {
    ScriptedProvider& provider = StartScripted();
    provider.ready = false;
    ADMgr::Instance().ShowRewardAD("AddTime", Reward());
    // A full second is far longer than the reward's delay, so a callback queued by mistake would
    // have run by the time rewards is checked.
    Seconds(1.0f);
    EXPECT_EQ(tips, std::vector<std::string>{"Please wait, AD not ready"});
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(provider.shown.empty());
    EXPECT_FALSE(AdManager::Instance().IsPlayingAD());
    EXPECT_EQ(recorder->events, (std::vector<std::string>{
                                    "ad_aa_Total_Event:ad_AddTime_Reward_BtnClick",
                                    "ad_aa_Total_Event:ad_Total_Reward_Not_Load",
                                    "ad_aa_Total_Event:ad_AddTime_Reward_Not_Load"}));
    // A reward arriving now belongs to no request: the dropped callback stays dropped.
    provider.EarnAndClose();
    Seconds(0.5f);
    EXPECT_EQ(rewards, 0);

    provider.ready = true;
    recorder->events.clear();
    ADMgr::Instance().ShowRewardAD("AddTime", Reward());
    EXPECT_EQ(provider.shown, std::vector<std::string>{"AddTime"});
    EXPECT_TRUE(AdManager::Instance().IsPlayingAD());
    EXPECT_EQ(AdManager::Instance().AdName, "AddTime");
    provider.EarnAndClose();
    // These 20 frames cover the 0.1 s delay, after which the reward of the second request is paid
    // once. The tip count stays at the one from the first request.
    Seconds(0.2f);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(tips.size(), 1u);
    // The click is still under the throttle armed by the not-loaded request (5 s).
    EXPECT_EQ(recorder->events, (std::vector<std::string>{
                                    "ad_aa_Total_Event:ad_AddTime_Reward_Showed",
                                    "ad_aa_Reward_Showed:ad_AddTime_Reward_Showed",
                                    "ad_aa_Total_Event:ad_AddTime_Reward_Done"}));
}

TEST_F(AdManagerTest, NotLoadedEventsAreThrottledForFiveSecondsOfGameTime) {
    AdManager::Instance().Start(std::make_unique<VeskGames::NeverReadyAdProvider>());
    const std::string notLoaded = "ad_aa_Total_Event:ad_Total_Reward_Not_Load";
    const std::string click = "ad_aa_Total_Event:ad_Treasure_Reward_BtnClick";
    ADMgr::Instance().ShowRewardAD("Treasure", Reward());
    Seconds(1.0f);
    ADMgr::Instance().ShowRewardAD("Treasure", Reward());
    EXPECT_EQ(recorder->Count(notLoaded), 1);
    EXPECT_EQ(recorder->Count("ad_aa_Total_Event:ad_Treasure_Reward_Not_Load"), 1);
    EXPECT_EQ(recorder->Count(click), 1);
    EXPECT_EQ(tips.size(), 2u) << "every request gets its tip; only the events are throttled";
    // This brings the clock to 1.0 + 3.9 = 4.9 s after the first request, just inside the five
    // seconds.
    Seconds(3.9f);
    ADMgr::Instance().ShowRewardAD("Treasure", Reward());
    EXPECT_EQ(recorder->Count(notLoaded), 1) << "4.9 s after the first";
    // Now 5.1 s have passed since the first request, and the events go out again. The requests at
    // 1.0 s and 4.9 s were held back and did not restart the throttle, or the count would still be
    // 1.
    Seconds(0.2f);
    ADMgr::Instance().ShowRewardAD("Treasure", Reward());
    EXPECT_EQ(recorder->Count(notLoaded), 2);
    EXPECT_EQ(recorder->Count(click), 2);
    EXPECT_EQ(rewards, 0);
}

TEST_F(AdManagerTest, RewardCountPersistsAndSendsItsMilestonesOnly) {
    // Counted over runs: the store already holds the rewards of earlier runs.
    eng::Store::Main().SetInt("PLAYER_AD_COUNT", 3);
    // The stored count has to be in place before the manager starts, since the value 3 is expected
    // right after Start without any frame run.
    ScriptedProvider& provider = StartScripted();
    EXPECT_EQ(AdManager::Instance().m_rewardAdCount, 3);
    std::vector<std::string> expected;
    for (int count = 4; count <= 21; ++count) {
        ADMgr::Instance().ShowRewardAD("UnLockDrawer", Reward());
        provider.EarnAndClose();
        // Waiting 0.15 s lets the delayed callback run before the next request is made, so each
        // round of the loop pays its own reward.
        Seconds(0.15f);
        EXPECT_EQ(eng::Store::Main().GetInt("PLAYER_AD_COUNT", 0), count);
        if (count == 5 || count == 10 || count == 15 || count == 20)
            expected.push_back("ad_Reward_Count_" + std::to_string(count));
        // The whole list is compared after each reward, so a milestone that is sent early, late or
        // twice fails at the count where it happens. Counts 5, 10, 15 and 20 add an entry, the
        // others none.
        EXPECT_EQ(recorder->attributions, expected) << "after reward " << count;
    }
    // The loop runs from 4 to 21, which makes 21 - 4 + 1 = 18 rewards. The three from earlier runs
    // are only counted in the store and paid nothing here.
    EXPECT_EQ(rewards, 18);

    // A new run (the layer started again) goes on from the stored count.
    ScriptedProvider& again = StartScripted();
    EXPECT_EQ(AdManager::Instance().m_rewardAdCount, 21);
    ADMgr::Instance().ShowRewardAD("UnLockDrawer", Reward());
    again.EarnAndClose();
    // No frame has run since the notification, so the new count is stored as soon as the reward is
    // earned and does not wait for the delayed callback.
    EXPECT_EQ(eng::Store::Main().GetInt("PLAYER_AD_COUNT", 0), 22);
}

TEST_F(AdManagerTest, FirstRewardEverIsAMilestone) {
    ScriptedProvider& provider = StartScripted();
    ADMgr::Instance().ShowRewardAD("Treasure", Reward());
    // The store is empty, so this reward takes the count from 0 to 1. The milestone is sent from
    // within the notification, as no frames are run before the check.
    provider.EarnAndClose();
    EXPECT_EQ(recorder->attributions, std::vector<std::string>{"ad_Reward_Count_1"});
}

TEST_F(AdManagerTest, RewardCallbackRunsOnceATenthOfASecondAfterTheReward) {
    ScriptedProvider& provider = StartScripted();
    ADMgr::Instance().ShowRewardAD("GameOver_SortAll", Reward());
    Seconds(2.0f);
    EXPECT_EQ(rewards, 0) << "nothing before the reward is earned";
    provider.EarnAndClose();
    EXPECT_EQ(rewards, 0) << "never from inside the notification";
    EXPECT_FALSE(AdManager::Instance().IsPlayingAD());
    EXPECT_TRUE(AdManager::Instance().AdName.empty());
    // The two checks sit on either side of the 0.1 s delay: 8 frames are 0.08 s and too early, 4
    // more make 0.12 s. Neither falls on the limit itself, where rounding of the summed frame
    // times could decide the result.
    Seconds(0.08f);
    EXPECT_EQ(rewards, 0);
    Seconds(0.04f);
    EXPECT_EQ(rewards, 1);
    // A second notification without a new request pays nothing more.
    provider.EarnAndClose();
    Seconds(1.0f);
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdManagerTest, ANewRequestReplacesTheCallbacksOfTheOneBefore) {
    ScriptedProvider& provider = StartScripted();
    int first = 0;
    ADMgr::Instance().ShowRewardAD("AddTime", [&] { ++first; });
    // The second request arrives while the first is still playing. The single notification then
    // pays the later callback and names the later placement in the Done event.
    ADMgr::Instance().ShowRewardAD("Treasure", Reward());
    provider.EarnAndClose();
    Seconds(0.2f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(recorder->Count("ad_aa_Total_Event:ad_Treasure_Reward_Done"), 1);
}

TEST_F(AdManagerTest, AFailedShowPaysNothingAndEndsThePlaying) {
    AdManager::Instance().Start(std::make_unique<VeskGames::FailingAdProvider>());
    ADMgr::Instance().ShowRewardAD("Reward_Prop", Reward());
    // The failure is not reported from inside the request: the manager still counts as playing
    // when ShowRewardAD returns and stops within the frames run below.
    EXPECT_TRUE(AdManager::Instance().IsPlayingAD());
    EXPECT_TRUE(tips.empty()) << "a loaded advertisement that fails is not the not-ready case";
    Seconds(0.5f);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(AdManager::Instance().IsPlayingAD());
    EXPECT_EQ(recorder->Count("ad_aa_Total_Event:ad_Reward_Prop_Reward_FailedShow"), 1);
    EXPECT_EQ(eng::Store::Main().GetInt("PLAYER_AD_COUNT", 0), 0);
}

TEST_F(AdManagerTest, ProviderNamesOfTheCommandLine) {
    using VeskGames::AdProviderKind;
    // Turning each kind into its name and back must give the same kind, so a name changed in only
    // one of the two functions fails here. The checks below show that case matters and that an
    // empty name is refused.
    for (const auto kind : {AdProviderKind::Local, AdProviderKind::None, AdProviderKind::Fail})
        EXPECT_EQ(VeskGames::ParseAdProviderKind(VeskGames::ToString(kind)), kind);
    EXPECT_FALSE(VeskGames::ParseAdProviderKind("Local"));
    EXPECT_FALSE(VeskGames::ParseAdProviderKind(""));
}

}  // namespace
