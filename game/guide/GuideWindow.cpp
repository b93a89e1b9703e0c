// One view for the window's life: the window opens once per entry into the main state, and a
// second view would put a second finger on the screen.
#include "game/guide/GuideWindow.h"

#include "game/guide/GameGuideData.h"
#include "game/level/LevelSystem.h"

void GuideWindow::OnOpen() {
    BaseWindow::OnOpen();
    if (!view_) {
        auto* rect = eng::RectTransform::Of(&gameObject().transform());
        LevelSystem& system = GetSystem<LevelSystem>();
        if (!rect || !system.GuideInfo) {
            LogTool::ErrLog(*this, "Win_GuideWindow needs a rect root and the rules system's guide");
            return;
        }
        // Hidden until the level's drawers have opened and the level sends GuideRefreshView.
        view_ = std::make_unique<GuideView<GameGuideType>>(*rect, GetModel<GameGuideData>(),
                                                           *system.GuideInfo);
        return;
    }
    view_->UpdateView();
}

void GuideWindow::OnDestroy() {
    view_.reset();
    BaseWindow::OnDestroy();
}
