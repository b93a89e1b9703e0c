// The player's gold and star totals and the double-star marker, above the level. Template
// "ui/Win_TopWindow". Reads LevelDesignData; main thread only.
#pragma once

#include "engine/ui/Text.h"
#include "game/ui/BaseWindowWrapper.h"

class LevelDesignData;

class TopWindow : public BaseWindowWrapper<TopWindow> {
public:
    WindowCtrl<eng::Text> lb_Gold, lb_star;
    WindowCtrl<eng::GameObject> DoubleStar;
    LevelDesignData* levelDesignData = nullptr;

    // Stars, gold, and the marker hidden.
    void Refresh();

protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
};
