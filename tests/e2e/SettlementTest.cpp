// The windows after a win, end to end through the touch road: the settlement window's timing,
// its plain collect, the leaderboard's climb by the level's stars, and the treasure chest that
// opens over it on the fifth win.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SettlementSession.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/ads/IAdProvider.h"
#include "game/ui/AdvertisementWindow.h"
#include "game/ui/RankListView.h"
#include "game/ui/UIRanking_board_Child.h"

namespace {

// Wins a level, then checks what the windows after it show and pay. Apart from the last test,
// which leaves the play and the taps to AutoPlayer, the tests take one path: Boot, WinLevel,
// AwaitSettlement, then taps through TapControl, with game time moved on by Seconds, Frame or
// RunUntil in between. Gold, stock and stars live in Progress and the level's own gold in Level,
// so balances are read before a tap and compared as differences after it. State that steers the
// windows, such as TreasuerProgress, is set before the win that uses it.
bool Shown(const eng::Component* c) {
    return c && c->gameObject().IsActiveInHierarchy();
}

// An unbound control reads as "<missing>", so a comparison fails with a readable text instead of
// dereferencing null.
std::string TextOf(const WindowCtrl<eng::Text>& text) {
    return text ? text.Get()->GetText() : std::string("<missing>");
}

// The multiplier of the bar's fifth under the arrow at x, as a player reads the bar.
int SegmentUnder(float x) {
    // The bounds are 80 units apart over the sweep from -200 to 200, and a bound belongs to the
    // piece on its left: -120 gives 2, -119 gives 3, 0 gives 5. The table is written out here,
    // apart from the window's GetRewardValue, so a payment is checked against a second reckoning.
    if (x <= -120.0f) return 2;
    if (x <= -40.0f) return 3;
    if (x <= 40.0f) return 5;
    if (x <= 120.0f) return 3;
    return 2;
}

}  // namespace

// Adds the one step the shared session lacks: sitting through a sponsor card after a tap on an
// advertisement button.
class SettlementTest : public SettlementSession {
protected:
    // Closes the sponsor card of the local provider once its close button shows.
    void WatchTheAdvertisement(const std::string& placement) {
        AdvertisementWindow* card = AdvertisementWindow::Instance();
        // An ASSERT in a helper leaves the helper and not the test, so after a failure here the
        // calling test still runs its own checks.
        ASSERT_TRUE(card && card->IsShowing()) << "no sponsor card for " << placement;
        EXPECT_EQ(card->Placement(), placement);
        // The close button is hidden when the card opens; tapping before it is active would not
        // test the close, hence the wait of up to 6 s.
        ASSERT_TRUE(RunUntil(
            [&] { return card->btnClose.Get()->gameObject().IsActiveInHierarchy(); }, 6.0f));
        ASSERT_TRUE(TapControl(card->btnClose.Get()));
        // The card is gone right after the tap, but the reward is not checked here: it arrives
        // later, and the callers wait for it themselves.
        EXPECT_FALSE(card->IsShowing());
    }
};

