// The totals window above the level.
#include "game/ui/TopWindow.h"

#include <string>

#include "game/core/EventRecords.h"
#include "game/progress/LevelDesignData.h"

// Mirrors two model totals into texts. OnPreOpen fetches the model and paints everything once,
// then the observers from InitMsg keep each text current. OnPreOpen must come before InitMsg,
// which uses the model pointer without a check.
void TopWindow::InitCtrl() {
    lb_Gold = GetControl<eng::Text>("coinbg/Text");
    lb_star = GetControl<eng::Text>("starbg/Text");
    DoubleStar = GetControl<eng::GameObject>("starbg/icon/Text");
}

void TopWindow::OnPreOpen() {
    levelDesignData = &GetModel<LevelDesignData>();
    Refresh();
}

void TopWindow::Refresh() {
    if (!levelDesignData) return;
    const int stars = levelDesignData->StarCount.Value();
    const int gold = levelDesignData->GoldCount.Value();
    lb_star.Do([stars](eng::Text& t) { t.SetText(std::to_string(stars)); });
    lb_Gold.Do([gold](eng::Text& t) { t.SetText(std::to_string(gold)); });
    // Every full refresh hides the marker, and no method of this class shows it.
    DoubleStar.Do([](eng::GameObject& o) { o.SetActive(false); });
}

void TopWindow::InitMsg() {
    // Each observer writes only its own text from the delivered value, so a gold change leaves the
    // stars alone.
    msgHandles.Add(levelDesignData->StarCount.Register([this](int stars) {
        lb_star.Do([stars](eng::Text& t) { t.SetText(std::to_string(stars)); });
    }));
    msgHandles.Add(levelDesignData->GoldCount.Register([this](int gold) {
        lb_Gold.Do([gold](eng::Text& t) { t.SetText(std::to_string(gold)); });
    }));
    msgHandles.Add(RegisterEvent<ShowLevelInfo>([this](const ShowLevelInfo&) { Refresh(); }));
}
