// The ad gateway in the running game, through the touch road: a press on a locked drawer with each
// provider. The local sponsor card pauses the level, counts 5 s down, and unlocks the drawer 0.1 s
// after it is closed; the never-ready provider shows the tip and pays nothing; a failed show
// changes nothing.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "GameSession.h"
#include "engine/ui/Text.h"
#include "game/ads/ADMgr.h"
#include "game/ads/AdManager.h"
#include "game/level/BoxInfo.h"
#include "game/scene/AutoPlayer.h"
#include "game/scene/BoxCtrlView.h"
#include "game/ui/AdvertisementWindow.h"
#include "game/ui/VeskMsgTipWindow.h"

namespace {

using VeskGames::AdManager;
using VeskGames::AdProviderKind;

}  // namespace

class AdGatewayTest : public GameSession {
protected:
    // Level 10 has a locked drawer; waits until it can be played.
    void StartLockedLevel(AdProviderKind ads) {
        Boot(10, ads);
        ASSERT_TRUE(RunUntil([&] { return Playable(); }, 12.0f));
        ASSERT_FALSE(Level().UnlockBoxList.empty());
        locked = Level().UnlockBoxList.front();
        box = Level().BoxInfoList[static_cast<std::size_t>(locked)];
        ASSERT_TRUE(box->IsLocked());
    }
    // Taps the lock of the locked drawer where the touch road reaches it.
    void TapLock() {
        eng::GameObject* lock =
            View().boxComponents[static_cast<std::size_t>(locked)]->gameObject()->Find(
                "Drawer/drawer/Lock");
        ASSERT_TRUE(lock);
        const auto point = AutoPlayer::SceneObjectScreenPoint(*lock);
        ASSERT_TRUE(point) << "no screen point reaches the lock";
        Tap(*point);
    }
    bool TipOpen() { return WindowMgr::Instance().IsOpen("VeskMsgTipWindow"); }

    int locked = -1;
    std::shared_ptr<BoxInfo> box;
};

TEST_F(AdGatewayTest, SponsorCardPausesTheLevelAndItsCloseUnlocksTheDrawer) {
    StartLockedLevel(AdProviderKind::Local);
    const int left = Level().LeftSecTime.Value();
    TapLock();
    AdvertisementWindow* card = AdvertisementWindow::Instance();
    ASSERT_TRUE(card);
    ASSERT_TRUE(card->IsShowing()) << "the lock press did not reach the local provider";
    EXPECT_EQ(card->Placement(), "UnLockDrawer");
    EXPECT_TRUE(AdManager::Instance().IsPlayingAD());
    EXPECT_EQ(Level().State.Value(), LevelState::Pause);
    ASSERT_TRUE(card->btnClose.Get());
    EXPECT_FALSE(card->btnClose.Get()->gameObject().IsActiveInHierarchy());
    Seconds(2.5f);
    EXPECT_EQ(card->txtCountdown.Get()->GetText(), "3");
    // No early close: a tap where the close button will be does nothing yet.
    const auto closePoint = AutoPlayer::ControlScreenPoint(*card->btnClose.Get());
    ASSERT_TRUE(closePoint);
    Tap(*closePoint);
    EXPECT_TRUE(card->IsShowing());
    Seconds(2.6f);
    EXPECT_TRUE(card->btnClose.Get()->gameObject().IsActiveInHierarchy());
    EXPECT_EQ(Level().LeftSecTime.Value(), left) << "the clock ran under the card";
    EXPECT_TRUE(box->IsLocked());
    Tap(*closePoint);
    EXPECT_FALSE(card->IsShowing());
    EXPECT_FALSE(AdManager::Instance().IsPlayingAD());
    EXPECT_EQ(Level().State.Value(), LevelState::Play);
    EXPECT_TRUE(box->IsLocked()) << "the reward comes 0.1 s after the close";
    Seconds(0.15f);
    EXPECT_FALSE(box->IsLocked());
    EXPECT_EQ(AdManager::Instance().m_rewardAdCount, 1);
    EXPECT_EQ(eng::Store::Main().GetInt("PLAYER_AD_COUNT", 0), 1);
    EXPECT_TRUE(RunUntil(
        [&] { return View().boxComponents[static_cast<std::size_t>(locked)]->isOpen; }, 3.0f));
}

TEST_F(AdGatewayTest, NeverReadyProviderShowsTheTipAndPaysNothing) {
    StartLockedLevel(AdProviderKind::None);
    TapLock();
    ASSERT_TRUE(TipOpen());
    VeskMsgTipWindow* tip = VeskMsgTipWindow::Instance();
    ASSERT_TRUE(tip && tip->txtTitle.Get());
    EXPECT_EQ(tip->txtTitle.Get()->GetText(), "Please wait, AD not ready");
    EXPECT_FALSE(AdvertisementWindow::Instance()->IsShowing());
    EXPECT_EQ(Level().State.Value(), LevelState::Play) << "a tip does not stop the level";
    // A second request a second later only renews the text; the tip closes on its first clock.
    Seconds(1.0f);
    ADMgr::Instance().ShowRewardAD("UnLockDrawer", [] { ADD_FAILURE() << "paid while not ready"; });
    Seconds(0.4f);
    EXPECT_FALSE(tip->IsClosing());
    Seconds(0.15f);
    EXPECT_TRUE(tip->IsClosing());
    Seconds(0.6f);
    EXPECT_FALSE(TipOpen());
    Seconds(2.0f);
    EXPECT_TRUE(box->IsLocked());
    EXPECT_EQ(eng::Store::Main().GetInt("PLAYER_AD_COUNT", 0), 0);
}

TEST_F(AdGatewayTest, TappingTheTipClosesItOnceItsAnimationIsOver) {
    StartLockedLevel(AdProviderKind::None);
    TapLock();
    VeskMsgTipWindow* tip = VeskMsgTipWindow::Instance();
    ASSERT_TRUE(TipOpen());
    const auto point = AutoPlayer::ControlScreenPoint(*tip->btnClose.Get());
    ASSERT_TRUE(point);
    Tap(*point);
    Frame();
    ASSERT_TRUE(tip->IsClosing());
    // A tap during the closing animation changes nothing more.
    Tap(*point);
    Seconds(0.3f);
    EXPECT_TRUE(TipOpen());
    Seconds(0.3f);
    EXPECT_FALSE(TipOpen());
}

TEST_F(AdGatewayTest, FailedShowLeavesTheDrawerLockedAndNoTip) {
    StartLockedLevel(AdProviderKind::Fail);
    TapLock();
    Seconds(1.0f);
    EXPECT_FALSE(TipOpen());
    EXPECT_FALSE(AdManager::Instance().IsPlayingAD());
    EXPECT_TRUE(box->IsLocked());
    EXPECT_EQ(Level().State.Value(), LevelState::Play);
}