TEST_F(SettlementTest, WonLevelIsCollectedPlainlyOnceAfterTwoSeconds) {
    Boot(1);
    ASSERT_TRUE(WinLevel());
    AccountWindow* window = AwaitSettlement();
    ASSERT_TRUE(window);
    // Both amounts are read before the collect, which adds to the balance and moves CurrentLevel
    // on to 2.
    const int levelGold = Level().GoldCount.Value();
    const int goldBefore = Progress().GoldCount.Value();
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("TopWindow"));
    EXPECT_EQ(TextOf(window->lb_CompleteStar), std::to_string(levelGold));
    EXPECT_EQ(TextOf(window->lb_Star), std::to_string(Progress().StarCount.Value()));
    // Boot(1) starts with no wins towards the chest, so this first win reads 1 of 5 and the
    // treasure window stays closed.
    EXPECT_EQ(TextOf(window->txtTreasure), "1/5");
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("TreasureWindow"));

    // The collect button waits 2 s of game time; a tap where it will be does nothing meanwhile.
    Seconds(1.9f);
    EXPECT_FALSE(Shown(window->btn_OK.Get()));
    // 1.9 s and 0.2 s make 2.1 s, so the hidden and the shown check lie on either side of the 2 s
    // delay.
    Seconds(0.2f);
    ASSERT_TRUE(Shown(window->btn_OK.Get()));

    // Two quick taps: the second lands while the window closes and pays nothing.
    ASSERT_TRUE(TapControl(window->btn_OK.Get()));
    // True says that the button still has a screen point and the tap was sent, not that it did
    // something. With 30 gold in the level, the balance must rise by 30 and not by 60.
    EXPECT_TRUE(TapControl(window->btn_OK.Get()));
    EXPECT_EQ(Progress().GoldCount.Value(), goldBefore + levelGold);
    EXPECT_EQ(Progress().CurrentLevel.Value(), 2);
    // collectedTimes holds the multiplier that was paid: 1 for the plain collect, the arrow's
    // multiplier after an advertisement. It is still read through the window pointer after the
    // window has closed.
    EXPECT_EQ(window->collectedTimes, 1);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("AccountWindow"));
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("TopWindow"));
    EXPECT_EQ(CountEvents("GameSuccess:1:0"), 1);
    EXPECT_TRUE(RunUntil([&] { return Playable(); }, 15.0f)) << "level 2 never became playable";
}

TEST_F(SettlementTest, ArrowSweepsTheBarAndTheAdButtonShowsItsMultiplier) {
    Boot(1);
    ASSERT_TRUE(WinLevel());
    AccountWindow* window = AwaitSettlement();
    ASSERT_TRUE(window);
    // A fixed 40 gold makes the expected amounts plain: 80, 120 or 200 for the multipliers 2, 3
    // and 5.
    Level().GoldCount.SetValue(40);
    // Both start far outside the bar, so the first sample replaces them.
    float lowest = 1e9f, highest = -1e9f;
    // 500 frames in 5 s are 0.01 s each, so the arrow moves about 2 units between checks and 1000
    // in all. There and back is 800, so both ends are reached wherever it starts.
    for (int i = 0; i < 500; ++i) {  // 5 s: more than one sweep each way at 200 units/s
        Frame();
        const float x = window->ArrowX();
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
        // The multiplier and both texts are read in the same frame, so a label that lags a frame
        // behind the arrow fails at a border. ASSERT ends the loop at the first mismatch.
        const int m = window->GetRewardValue();
        ASSERT_EQ(TextOf(window->lb_adValue), "COLLECT \u00d7" + std::to_string(m));
        ASSERT_EQ(TextOf(window->lb_AdStar), std::to_string(40 * m));
    }
    // The arrow must land on the ends themselves: turning short of 200 or overshooting it by one
    // step of 2 units fails here.
    EXPECT_FLOAT_EQ(lowest, -200.0f);
    EXPECT_FLOAT_EQ(highest, 200.0f);
}

