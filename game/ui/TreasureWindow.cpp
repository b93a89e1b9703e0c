// The treasure window.
#include "game/ui/TreasureWindow.h"

#include <string>

#include "game/ads/ADMgr.h"
#include "game/progress/LevelDesignData.h"
#include "game/tables/RefPropConfig.h"
#include "game/util/Util.h"
#include "game/util/Utils.h"

// Draws a random prop at each opening and pays it out with the gold once. Both buttons lead to
// Pay, which alone changes the model and closes the window; they differ only in the multiplier.
// paidTimes is the guard they share, reset in OnPreOpen.
void TreasureWindow::InitCtrl() {
    txtCoin = GetControl<eng::Text>("Root/Image/Text (1)");
    imgProp = GetControl<eng::Image>("Root/Image (2)");
    btnDouble = GetControl<eng::Button>("Root/btnAds");
    btnCollect = GetControl<eng::Button>("Root/Text (1)");
    btnCollect.Do([this](eng::Button& b) { b.onClick.AddListener([this] { OnOkClick(); }); });
    btnDouble.Do([this](eng::Button& b) { b.onClick.AddListener([this] { OnAdClick(); }); });
}

void TreasureWindow::OnPreOpen() {
    levelDesignData = &GetModel<LevelDesignData>();
    // Without this reset, a reused window would refuse to pay at its second opening.
    paidTimes = 0;
    const auto row = Utils::RandomValue(RefPropConfig::cacheMap);
    // When no row is drawn, the prop falls back to Clear and the image is left as it was.
    propState = row ? row->PropState : PropState::Clear;
    goldCount = LevelDesignData::TreasureGetGold;
    txtCoin.Do([this](eng::Text& t) { t.SetText(std::to_string(goldCount)); });
    if (row) Util::SetSprite(imgProp.Get(), row->Icon, "UI");
}

void TreasureWindow::OnOkClick() {
    Pay(1);
}

void TreasureWindow::OnAdClick() {
    if (!hasOpen || paidTimes != 0) return;
    // The reward can arrive after the window is gone, so the callback holds a weak reference and
    // then does nothing.
    eng::WeakRef<TreasureWindow> self(this);
    ADMgr::Instance().ShowRewardAD("Treasure", [self] {
        if (TreasureWindow* window = self.Get()) window->SuccessAD();
    });
}

void TreasureWindow::SuccessAD() {
    Pay(2);
}

void TreasureWindow::Pay(int times) {
    // A second tap during the closing animation, or a reward after a plain collect, would pay
    // the chest again.
    if (!hasOpen || paidTimes != 0 || !levelDesignData) return;
    // Marked before the model changes, so an observer that leads back here cannot pay twice.
    paidTimes = times;
    // With 300 gold, a plain collect adds 300 and the advertisement 600.
    levelDesignData->GoldCount.SetValue(levelDesignData->GoldCount.Value() + goldCount * times);
    const auto stock = levelDesignData->propCountDic.find(propState);
    // A prop with no stock entry is skipped, and the gold is still paid.
    if (stock != levelDesignData->propCountDic.end() && stock->second)
        stock->second->SetValue(stock->second->Value() + times);
    CloseWindow();
}
