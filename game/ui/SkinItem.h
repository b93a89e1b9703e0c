// One theme of the skin window's list: its icon, the chosen mark, the advertisement button with
// its "watched/needed" count, the gold button with its grey cover, and a press on the entry that
// chooses the theme. A plain object living as long as its window; it changes the progress model
// directly (ThemeID, ThemeIDLock, ThemeIDADTimes, GoldCount). Main thread only.
#pragma once

#include <memory>

#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/UnregisterHandle.h"
#include "game/ui/ClickListeners.h"
#include "game/ui/WindowCtrl.h"

class LevelDesignData;
class RefSkinConfig;

class SkinItem {
public:
    // The entry `go` of the list shows theme `index` (the table row with ID index + 1).
    SkinItem(eng::GameObject& go, int index, LevelDesignData& levelDesignData);
    ~SkinItem();
    SkinItem(const SkinItem&) = delete;
    SkinItem& operator=(const SkinItem&) = delete;

    // Called by the window's InitMsg / ClearMsg.
    void InitMsg();
    void ClearMsg();

    // Owned and not the current theme: it becomes the current one. Otherwise nothing.
    void SelectClick();
    // With the price in gold: the gold goes and the theme is owned (not chosen). Otherwise nothing.
    void OnBtnClick();
    // Asks for the advertisement "ThemeADLock"; SuccessAD when it was watched.
    void OnADClick();
    // One advertisement fewer to watch; the last one makes the theme owned.
    void SuccessAD();

    void RefreshView();
    void RefreshThemeIDView();
    void RefreshLockView();
    void RefreshADView();
    void RefreshButton();

    bool Owned() const;

    const int Index;
    eng::WeakRef<eng::GameObject> gameObject;
    LevelDesignData& levelDesignData;
    std::shared_ptr<RefSkinConfig> config;  // nullptr when the table has no row for it (logged)
    int cost = 0;

    WindowCtrl<eng::Image> imgIcon;
    WindowCtrl<eng::GameObject> transChoose, transBuyGrey;
    WindowCtrl<eng::Button> btnAd, btnBuy, btnSelect;
    WindowCtrl<eng::Text> txtAD, txtBuy;

private:
    template <class T>
    WindowCtrl<T> Control(eng::GameObject& go, std::string_view path) const;

    UnregisterList registerList;
    ClickListeners clicks_;
    // Advertisement answers come later; they reach this item only while it exists.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
