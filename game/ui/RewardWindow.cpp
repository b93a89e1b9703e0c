// The drawer reward window.
#include "game/ui/RewardWindow.h"

#include "game/ads/ADMgr.h"
#include "game/core/CoDelegator.h"
#include "game/core/CommandArgs.h"
#include "game/level/BoxInfo.h"
#include "game/level/LevelCommands.h"
#include "game/level/LevelInfoData.h"
#include "game/progress/LevelDesignData.h"

// Pays out the reward of a drawer. OpenThis notes the kind of reward, Open waits a frame, and
// OnPreOpen picks the amount and icon. Collecting or a watched advertisement then goes through
// Give and ClickEnd, and OnClose hands the drawer back to the rules. The later steps all read the
// fields OpenThis set, so a second call is turned away while pending_ or isOpen is true.
void RewardWindow::OpenThis(CurrencyType currency, std::shared_ptr<BoxInfo> box) {
    if (isOpen || pending_) return;
    isCurrency = true;
    currencyType = currency;
    Open(std::move(box));
}

void RewardWindow::OpenThis(PropState prop, std::shared_ptr<BoxInfo> box) {
    if (isOpen || pending_) return;
    isCurrency = false;
    propState = prop;
    Open(std::move(box));
}

void RewardWindow::Open(std::shared_ptr<BoxInfo> box) {
    boxInfo = std::move(box);
    // Covers the frame before OnPreOpen sets isOpen; without it a second drawer could overwrite
    // the reward that is waiting.
    pending_ = true;
    // The window is passed as a parameter and not captured: the lambda object, captures included,
    // is gone after this statement, while parameters live on in the coroutine's frame.
    CoDelegator::Start(
        [](RewardWindow& self) -> eng::Routine {
            co_await eng::NextFrame();
            self.pending_ = false;
            WindowMgr::Instance().OpenWindow<RewardWindow>();
        }(*this),
        "OpenRewardWindow", routines_.Lifetime());
}

void RewardWindow::InitCtrl() {
    txtCoin = GetControl<eng::Text>("Root/Image/Text (1)");
    imgCoin = GetControl<eng::Image>("Root/Image");
    btnDouble = GetControl<eng::Button>("Root/btnAds");
    btnCollect = GetControl<eng::Button>("Root/Text (1)");
    levelDesignData = &GetModel<LevelDesignData>();
}

void RewardWindow::OnPreOpen() {
    std::string_view icon = "coins";
    if (!isCurrency) {
        // goldCount holds the amount for every kind of reward, props and stars included.
        goldCount = LevelDesignData::RewardGetProp;
        icon = PropIconSprite(propState);
    } else if (currencyType == CurrencyType::Gold) {
        goldCount = LevelDesignData::RewardGetGold;
    } else {
        goldCount = LevelDesignData::RewardGetStar;
        icon = "stars";
    }
    imgCoin.Do([icon](eng::Image& i) { Util::SetSprite(&i, icon, "UI"); });
    txtCoin.Do([this](eng::Text& t) { t.SetText(std::to_string(goldCount)); });
    paid_ = false;
    isOpen = true;
}

void RewardWindow::OnOpen() {
    // Over the shop (a reward pressed as another finger opened it) the level is paused already:
    // closing this one must leave it paused for the shop.
    pause_.Take(GetModel<LevelInfoData>().State);
}

void RewardWindow::InitMsg() {
    clicks_.Add(btnCollect, [this] { OnOkClick(); });
    clicks_.Add(btnDouble, [this] { OnAdClick(); });
}

void RewardWindow::ClearMsg() {
    clicks_.RemoveAll();
    BaseWindow::ClearMsg();
}

std::string RewardWindow::Placement() const {
    return isCurrency ? "Reward_GoldOrStar" : "Reward_Prop";
}

void RewardWindow::OnOkClick() {
    Give(goldCount);
    ClickEnd();
}

void RewardWindow::OnAdClick() {
    // The advertisement may finish after the window is gone; the weak reference then gives null
    // and nothing is paid.
    eng::WeakRef<RewardWindow> self(this);
    ADMgr::Instance().ShowRewardAD(Placement(), [self] {
        if (RewardWindow* window = self.Get()) window->SuccessAD();
    });
}

void RewardWindow::SuccessAD() {
    // An answer that comes after the reward was collected must not pay it a second time.
    if (!hasOpen || paid_) return;
    // With kAdMultiplier at 3, a reward of 10 stars pays 30.
    Give(goldCount * kAdMultiplier);
    ClickEnd();
}

void RewardWindow::Give(int amount) {
    // Set before anything is paid, so a later SuccessAD for this opening is turned away.
    paid_ = true;
    if (!isCurrency) {
        // A prop without an entry in the dictionary is not added, and the reward is then dropped.
        if (const auto it = levelDesignData->propCountDic.find(propState);
            it != levelDesignData->propCountDic.end())
            it->second->SetValue(it->second->Value() + amount);
    } else if (currencyType == CurrencyType::Gold) {
        SendCommand<Command_GetGold>(GoldGetInfo{amount});
    } else {
        SendCommand<Command_GetStar>(StarGetInfo{amount});
    }
}

void RewardWindow::ClickEnd() {
    // Cleared before closing, so whatever runs on close, Command_SpecialItem included, finds no
    // drawer marked.
    levelDesignData->specialBoxInfo = nullptr;
    CloseWindow();
}

void RewardWindow::OnClose() {
    BaseWindow::OnClose();
    // Sent before the pause is released. The pointer is reset afterwards, so the window does not
    // keep the drawer alive.
    if (boxInfo) SendCommand<Command_SpecialItem>(std::move(boxInfo));
    boxInfo = nullptr;
    pause_.Release(GetModel<LevelInfoData>().State);
    // Falls last, so an OpenThis made during the command or the release is still ignored.
    isOpen = false;
}
