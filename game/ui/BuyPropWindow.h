// Sells one unit of a prop for 200 gold or a rewarded advertisement ("Prop_" + the prop's name),
// and stays open for more. Opened by the main window's prop button when that prop's stock is
// empty. Template "ui/Win_BuyPropWindow". The level is paused while it is open. Main thread only.
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ObservableValue.h"
#include "game/tables/PropState.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/ClickListeners.h"
#include "game/ui/LevelPauseHold.h"

class LevelDesignData;

class BuyPropWindow : public BaseWindowWrapper<BuyPropWindow> {
public:
    static constexpr int kPrice = 200;

    // Opens the window for `prop`. An open window shows the new prop at once.
    void OpenThis(PropState prop);
    // "Prop_Clear", "Prop_Change", "Prop_Freezing", "Prop_SortAll".
    static std::string Placement(PropState prop);

    // The gold button: with 200 gold or more, 200 go and one prop comes; otherwise nothing.
    void OnClick();
    void OnAdClick();
    void OnCloseClick();
    // The grey cover over the gold button: shown exactly while the gold total is below the price.
    void RefreshGoldGrey();
    void RefreshPropCount();

    WindowCtrl<eng::Button> btnClose, btnGold, btnAD;
    WindowCtrl<eng::RectTransform> transGoldGrey;
    WindowCtrl<eng::Text> txtGold, txtDesc, txtPropCount;
    WindowCtrl<eng::Image> imgIcon;

    int count = kPrice;
    PropState propState = PropState::Clear;
    LevelDesignData* levelDesignData = nullptr;

protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    LevelPauseHold pause_;
    ObservableValue<int>& Stock() const;
    void Fill();
    void RegisterStock();

    ClickListeners clicks_;
    UnregisterHandle stockHandle_;
};
