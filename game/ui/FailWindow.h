// The rescue when the player gives up at a dead end (every front slot full): a sort-all for 200
// gold (grey cover while the player cannot pay, refreshed on every change of the gold total) or
// for the rewarded advertisement "GameOver_SortAll", or a restart of the level. Opened from the
// main window's dead-end tip; the level is paused while it is open. Template "ui/Win_FailWindow".
// Main thread only.
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/ClickListeners.h"
#include "game/ui/RescueOffer.h"

class LevelDesignData;

class FailWindow : public BaseWindowWrapper<FailWindow> {
public:
    WindowCtrl<eng::Button> btnClose, btnBuy, btnAD;
    WindowCtrl<eng::RectTransform> transGoldGrey;
    WindowCtrl<eng::Text> txtBuy;
    LevelDesignData* levelDesignData = nullptr;
    int count = 0;  // the price, set at every opening

    // Restart: GameFailed, the level again from its begin window.
    void OnCloseClick();
    // The gold button: the "Prop_SortAll" event, pays and sorts when the player has the price;
    // otherwise nothing.
    void OnBuyClick();
    // The advertisement button: "GameOver_SortAll", sorting on its reward.
    void OnADClick();
    // The rescue: the window closed and every item sorted. Does nothing once the window has
    // closed (a reward arriving late).
    void SuccessAD();
    // Grey cover shown exactly when the gold total is below the price.
    void RefreshGrey();

protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnClose() override;

private:
    RescueOffer offer_;
    bool restarting_ = false;  // the player restarted: the level is not this window's to resume
    ClickListeners clicks_;
};
