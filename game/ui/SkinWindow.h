// The themes: a preview of the chosen one and a list with one entry per theme row, each unlocked
// by gold or by a count of rewarded advertisements and chosen by a press. Choosing only changes
// LevelDesignData::ThemeID; the level scene follows that value. Opened from the begin and main
// windows' skin buttons; the level is paused while it is open. Template "ui/Win_SkinWindow".
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/ClickListeners.h"
#include "game/ui/LevelPauseHold.h"
#include "game/ui/SkinItem.h"

class LevelDesignData;

class SkinWindow : public BaseWindowWrapper<SkinWindow> {
public:
    // Preview of the chosen theme, then every entry.
    void RefreshView();
    void CloseThis();

    WindowCtrl<eng::Button> btnClose;
    WindowCtrl<eng::Image> imgBg;
    LevelDesignData* levelDesignData = nullptr;
    // One per child of the list content, in child order: child i shows theme i.
    std::vector<std::unique_ptr<SkinItem>> skinItems;

protected:
    void InitCtrl() override;
    void OnOpen() override;
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    LevelPauseHold pause_;
    ClickListeners clicks_;
};
