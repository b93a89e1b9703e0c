// The time-out window's revive and restart.
#include "game/ui/TimeOutWindow.h"

#include "game/ads/ADMgr.h"
#include "game/level/LevelCommands.h"
#include "game/progress/LevelDesignData.h"
#include "game/ui/MainWindow.h"
#include "game/ui/WindowMgr.h"

// Offers a revive or a restart, with the controls and their wiring delegated to RescueOffer. Gold
// and the advertisement both end in SuccessAD, so the revive has a single path, while CloseThis is
// the restart. OnPreOpen sets the price that the cover and the purchase test both use.
void TimeOutWindow::InitCtrl() {
    offer_ = RescueOffer::Bind(*this);
    btnClose = offer_.restart;
    btnGold = offer_.buy;
    btnAD = offer_.ad;
    transGoldGrey = offer_.grey;
    txtGold = offer_.price;
    levelDesignData = &GetModel<LevelDesignData>();
}

void TimeOutWindow::OnPreOpen() {
    count = LevelDesignData::ReviveNeedGold;
    offer_.Show(count, levelDesignData->GoldCount);
}

void TimeOutWindow::InitMsg() {
    // The callbacks go in as restart, gold, advertisement and gold change; swapping two of them
    // would still compile but cross the buttons.
    offer_.Listen(clicks_, msgHandles, levelDesignData->GoldCount, [this] { CloseThis(); },
                  [this] { OnClick(); }, [this] { OnADClick(); }, [this] { RefreshGrey(); });
}

void TimeOutWindow::ClearMsg() {
    clicks_.RemoveAll();
    BaseWindow::ClearMsg();
}

void TimeOutWindow::RefreshGrey() {
    offer_.RefreshGrey(count, levelDesignData->GoldCount.Value());
}

void TimeOutWindow::CloseThis() {
    ADMgr::Instance().GameFailed(RescueOffer::LevelNumber(), 0);
    SendCommand<Command_ReStartGame>();
    WindowMgr::Instance().CloseWindow<TimeOutWindow>();
}

void TimeOutWindow::OnClick() {
    ObservableValue<int>& gold = levelDesignData->GoldCount;
    // With a price of 200, a total of 200 passes and leaves 0, while 199 returns with nothing
    // changed.
    if (gold.Value() < count) return;
    gold.SetValue(gold.Value() - count);
    SuccessAD();
}

void TimeOutWindow::OnADClick() {
    ADMgr::Instance().ShowRewardAD("AddTime", [this] { SuccessAD(); });
}

void TimeOutWindow::SuccessAD() {
    if (!hasOpen) return;
    ADMgr::Instance().Event("AddTime", {"Level_" + RescueOffer::LevelNumber()});
    SendCommand<Command_ReviveGame>();
    WindowMgr::Instance().CloseWindow<TimeOutWindow>();
    // The main window may not exist, in which case the revive goes ahead without the effect.
    if (MainWindow* main = MainWindow::Instance()) main->ShowAddTimeEffect();
}
