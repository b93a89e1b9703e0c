// A single-item collector ("DrawerShowOne" of a level template): a stack of items on the slot
// anchor of "Drawer/drawer2" with a counter panel (count text, fill, tick marks). Reads OneBoxInfo;
// owned (shared) by the level controller.
#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/OneBoxInfo.h"
#include "game/scene/BaseBoxCtrlView.h"

class OneBoxCtrlView : public BaseBoxCtrlView {
public:
    explicit OneBoxCtrlView(eng::GameObject& root);

    // Binds the collector for one level: theme, tick marks for maxCount (spread along the bar, one
    // per layer), count and wall.
    void LoadData(const OneBoxInfo& info);
    void ClearData() { Hide(); }
    // Count text, fill count / maxCount, panel shown while count > 0; open exactly when count != 0.
    void RefreshCount(int count);

    // Slides "Drawer/drawer2"; the counter panel follows the slide's end (shown when open).
    void OpenBox(bool value) override;
    // Close, panel hidden, 0.3 s shut, panel shown, open; dropped while one runs.
    void CloseOpenBox(float waitTime) override;

    int maxCount = 0;
    bool IsCounterShown() const;
    std::string CountText() const;
    float Fill() const;

private:
    eng::WeakRef<eng::Text> lb_num;
    eng::WeakRef<eng::Transform> transSoloUI;
    eng::WeakRef<eng::Image> nd_progress;
    eng::WeakRef<eng::Transform> transLines;
};