TEST_F(SettlementTest, LeaderboardMovesThePlayerUpByTheLevelsStars) {
    // The player's row outlives a settlement (it is the list's, not the window's): one left by an
    // earlier test in this program would pass the wait below before this climb starts.
    UIRanking_board_Child::selfRankInfo.reset();
    Boot(1);
    ASSERT_TRUE(WinLevel());
    AccountWindow* window = AwaitSettlement();
    ASSERT_TRUE(window);
    // The stars of this win are already in StarCount, and the climb starts from the rank they
    // give.
    const int selfRank = AccountWindow::GetCurrentRankID(Progress().StarCount.Value());
    const int earned = Level().RemoveCount.Value();
    ASSERT_GT(earned, 0);
    // Climbing lowers the rank number by one for each star earned, but not below 100: rank 5000
    // with 30 earned goes to 4970, rank 110 with 30 earned stops at 100.
    const int target = std::max(100, selfRank - earned);
    const UIRanking_board_Child* floating = window->selfRankComponent.Get();
    ASSERT_TRUE(floating);

    // Halfway through the climb the floating row counts between its start and the target.
    ASSERT_TRUE(RunUntil([&] { return UIRanking_board_Child::selfRankInfo.has_value(); }, 2.0f));
    // Taken as soon as selfRankInfo exists, before the climb has had time to move the number far.
    const int start = floating->rankInfo().rankID;
    Seconds(0.75f);
    EXPECT_TRUE(Shown(floating));
    EXPECT_TRUE(floating->IsPlayerLook());
    // Both bounds are strict: a row that has not started equals start, and one that jumped
    // straight to the end equals target.
    EXPECT_LT(floating->rankInfo().rankID, start);
    EXPECT_GT(floating->rankInfo().rankID, target);

    ASSERT_TRUE(RunUntil([&] { return !window->IsRankAnimating(); }, 5.0f));
    Seconds(0.3f);
    EXPECT_FALSE(Shown(floating)) << "the floating row hides when the climb ends";
    // The list reaches further up than the climb. With 30 earned, before is 30 * 5 + 10 = 160,
    // giving 165 rows: 160 ahead, the player's starting rank and 4 behind it. With 1 earned the
    // sum is 15, so the minimum of 20 applies.
    const int before = std::max(20, earned * 5 + 10);
    ASSERT_EQ(window->rankInfoList.size(), static_cast<std::size_t>(before + 5));
    EXPECT_EQ(window->rankInfoList.front().rankID, selfRank - before);
    EXPECT_EQ(window->rankInfoList.back().rankID, selfRank + 4);

    RankListView* list = window->rankListView.Get();
    ASSERT_TRUE(list);
    // Ranks in the list are consecutive, so the distance from the first one is the index. With 160
    // rows ahead and a climb of 30, the player ends at index 130.
    const int targetIndex = target - window->rankInfoList.front().rankID;
    const eng::GameObject* row = list->RowFor(targetIndex);
    ASSERT_TRUE(row) << "the player's row is not in view";
    const auto* player = row->GetComponent<UIRanking_board_Child>();
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->IsPlayerLook());
    EXPECT_EQ(player->lb_name.Get()->GetText(), "You");
    EXPECT_EQ(player->lb_rankID.Get()->GetText(), std::to_string(target));
    // The player's row has its avatar hidden, the opposite of the rows checked below, which is why
    // the loop skips targetIndex.
    EXPECT_FALSE(Shown(player->nd_image.Get()));
    // Every other row in view shows a name from the table, its own rank and an avatar.
    int others = 0;
    for (int i = list->FirstVisibleIndex(); i <= list->LastVisibleIndex(); ++i) {
        if (i == targetIndex) continue;
        const auto* other = list->RowFor(i)->GetComponent<UIRanking_board_Child>();
        ASSERT_TRUE(other);
        EXPECT_FALSE(other->IsPlayerLook()) << "row " << i;
        EXPECT_EQ(other->lb_rankID.Get()->GetText(),
                  std::to_string(window->rankInfoList[static_cast<std::size_t>(i)].rankID));
        EXPECT_FALSE(other->lb_name.Get()->GetText().empty());
        EXPECT_TRUE(Shown(other->nd_image.Get()));
        EXPECT_TRUE(other->nd_image.Get()->GetSprite());
        ++others;
    }
    // Without a minimum the loop could pass by finding no rows to check.
    EXPECT_GE(others, 3);
}

TEST_F(SettlementTest, FifthWinOpensTheTreasureOverTheSettlement) {
    Boot(1);
    // The win adds one to this count, so 4 must be set before WinLevel for that win to be the
    // fifth.
    Progress().TreasuerProgress.SetValue(4);
    ASSERT_TRUE(WinLevel());
    AccountWindow* settlement = AwaitSettlement();
    ASSERT_TRUE(settlement);
    ASSERT_TRUE(WindowMgr::Instance().IsOpen("TreasureWindow"));
    // 4 + 1 reaches 5 and wraps to 0 as the chest opens, so the text and the fill behind the chest
    // already show an empty count.
    EXPECT_EQ(Progress().TreasuerProgress.Value(), 0);
    EXPECT_EQ(TextOf(settlement->txtTreasure), "0/5");
    EXPECT_FLOAT_EQ(settlement->imgTreasure.Get()->FillAmount(), 0.0f);

    TreasureWindow* chest = TreasureWindow::Instance();
    ASSERT_TRUE(chest);
    EXPECT_EQ(TextOf(chest->txtCoin), "300");
    const auto& stocks = Progress().propCountDic;
    // The chest names its prop in propState; the stock is looked up by it, so the test holds
    // whichever prop was drawn.
    const int propBefore = stocks.at(chest->propState)->Value();
    const int goldBefore = Progress().GoldCount.Value();
    Seconds(0.5f);
    ASSERT_TRUE(TapControl(chest->btnCollect.Get()));
    EXPECT_EQ(Progress().GoldCount.Value(), goldBefore + 300);
    EXPECT_EQ(stocks.at(chest->propState)->Value(), propBefore + 1);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("TreasureWindow"));
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("AccountWindow"));

    // The settlement beneath is collected as usual.
    Seconds(2.0f);
    // goldBefore dates from before the chest, so the last total holds both payments: 300 from the
    // chest and the level's own gold.
    const int levelGold = Level().GoldCount.Value();
    ASSERT_TRUE(TapControl(settlement->btn_OK.Get()));
    EXPECT_EQ(Progress().GoldCount.Value(), goldBefore + 300 + levelGold);
    EXPECT_EQ(Progress().CurrentLevel.Value(), 2);
}

