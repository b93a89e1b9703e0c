// What the time-out and fail windows share: the restart, gold and advertisement buttons under
// "Root/BG", the price on the gold button and the grey cover over it while the player cannot pay.
// Each window keeps its own fields and handlers; this binds, fills and listens for both.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ObservableValue.h"
#include "game/core/UnregisterHandle.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/ClickListeners.h"

struct RescueOffer {
    WindowCtrl<eng::Button> restart, buy, ad;
    WindowCtrl<eng::RectTransform> grey;
    WindowCtrl<eng::Text> price;

    // The controls at the shared paths of `window`.
    static RescueOffer Bind(const BaseWindow& window);
    // The level row's number as text, for the analytics.
    static std::string LevelNumber();

    // The price text and the cover for the current total.
    void Show(int count, const ObservableValue<int>& gold) const;
    // Cover shown exactly when the total is below the price.
    void RefreshGrey(int count, int gold) const;
    // The three click handlers, and `onGold` on every change of the total (the window passes its
    // own refresh).
    void Listen(ClickListeners& clicks, UnregisterList& handles, ObservableValue<int>& gold,
                std::function<void()> onRestart, std::function<void()> onBuy,
                std::function<void()> onAD, std::function<void()> onGold) const;
};
