// The begin window: boosters by advertisement, then start.
#include "game/ui/BeginWindow.h"

#include <algorithm>

#include "game/ads/ADMgr.h"
#include "game/core/CommandArgs.h"
#include "game/level/LevelCommands.h"
#include "game/level/LevelInfoData.h"
#include "game/level/LevelSystem.h"
#include "game/progress/LevelDesignData.h"
#include "game/ui/SkinWindow.h"

// Offers three boosters against advertisements, then starts the level. A booster click goes
// through AskForBooster to ADMgr, whose reward callback reaches GetMagic; that sends the choice as
// a command and redraws the buttons. The window keeps no record of the choices itself: the buttons
// are drawn from LevelSystem's UseMagicTypeList.
std::string BeginWindow::Placement(MagicType magicType) {
    return "WinBegin_" + ToString(magicType);
}

void BeginWindow::InitCtrl() {
    txtLv = GetControl<eng::Text>("Root/BG/titlebg/title");
    btnStart = GetControl<eng::Button>("Root/BG/bg/btnStart");
    btnRemove = GetControl<eng::Button>("Root/BG/bg/bg/prop (2)");
    btnAddTime = GetControl<eng::Button>("Root/BG/bg/bg/prop (1)");
    btnDoubleStar = GetControl<eng::Button>("Root/BG/bg/bg/prop");
    btnSkin = GetControl<eng::Button>("Root/btnSkin");
    levelDesignData = &GetModel<LevelDesignData>();
}

void BeginWindow::OnOpen() {
    txtLv.Do([this](eng::Text& t) {
        Util::SetTextFormat(&t, "Level {0}", {std::to_string(levelDesignData->CurrentLevel.Value())});
    });
    // The same window object serves every level, so its buttons keep the look of the last opening
    // until they are redrawn from the list.
    RefreshButton();
    GetModel<LevelInfoData>().State.SetValue(LevelState::Pause);
}

void BeginWindow::OnClose() {
    BaseWindow::OnClose();
    // Play is set whatever the state was before the window opened. It waits for the end of the
    // closing animation, so with an animated close it comes after OnBtnStartClick has sent its
    // command.
    GetModel<LevelInfoData>().State.SetValue(LevelState::Play);
}

void BeginWindow::InitMsg() {
    clicks_.Add(btnStart, [this] { OnBtnStartClick(); });
    clicks_.Add(btnRemove, [this] { OnBtnRemoveClick(); });
    clicks_.Add(btnAddTime, [this] { OnBtnAddTimeClick(); });
    clicks_.Add(btnDoubleStar, [this] { OnBtnDoubleStarClick(); });
    clicks_.Add(btnSkin, [this] { BtnSkinClick(); });
}

void BeginWindow::ClearMsg() {
    // This runs as closing begins, so a second press on start during the closing animation does
    // nothing.
    clicks_.RemoveAll();
    BaseWindow::ClearMsg();
}

void BeginWindow::RefreshButton() {
    const std::vector<MagicType>& chosen = GetSystem<LevelSystem>().UseMagicTypeList;
    auto taken = [&](MagicType type) {
        return std::find(chosen.begin(), chosen.end(), type) != chosen.end();
    };
    ShowButtonInfo(btnRemove, taken(MagicType::RemoveGroupItem));
    ShowButtonInfo(btnAddTime, taken(MagicType::AddTime));
    ShowButtonInfo(btnDoubleStar, taken(MagicType::DouleStar));
}

void BeginWindow::ShowButtonInfo(const WindowCtrl<eng::Button>& btn, bool isChoose) {
    btn.Do([isChoose](eng::Button& b) {
        // Disabling the button keeps the player from watching another advertisement for a booster
        // already taken. The "AD" and "num" children are optional; a missing one is skipped.
        b.SetInteractable(!isChoose);
        if (eng::GameObject* ad = b.gameObject().Find("AD")) ad->SetActive(!isChoose);
        if (eng::GameObject* num = b.gameObject().Find("num")) num->SetActive(isChoose);
    });
}

void BeginWindow::OnBtnRemoveClick() { AskForBooster(MagicType::RemoveGroupItem); }
void BeginWindow::OnBtnAddTimeClick() { AskForBooster(MagicType::AddTime); }
void BeginWindow::OnBtnDoubleStarClick() { AskForBooster(MagicType::DouleStar); }

void BeginWindow::AskForBooster(MagicType magicType) {
    // The callback may outlive the window, so it holds a weak reference and does nothing once the
    // window is gone.
    eng::WeakRef<BeginWindow> self(this);
    ADMgr::Instance().ShowRewardAD(Placement(magicType), [self, magicType] {
        if (BeginWindow* window = self.Get()) window->GetMagic(magicType);
    });
}

void BeginWindow::GetMagic(MagicType magicType) {
    // The answer may come after the player started the level: a booster taken then would be
    // applied to nothing, or to the next level.
    if (!hasOpen) return;
    const std::vector<MagicType>& chosen = GetSystem<LevelSystem>().UseMagicTypeList;
    // The button stays enabled until the reward arrives, so two requests for one booster can both
    // be answered. The second finds the type in the list and sends no command.
    if (std::find(chosen.begin(), chosen.end(), magicType) == chosen.end())
        SendCommand<Command_MagicItem>(ChooseMagicInfo{magicType});
    RefreshButton();
}

void BeginWindow::OnBtnStartClick() {
    // Closing first clears hasOpen, so a reward that arrives from here on is refused by GetMagic.
    WindowMgr::Instance().CloseWindow<BeginWindow>();
    SendCommand<Command_ShowLevel>();
}

void BeginWindow::BtnSkinClick() {
    // The begin window is not closed here; the skin window opens on top of it.
    WindowMgr::Instance().OpenWindow<SkinWindow>();
}