TEST_F(SettlementTest, AdvertisedCollectPaysTheMultiplierUnderTheArrowWhenTheRewardArrives) {
    Boot(1, VeskGames::AdProviderKind::Local);
    ASSERT_TRUE(WinLevel());
    AccountWindow* window = AwaitSettlement();
    ASSERT_TRUE(window);
    // With 40 gold the paid sum tells the multiplier: 80 is 2, 120 is 3 and 200 is 5.
    Level().GoldCount.SetValue(40);
    const int goldBefore = Progress().GoldCount.Value();
    int paidAtMultiplier = 0;
    float arrowAtPay = 0.0f;
    // The arrow keeps moving, so its place is caught inside the gold change itself; reading it
    // after RunUntil returns could already give another piece of the bar.
    auto watch = Progress().GoldCount.Register([&](int) {
        arrowAtPay = window->ArrowX();
        paidAtMultiplier = SegmentUnder(arrowAtPay);
    });
    Seconds(0.37f);
    const float arrowAtTap = window->ArrowX();
    // Only 0.37 s have passed since the window was found, so this button, unlike the plain
    // collect, takes a tap before 2 s.
    ASSERT_TRUE(TapControl(window->btn_AD.Get()));
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("AccountWindow"));
    WatchTheAdvertisement("DoubleSettlementReward");
    EXPECT_EQ(Progress().GoldCount.Value(), goldBefore) << "paid before the reward's delay";
    ASSERT_TRUE(RunUntil([&] { return Progress().GoldCount.Value() != goldBefore; }, 1.0f));
    // The callback holds references to locals of this test, so it is taken off while they still
    // exist.
    watch.Unregister();
    EXPECT_NE(arrowAtPay, arrowAtTap) << "the arrow stood still under the card";
    // The multiplier counts where the arrow is when the reward arrives: a tap at 0 followed by a
    // reward at 150 pays 40 * 2 = 80, not 40 * 5 = 200.
    EXPECT_EQ(Progress().GoldCount.Value(), goldBefore + 40 * paidAtMultiplier)
        << "arrow at " << arrowAtPay << " when the reward arrived";
    EXPECT_EQ(window->collectedTimes, paidAtMultiplier);
    EXPECT_EQ(Progress().CurrentLevel.Value(), 2);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("AccountWindow"));
    EXPECT_EQ(CountEvents("GameSuccess:1:0"), 1);
    EXPECT_EQ(CountEvents("ad_aa_Total_Event:ad_DoubleSettlementReward_Reward_Done"), 1);
}

