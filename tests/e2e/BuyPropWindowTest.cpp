// The buy-prop window over a level, end to end through the touch road: an empty prop button opens
// it for that prop; each gold press buys one for 200 until the gold runs out (then the grey cover
// shows and a press pays nothing); it stays open, pauses the level and gives it back on closing.
#include <gtest/gtest.h>

#include "GameSession.h"
#include "game/tables/RefPropConfig.h"
#include "game/ui/BuyPropWindow.h"
#include "game/ui/MainWindow.h"

namespace {

// A null component counts as not shown, so an EXPECT_FALSE on this passes for a missing control
// too; the EXPECT_TRUE checks on the same grey cover are what prove it exists. Only the object's
// own active flag is read, not its parents'.
bool Shown(const eng::Component* c) {
    return c && c->gameObject().IsActiveSelf();
}

}  // namespace

// Starts each test in a playable level 3 and reads every prop from two sides: Stock gives the
// model's count, CountText the label on the main window, so a stale label can be told from a wrong
// count.
class BuyPropWindowTest : public GameSession {
protected:
    void SetUp() override {
        // The local provider is needed by the advertisement test, which watches a card to its end.
        Boot(3, VeskGames::AdProviderKind::Local);
        ASSERT_TRUE(RunUntil([&] { return Playable(); }, 12.0f));
        hud_ = MainWindow::Instance();
        shop_ = BuyPropWindow::Instance();
        // A fatal failure here keeps the test body from running, so the tests use both pointers
        // unchecked.
        ASSERT_TRUE(hud_ && shop_);
    }
    eng::Button* ButtonOf(PropState prop) {
        switch (prop) {
            case PropState::Clear: return hud_->btnClear.Get();
            case PropState::Change: return hud_->btnChange.Get();
            case PropState::Freezing: return hud_->btnIce.Get();
            case PropState::SortAll: return hud_->btnRefresh.Get();
        }
        return nullptr;
    }
    std::string CountText(PropState prop) {
        // Indexed by the numeric value of PropState, so the order must follow the enum: Clear,
        // Change, Freezing, SortAll. A reordered or added enumerator would read the wrong label or
        // run past the array.
        const WindowCtrl<eng::Text>* texts[] = {&hud_->txtClear, &hud_->txtChange, &hud_->txtIce,
                                                &hud_->txtRefresh};
        const eng::Text* t = texts[static_cast<int>(prop)]->Get();
        return t ? t->GetText() : "";
    }
    int Stock(PropState prop) { return Progress().propCountDic.at(prop)->Value(); }
    MainWindow* hud_ = nullptr;
    BuyPropWindow* shop_ = nullptr;
};

TEST_F(BuyPropWindowTest, EachPropIsSoldForGoldUntilTheGoldRunsOut) {
    for (PropState prop : {PropState::Clear, PropState::Change, PropState::Freezing,
                           PropState::SortAll}) {
        SCOPED_TRACE(RefEnum<PropState>::Name(prop));
        // An empty stock is what makes the prop's button open the shop.
        Progress().propCountDic.at(prop)->SetValue(0);
        // With the price at 200 this is 450: two purchases leave 250, then 50, which is too little
        // for a third but not zero.
        Progress().GoldCount.SetValue(2 * BuyPropWindow::kPrice + 50);
        ASSERT_TRUE(Click(ButtonOf(prop)));
        ASSERT_TRUE(RunUntil([&] { return Level().State.Value() == LevelState::Pause; }, 1.0f));
        ASSERT_TRUE(WindowMgr::Instance().IsOpen("BuyPropWindow"));
        EXPECT_EQ(shop_->propState, prop);
        const auto row = RefPropConfig::GetRef(prop);
        ASSERT_TRUE(row);
        EXPECT_EQ(shop_->imgIcon.Get()->GetSprite()->name, row->Icon);
        EXPECT_EQ(shop_->txtDesc.Get()->GetText(), row->Desc);
        EXPECT_EQ(shop_->txtGold.Get()->GetText(), "200");
        EXPECT_EQ(shop_->txtPropCount.Get()->GetText(), "0");

        for (int bought = 1; bought <= 2; ++bought) {
            EXPECT_FALSE(Shown(shop_->transGoldGrey.Get()));
            ASSERT_TRUE(Click(shop_->btnGold.Get()));
            EXPECT_EQ(Stock(prop), bought);
            EXPECT_EQ(shop_->txtPropCount.Get()->GetText(), std::to_string(bought));
        }
        EXPECT_EQ(Progress().GoldCount.Value(), 50);
        EXPECT_TRUE(Shown(shop_->transGoldGrey.Get()));
        // The press under the cover must still land, so that the unchanged gold and stock show a
        // refused purchase.
        ASSERT_TRUE(Click(shop_->btnGold.Get()));
        EXPECT_EQ(Progress().GoldCount.Value(), 50) << "paid without the gold for it";
        EXPECT_EQ(Stock(prop), 2);
        EXPECT_TRUE(WindowMgr::Instance().IsOpen("BuyPropWindow")) << "the shop closed itself";
        // Exactly one price is enough. No frame runs before the check, so the cover has to follow
        // the gold change itself.
        Progress().GoldCount.SetValue(BuyPropWindow::kPrice);
        EXPECT_FALSE(Shown(shop_->transGoldGrey.Get())) << "the cover ignores a change of gold";

        ASSERT_TRUE(Click(shop_->btnClose.Get()));
        // Each pass must end with the level playing again, since the next one waits for the pause
        // as its sign that the shop opened.
        ASSERT_TRUE(RunUntil([&] { return Level().State.Value() == LevelState::Play; }, 1.0f));
        EXPECT_FALSE(WindowMgr::Instance().IsOpen("BuyPropWindow"));
        EXPECT_EQ(CountText(prop), "2") << "the prop button shows an old stock";
    }
}

