// The treasure chest, opened by the rules when the treasure progress reaches 5 (over the
// settlement window): 300 gold and one random prop, doubled after a rewarded advertisement.
// Template "ui/Win_TreasureWindow". Changes LevelDesignData directly; leaves the level state
// alone. Main thread only.
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/tables/PropState.h"
#include "game/ui/BaseWindowWrapper.h"

class LevelDesignData;

class TreasureWindow : public BaseWindowWrapper<TreasureWindow> {
public:
    // Collect: the gold and one of the prop.
    void OnOkClick();
    // The "Treasure" advertisement; its reward pays twice over.
    void OnAdClick();
    void SuccessAD();

    WindowCtrl<eng::Text> txtCoin;
    WindowCtrl<eng::Image> imgProp;
    WindowCtrl<eng::Button> btnDouble, btnCollect;
    int goldCount = 0;
    PropState propState = PropState::Clear;
    LevelDesignData* levelDesignData = nullptr;
    // How this opening was paid: 0 not yet, 1 collected, 2 after the advertisement.
    int paidTimes = 0;

protected:
    void InitCtrl() override;
    void OnPreOpen() override;

private:
    // Pays `times` the chest once per opening, then closes.
    void Pay(int times);
};
