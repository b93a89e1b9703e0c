// The shared controls of the time-out and fail windows.
#include "game/ui/RescueOffer.h"

#include "game/core/App.h"
#include "game/level/LevelInfoData.h"
#include "game/tables/RefLevelConfig.h"

// Gives two windows one set of rescue controls. Bind comes first, since the other members work on
// the controls it finds. Show fills in the price and the cover once, and after that the gold
// listener set by Listen tells the window when the total changes.
RescueOffer RescueOffer::Bind(const BaseWindow& window) {
    return {.restart = window.GetControl<eng::Button>("Root/BG/btnRestart"),
            .buy = window.GetControl<eng::Button>("Root/BG/btnBuy"),
            .ad = window.GetControl<eng::Button>("Root/BG/btnAds"),
            .grey = window.GetControl<eng::RectTransform>("Root/BG/btnBuy/unactive"),
            .price = window.GetControl<eng::Text>("Root/BG/btnBuy/Text")};
}

std::string RescueOffer::LevelNumber() {
    const LevelInfoData& level = App::Instance().GetModel<LevelInfoData>();
    // Without a level row the text is "0", so the analytics still get a number.
    return std::to_string(level.Config ? level.Config->Level : 0);
}

void RescueOffer::Show(int count, const ObservableValue<int>& gold) const {
    price.Do([count](eng::Text& t) { t.SetText(std::to_string(count)); });
    RefreshGrey(count, gold.Value());
}

void RescueOffer::RefreshGrey(int count, int gold) const {
    // Having exactly the price is enough: at a price of 100, a total of 99 is covered and 100 is
    // not.
    const bool cannotPay = gold < count;
    // Only the cover changes here; the button's own state is left alone.
    grey.Do([cannotPay](eng::RectTransform& r) { r.gameObject().SetActive(cannotPay); });
}

void RescueOffer::Listen(ClickListeners& clicks, UnregisterList& handles, ObservableValue<int>& gold,
                         std::function<void()> onRestart, std::function<void()> onBuy,
                         std::function<void()> onAD, std::function<void()> onGold) const {
    clicks.Add(restart, std::move(onRestart));
    clicks.Add(buy, std::move(onBuy));
    clicks.Add(ad, std::move(onAD));
    // The new total is dropped, so a handler that needs it has to read it itself.
    handles.Add(gold.Register([onGold = std::move(onGold)](int) { onGold(); }));
}
