// Asks the player to rate the game; "Yes" asks the platform's rating prompt (ToolMgr::ShowRate).
// Opened by the level controller when level 2 is won. Opening stores 1 under "ISSHOW". Template
// "ui/Win_RateWindow". Main thread only.
#pragma once

#include <string_view>

#include "engine/ui/Button.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/ClickListeners.h"

class RateWindow : public BaseWindowWrapper<RateWindow> {
public:
    static constexpr std::string_view ISSHOW = "ISSHOW";

    void OpenThis();
    void OnYesClick();
    void OnNoClick();
    void CloseThis();
    // Whether the window was ever shown (stored under ISSHOW).
    bool IsShow() const { return m_IsShow; }

    WindowCtrl<eng::Button> btnYes, btnNo;

protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    bool m_IsShow = false;
    ClickListeners clicks_;
};
