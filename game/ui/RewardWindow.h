// The reward of a drawer the player pressed: 50 gold, 10 stars or one prop, tripled after a
// rewarded advertisement. Template "ui/Win_RewardWindow". Opened a frame after OpenThis; the
// level is paused while it is open, and when it has closed the rules re-check the drawer
// (Command_SpecialItem) so the layers behind it come forward. Main thread only.
#pragma once

#include <memory>

#include "engine/core/RoutineRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progress/CurrencyType.h"
#include "game/tables/PropState.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/ClickListeners.h"
#include "game/ui/LevelPauseHold.h"

class BoxInfo;
class LevelDesignData;

class RewardWindow : public BaseWindowWrapper<RewardWindow> {
public:
    static constexpr int kAdMultiplier = 3;

    // A coin or star reward of `boxInfo`; the window opens on the next frame. Ignored while a
    // reward is already being shown or about to be.
    void OpenThis(CurrencyType currencyType, std::shared_ptr<BoxInfo> boxInfo);
    // A prop reward of `boxInfo`.
    void OpenThis(PropState propState, std::shared_ptr<BoxInfo> boxInfo);

    // Collect: the amount once.
    void OnOkClick();
    // The advertisement: "Reward_GoldOrStar" or "Reward_Prop"; SuccessAD when it was watched.
    void OnAdClick();
    void SuccessAD();

    // The placement the advertisement button asks for.
    std::string Placement() const;

    WindowCtrl<eng::Text> txtCoin;
    WindowCtrl<eng::Image> imgCoin;
    WindowCtrl<eng::Button> btnDouble, btnCollect;

    int goldCount = 0;
    bool isCurrency = true;
    PropState propState = PropState::Clear;
    CurrencyType currencyType = CurrencyType::Gold;
    LevelDesignData* levelDesignData = nullptr;
    std::shared_ptr<BoxInfo> boxInfo;
    bool isOpen = false;

protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    void Open(std::shared_ptr<BoxInfo> box);
    // Adds `amount` to the reward's total.
    void Give(int amount);
    // Clears the reward drawer mark and closes.
    void ClickEnd();

    ClickListeners clicks_;
    LevelPauseHold pause_;
    bool pending_ = false;  // OpenThis ran and the window opens on the next frame
    bool paid_ = false;     // this opening's reward was given
    eng::RoutineOwner routines_;
};
