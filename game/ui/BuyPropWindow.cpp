// The buy-prop window.
#include "game/ui/BuyPropWindow.h"

#include "game/ads/ADMgr.h"
#include "game/level/LevelInfoData.h"
#include "game/progress/LevelDesignData.h"
#include "game/tables/RefEnum.h"
#include "game/tables/RefPropConfig.h"

// Sells props one at a time, for gold or for a watched advertisement. propState selects the stock
// that Stock() finds, Fill() draws and RegisterStock() listens to, so a change of propState needs
// both of the latter: an opening runs them through OnPreOpen and InitMsg, an open window through
// OpenThis. Purchases only write the observable values in LevelDesignData, and the registered
// callbacks redraw the prop count and the grey cover.
std::string BuyPropWindow::Placement(PropState prop) {
    return "Prop_" + RefEnum<PropState>::Name(prop);
}

void BuyPropWindow::OpenThis(PropState prop) {
    // Set before OpenWindow, because OnPreOpen and InitMsg read it during the opening.
    propState = prop;
    if (hasOpen) {
        // Another prop button pressed while the window is up: it sells that prop now.
        Fill();
        // The listener still follows the previous prop. After a switch from Clear to Change,
        // buying Change would otherwise leave the shown number as it was.
        RegisterStock();
        return;
    }
    WindowMgr::Instance().OpenWindow<BuyPropWindow>();
}

void BuyPropWindow::InitCtrl() {
    btnClose = GetControl<eng::Button>("Root/BG/btnClose");
    btnGold = GetControl<eng::Button>("Root/BG/btnBuy");
    transGoldGrey = GetControl<eng::RectTransform>("Root/BG/btnBuy/unactive");
    btnAD = GetControl<eng::Button>("Root/BG/btnAds");
    txtGold = GetControl<eng::Text>("Root/BG/btnBuy/Text");
    imgIcon = GetControl<eng::Image>("Root/BG/light/bg/icon");
    txtDesc = GetControl<eng::Text>("Root/BG/Text");
    txtPropCount = GetControl<eng::Text>("Root/BG/light/bg/numbg/num");
    levelDesignData = &GetModel<LevelDesignData>();
}

// Returns the live model value, so writing to it changes the player's stock. A prop with no entry
// in propCountDic falls back to ClearCount; OnAdClick does its own lookup without that fallback
// and then adds nothing.
ObservableValue<int>& BuyPropWindow::Stock() const {
    const auto it = levelDesignData->propCountDic.find(propState);
    return it != levelDesignData->propCountDic.end() ? *it->second : levelDesignData->ClearCount;
}

void BuyPropWindow::OnPreOpen() {
    Fill();
}

void BuyPropWindow::Fill() {
    // `count` is the price in gold, not a number of props.
    count = kPrice;
    txtGold.Do([this](eng::Text& t) { t.SetText(std::to_string(count)); });
    const auto row = RefPropConfig::GetRef(propState);
    // Without a config row the icon comes from PropIconSprite and the description is empty. The
    // view only borrows the row's text, so it must not be kept beyond this call.
    const std::string_view icon = row ? std::string_view(row->Icon) : PropIconSprite(propState);
    imgIcon.Do([icon](eng::Image& i) { Util::SetSprite(&i, icon, "UI"); });
    txtDesc.Do([&row](eng::Text& t) { Util::SetText(&t, row ? row->Desc : std::string()); });
    // Drawn directly, because on an opening Fill runs before InitMsg has registered the listeners.
    RefreshGoldGrey();
    RefreshPropCount();
}

void BuyPropWindow::OnOpen() {
    // Over a window or tip that paused the level already (the begin window, the dead-end tip),
    // closing must leave it paused for them.
    pause_.Take(GetModel<LevelInfoData>().State);
}

void BuyPropWindow::OnClose() {
    BaseWindow::OnClose();
    // The level resumes only after the closing animation, once the base has hidden the window.
    pause_.Release(GetModel<LevelInfoData>().State);
}

void BuyPropWindow::InitMsg() {
    clicks_.Add(btnClose, [this] { OnCloseClick(); });
    clicks_.Add(btnGold, [this] { OnClick(); });
    clicks_.Add(btnAD, [this] { OnAdClick(); });
    msgHandles.Add(levelDesignData->GoldCount.Register([this](int) { RefreshGoldGrey(); }));
    RegisterStock();
}

void BuyPropWindow::RegisterStock() {
    // The stock listener has a handle of its own, outside msgHandles, so that it can be replaced
    // while the window is open and the gold listener stays. ClearMsg must therefore release it
    // separately.
    stockHandle_.Unregister();
    stockHandle_ = Stock().Register([this](int) { RefreshPropCount(); });
}

void BuyPropWindow::ClearMsg() {
    clicks_.RemoveAll();
    stockHandle_.Unregister();
    BaseWindow::ClearMsg();
}

void BuyPropWindow::RefreshGoldGrey() {
    // At 199 gold the cover shows; at exactly 200 it is hidden and the purchase goes through.
    const bool shortOfGold = levelDesignData->GoldCount.Value() < count;
    transGoldGrey.Do([shortOfGold](eng::RectTransform& r) { r.gameObject().SetActive(shortOfGold); });
}

void BuyPropWindow::RefreshPropCount() {
    const int stock = Stock().Value();
    txtPropCount.Do([stock](eng::Text& t) { t.SetText(std::to_string(stock)); });
}

void BuyPropWindow::OnClick() {
    ObservableValue<int>& gold = levelDesignData->GoldCount;
    // The cover is only a display; this check is what refuses the sale. With 450 gold two
    // purchases succeed, leaving 250 and then 50, and the third does nothing.
    if (gold.Value() < count) return;
    gold.SetValue(gold.Value() - count);
    ObservableValue<int>& stock = Stock();
    stock.SetValue(stock.Value() + 1);
}

void BuyPropWindow::OnAdClick() {
    eng::WeakRef<BuyPropWindow> self(this);
    const PropState prop = propState;
    ADMgr::Instance().ShowRewardAD(Placement(prop), [self, prop] {
        BuyPropWindow* window = self.Get();
        // Only a destroyed window loses the reward. One that has merely been closed still adds the
        // prop, since hasOpen is not checked here.
        if (!window) return;
        // The prop the advertisement was watched for, even if the window shows another by now.
        if (const auto it = window->levelDesignData->propCountDic.find(prop);
            it != window->levelDesignData->propCountDic.end())
            it->second->SetValue(it->second->Value() + 1);
    });
}

void BuyPropWindow::OnCloseClick() {
    CloseWindow();
}