TEST_F(SettlementTest, AdvertisementThatNeverComesPaysNothingAndLeavesThePlainCollect) {
    // Counts over both passes, because the analytics file is kept between them: the same event
    // must be found once after the first pass and twice after the second.
    int wins = 0;
    for (const auto ads : {VeskGames::AdProviderKind::None, VeskGames::AdProviderKind::Fail}) {
        SCOPED_TRACE(std::string(VeskGames::ToString(ads)));
        Boot(1, ads);
        ASSERT_TRUE(WinLevel());
        AccountWindow* window = AwaitSettlement();
        ASSERT_TRUE(window);
        const int goldBefore = Progress().GoldCount.Value();
        const int levelGold = Level().GoldCount.Value();
        ASSERT_TRUE(TapControl(window->btn_AD.Get()));
        if (ads == VeskGames::AdProviderKind::None) {
            EXPECT_TRUE(WindowMgr::Instance().IsOpen("VeskMsgTipWindow"));
        }
        // Long enough for a late reward to show itself, and past the 2 s after which the plain
        // collect button appears.
        Seconds(3.0f);
        EXPECT_EQ(Progress().GoldCount.Value(), goldBefore);
        EXPECT_TRUE(WindowMgr::Instance().IsOpen("AccountWindow"));
        EXPECT_EQ(Progress().CurrentLevel.Value(), 1);
        ASSERT_TRUE(TapControl(window->btn_OK.Get()));
        EXPECT_EQ(Progress().GoldCount.Value(), goldBefore + levelGold);
        EXPECT_EQ(CountEvents("GameSuccess:1:0"), ++wins);
        // The qualified call ends the game alone and skips the derived TearDown, which would also
        // drop the analytics service and delete its file. The fixture's own TearDown still follows
        // after the last pass, so the base one runs twice without a Boot between.
        GameSession::TearDown();
    }
}

TEST_F(SettlementTest, TreasureAdvertisementPaysTwiceTheChest) {
    Boot(1, VeskGames::AdProviderKind::Local);
    Progress().TreasuerProgress.SetValue(4);
    ASSERT_TRUE(WinLevel());
    ASSERT_TRUE(AwaitSettlement());
    TreasureWindow* chest = TreasureWindow::Instance();
    ASSERT_TRUE(chest && WindowMgr::Instance().IsOpen("TreasureWindow"));
    const auto& stocks = Progress().propCountDic;
    // Copied before the advertisement, so a chest that draws another prop on its return is
    // noticed.
    const PropState prop = chest->propState;
    const int propBefore = stocks.at(prop)->Value();
    const int goldBefore = Progress().GoldCount.Value();
    Seconds(0.5f);
    ASSERT_TRUE(TapControl(chest->btnDouble.Get()));
    WatchTheAdvertisement("Treasure");
    // The reward comes after the card has closed; the chest closing marks that it was paid.
    ASSERT_TRUE(RunUntil([&] { return !WindowMgr::Instance().IsOpen("TreasureWindow"); }, 1.0f));
    EXPECT_EQ(chest->propState, prop) << "the prop was drawn again";
    // Twice the chest's 300 gold, and below twice its one prop. The level's gold is not in the
    // sum, as the settlement is still open.
    EXPECT_EQ(Progress().GoldCount.Value(), goldBefore + 600);
    EXPECT_EQ(stocks.at(prop)->Value(), propBefore + 2);
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("AccountWindow"));
}

TEST_F(SettlementTest, AutoplayerCollectsTheWindowsByItsRule) {
    Boot(1, VeskGames::AdProviderKind::Local);
    // Puts the chest on the first of the three wins. The two after it bring the count to 2 of 5,
    // so one treasure is expected in all.
    Progress().TreasuerProgress.SetValue(4);
    AutoPlayer player;
    const bool done = RunUntil(
        [&] {
            player.Tick();
            // A stall ends the wait at once instead of using up the 240 s, and is then reported by
            // its own description.
            return player.Stats().settlements == 3 || player.Stall();
        },
        240.0f);
    ASSERT_TRUE(done);
    ASSERT_FALSE(player.Stall()) << player.Stall()->Describe();
    EXPECT_EQ(player.Stats().wins, 3);
    EXPECT_EQ(player.Stats().settlementAds, 1)
        << "the third settlement goes through the advertisement";
    EXPECT_EQ(player.Stats().treasures, 1);
    EXPECT_EQ(Progress().CurrentLevel.Value(), 4);
    EXPECT_EQ(CountEvents("ad_aa_Total_Event:ad_DoubleSettlementReward_Reward_Done"), 1);
    EXPECT_EQ(CountEvents("ad_aa_Total_Event:ad_Treasure_Reward_BtnClick"), 0)
        << "the first chest is collected plainly";
}
