// The window of the Loading game state: the title over a progress bar. While open it listens to
// the LoadingProgress message (one float, 0..1) and fills the bar with it; nothing in the game
// sends that message yet, so the bar shows the template's own fill.
#pragma once

#include <any>

#include "engine/ui/Image.h"
#include "game/core/BroadcastCallBack.h"
#include "game/ui/BaseWindowWrapper.h"

class LoadingWindow : public BaseWindowWrapper<LoadingWindow> {
public:
    // The bar's fill, "Root/Bar/Fill" (a filled Image).
    WindowCtrl<eng::Image> progressFill;

    void OnLoadingProgress(const SendArgs& args);

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
};