// Over the dead-end tip, the shop sells the shuffle and leaves the level paused under the tip,
// whose raised sort-all button then uses it.
TEST_F(BuyPropWindowTest, ShuffleBoughtAtADeadEndIsUsedFromTheTip) {
    Progress().SortAllCount.SetValue(0);
    // Gold for exactly one shuffle.
    Progress().GoldCount.SetValue(BuyPropWindow::kPrice);
    hud_->ShowRefreshTip(true);
    ASSERT_TRUE(Click(hud_->btnRefresh.Get()));
    ASSERT_TRUE(RunUntil([&] { return WindowMgr::Instance().IsOpen("BuyPropWindow"); }, 1.0f));
    Seconds(0.5f);
    ASSERT_TRUE(Click(shop_->btnGold.Get()));
    EXPECT_EQ(Progress().SortAllCount.Value(), 1);
    ASSERT_TRUE(Click(shop_->btnClose.Get()));
    // The level should stay paused here, so there is no state change to wait for; the fixed time
    // lets a wrong resume show itself.
    Seconds(0.5f);
    EXPECT_TRUE(hud_->IsTipShown());
    EXPECT_EQ(Level().State.Value(), LevelState::Pause) << "the level ran under the dead-end tip";
    // The same button that opened the shop at stock 0 now spends the one shuffle bought.
    ASSERT_TRUE(Click(hud_->btnRefresh.Get()));
    EXPECT_EQ(Progress().SortAllCount.Value(), 0);
    EXPECT_FALSE(hud_->IsTipShown());
}

TEST_F(BuyPropWindowTest, AdvertisementGivesOnePropAndTheShopStaysOpen) {
    Progress().ChangeCount.SetValue(0);
    // Without gold the cover is up from the start, and only advertisements can raise the stock.
    Progress().GoldCount.SetValue(0);
    ASSERT_TRUE(Click(hud_->btnChange.Get()));
    ASSERT_TRUE(RunUntil([&] { return Level().State.Value() == LevelState::Pause; }, 1.0f));
    EXPECT_TRUE(Shown(shop_->transGoldGrey.Get()));
    EXPECT_EQ(BuyPropWindow::Placement(PropState::Change), "Prop_Change");
    // The second round shows that the shop can be used again after a card, and the exact count
    // catches a reward paid twice.
    for (int watched = 1; watched <= 2; ++watched) {
        ASSERT_TRUE(Click(shop_->btnAD.Get()));
        ASSERT_TRUE(WatchAdvertisement());
        EXPECT_EQ(Progress().ChangeCount.Value(), watched);
        EXPECT_EQ(shop_->txtPropCount.Get()->GetText(), std::to_string(watched));
        EXPECT_TRUE(WindowMgr::Instance().IsOpen("BuyPropWindow"));
        // The card has closed but the shop is still open, so the level must not resume yet.
        EXPECT_EQ(Level().State.Value(), LevelState::Pause);
    }
    EXPECT_EQ(Progress().GoldCount.Value(), 0);
}
