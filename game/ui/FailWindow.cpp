// The fail window's sort-all rescue and restart.
#include "game/ui/FailWindow.h"

#include "game/ads/ADMgr.h"
#include "game/level/LevelCommands.h"
#include "game/level/LevelInfoData.h"
#include "game/progress/LevelDesignData.h"
#include "game/tables/PropState.h"
#include "game/tables/RefEnum.h"
#include "game/ui/WindowMgr.h"

// Binds the rescue controls through a RescueOffer and turns three buttons into a restart, a gold
// purchase or a rewarded advertisement. OnOpen pauses the level and OnClose resumes it, unless a
// restart was chosen. Both ways of paying end in SuccessAD, which closes the window and sends the
// sort-all command. InitCtrl has to run before OnPreOpen and InitMsg, since both use offer_ and
// levelDesignData.
void FailWindow::InitCtrl() {
    offer_ = RescueOffer::Bind(*this);
    btnClose = offer_.restart;
    btnBuy = offer_.buy;
    btnAD = offer_.ad;
    transGoldGrey = offer_.grey;
    txtBuy = offer_.price;
    levelDesignData = &GetModel<LevelDesignData>();
}

void FailWindow::OnPreOpen() {
    // Cleared at each opening, so that a restart chosen earlier does not keep OnClose from
    // resuming the level this time.
    restarting_ = false;
    count = LevelDesignData::ReviveNeedGold;
    offer_.Show(count, levelDesignData->GoldCount);
}

void FailWindow::OnOpen() {
    GetModel<LevelInfoData>().State.SetValue(LevelState::Pause);
}

void FailWindow::InitMsg() {
    offer_.Listen(clicks_, msgHandles, levelDesignData->GoldCount, [this] { OnCloseClick(); },
                  [this] { OnBuyClick(); }, [this] { OnADClick(); }, [this] { RefreshGrey(); });
}

void FailWindow::ClearMsg() {
    clicks_.RemoveAll();
    BaseWindow::ClearMsg();
}

void FailWindow::OnClose() {
    BaseWindow::OnClose();
    // Only the pause this window made: after a restart the reloaded level belongs to its begin
    // window, which holds it paused while the player chooses boosters.
    ObservableValue<LevelState>& state = GetModel<LevelInfoData>().State;
    if (!restarting_ && state.Value() == LevelState::Pause) state.SetValue(LevelState::Play);
}

void FailWindow::RefreshGrey() {
    offer_.RefreshGrey(count, levelDesignData->GoldCount.Value());
}

void FailWindow::OnCloseClick() {
    // Set before the window closes, because OnClose reads it to decide whether the level is
    // resumed.
    restarting_ = true;
    ADMgr::Instance().GameFailed(RescueOffer::LevelNumber(), 0);
    WindowMgr::Instance().CloseWindow<FailWindow>();
    SendCommand<Command_ReStartGame>();
}

void FailWindow::OnBuyClick() {
    ObservableValue<int>& gold = levelDesignData->GoldCount;
    // A total equal to the price is enough: at a price of 200, 200 gold buys, while 199 returns
    // before the event is logged.
    if (gold.Value() < count) return;
    ADMgr::Instance().Event("Prop_" + RefEnum<PropState>::Name(PropState::SortAll),
                            {"Level_" + RescueOffer::LevelNumber()});
    gold.SetValue(gold.Value() - count);
    SuccessAD();
}

void FailWindow::OnADClick() {
    ADMgr::Instance().ShowRewardAD("GameOver_SortAll", [this] { SuccessAD(); });
}

void FailWindow::SuccessAD() {
    if (!hasOpen) return;
    WindowMgr::Instance().CloseWindow<FailWindow>();
    SendCommand<Command_SortAllItem>();
}
