// The window before every level from level 2 on: the level's title, the three boosters a player
// takes by watching a rewarded advertisement (the rules apply them when the level starts), the
// skin button and start. Template "ui/Win_BeginWindow". The level is paused while it is open.
// Main thread only.
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/MagicType.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/ClickListeners.h"

class LevelDesignData;

class BeginWindow : public BaseWindowWrapper<BeginWindow> {
public:
    // The advertisement placement of a booster: "WinBegin_" + its name.
    static std::string Placement(MagicType magicType);

    void OnBtnStartClick();
    void OnBtnRemoveClick();
    void OnBtnAddTimeClick();
    void OnBtnDoubleStarClick();
    void BtnSkinClick();

    // Every booster button: taken or offered, as the rules' chosen list says.
    void RefreshButton();
    // A taken booster's button is disabled and shows its "num" marker; an offered one its "AD".
    void ShowButtonInfo(const WindowCtrl<eng::Button>& btn, bool isChoose);
    // The advertisement was watched: the booster goes into the rules' chosen list.
    void GetMagic(MagicType magicType);

    WindowCtrl<eng::Text> txtLv;
    WindowCtrl<eng::Button> btnStart, btnRemove, btnAddTime, btnDoubleStar, btnSkin;
    LevelDesignData* levelDesignData = nullptr;

protected:
    void InitCtrl() override;
    void OnOpen() override;
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    void AskForBooster(MagicType magicType);

    ClickListeners clicks_;
};
