// The skin window.
#include "game/ui/SkinWindow.h"

#include "game/level/LevelInfoData.h"
#include "game/progress/LevelDesignData.h"
#include "game/tables/RefSkinConfig.h"

namespace {
// Builds one SkinItem for each object already placed under the list content, and keeps the preview
// and the entries in step with the progress model. InitCtrl has to run first, since the other
// methods use the model pointer and the entries it creates. Opening and closing take and release
// the hold on the level state.
constexpr std::string_view kContentPath = "Root/BG/bg/HorizontalScroll/ScrollView/Content";
}

void SkinWindow::InitCtrl() {
    btnClose = GetControl<eng::Button>("Root/BG/btnClose");
    imgBg = GetControl<eng::Image>("Root/BG/img");
    levelDesignData = &GetModel<LevelDesignData>();
    const auto content = GetControl<eng::GameObject>(kContentPath);
    content.Do([this](eng::GameObject& list) {
        int index = 0;
        // The position in the list is the theme index, so reordering the children in the template
        // changes which theme each one shows.
        for (const auto& child : list.Children())
            skinItems.push_back(std::make_unique<SkinItem>(*child, index++, *levelDesignData));
    });
    // A mismatch is only reported; the entries already built are kept.
    if (skinItems.size() != RefSkinConfig::cacheMap.Count())
        LogTool::WarnLog(*this, "ui/Win_SkinWindow lists " + std::to_string(skinItems.size()) +
                                    " themes, the theme table has " +
                                    std::to_string(RefSkinConfig::cacheMap.Count()));
    RefreshView();
}

void SkinWindow::RefreshView() {
    // ThemeID counts from 0 and the table from 1, so theme 2 previews row 3. Without a row the
    // preview keeps its image.
    if (const auto row = RefSkinConfig::GetRef(levelDesignData->ThemeID.Value() + 1))
        imgBg.Do([&row](eng::Image& i) { Util::SetSprite(&i, row->MainImg, "UI"); });
    for (const auto& item : skinItems) item->RefreshView();
}

void SkinWindow::OnOpen() {
    // Over a window or tip that paused the level already (the begin window, the dead-end tip),
    // closing must leave it paused for them.
    pause_.Take(GetModel<LevelInfoData>().State);
}

void SkinWindow::OnClose() {
    BaseWindow::OnClose();
    pause_.Release(GetModel<LevelInfoData>().State);
}

void SkinWindow::InitMsg() {
    msgHandles.Add(levelDesignData->ThemeID.Register([this](int) { RefreshView(); }));
    clicks_.Add(btnClose, [this] { CloseThis(); });
    for (const auto& item : skinItems) item->InitMsg();
    // Gold, ownership and counts may have changed while the window was closed.
    RefreshView();
}

void SkinWindow::ClearMsg() {
    clicks_.RemoveAll();
    // Entries hold their own subscriptions, so each must be told to drop them.
    for (const auto& item : skinItems) item->ClearMsg();
    BaseWindow::ClearMsg();
}

void SkinWindow::CloseThis() {
    WindowMgr::Instance().CloseWindow<SkinWindow>();
}
