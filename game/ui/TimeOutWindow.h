// The second chance when the level clock ran out: 60 s more for 200 gold (a grey cover over the
// gold button while the player cannot pay, refreshed on every change of the gold total) or for
// the rewarded advertisement "AddTime", or a restart of the level. Opened by the level-scene
// loader when the level state becomes Fail; the only way out is one of its three buttons.
// Template "ui/Win_TimeOutWindow". Main thread only.
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/ClickListeners.h"
#include "game/ui/RescueOffer.h"

class LevelDesignData;

class TimeOutWindow : public BaseWindowWrapper<TimeOutWindow> {
public:
    WindowCtrl<eng::Button> btnClose, btnGold, btnAD;
    WindowCtrl<eng::RectTransform> transGoldGrey;
    WindowCtrl<eng::Text> txtGold;
    LevelDesignData* levelDesignData = nullptr;
    int count = 0;  // the price, set at every opening

    // Restart: GameFailed, the level again from its begin window.
    void CloseThis();
    // The gold button: pays and revives when the player has the price; otherwise nothing.
    void OnClick();
    // The advertisement button: "AddTime", reviving on its reward.
    void OnADClick();
    // The revive: the "AddTime" event, 60 s on the clock, the window closed and the main window's
    // add-time effect. Does nothing once the window has closed (a reward arriving late).
    void SuccessAD();
    // Grey cover shown exactly when the gold total is below the price.
    void RefreshGrey();

protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    RescueOffer offer_;
    ClickListeners clicks_;
};
