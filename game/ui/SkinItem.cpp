// One theme entry of the skin window.
#include "game/ui/SkinItem.h"

#include <string>

#include "engine/core/Log.h"
#include "game/ads/ADMgr.h"
#include "game/progress/LevelDesignData.h"
#include "game/tables/RefSkinConfig.h"
#include "game/util/Util.h"

// Ties one list entry to the progress model in both directions. The constructor resolves the
// controls and the table row, InitMsg subscribes to presses and model values, and ClearMsg drops
// both. Presses and rewards write only to the model; the refresh methods redraw the entry from it
// when its observers run. The lookup helper here serves the constructor.
template <class T>
WindowCtrl<T> SkinItem::Control(eng::GameObject& go, std::string_view path) const {
    T* control = nullptr;
    // An empty path means the entry object itself, which is how btnSelect makes the whole entry
    // pressable.
    eng::GameObject* found = path.empty() ? &go : go.Find(path);
    // A GameObject is not a component, so it is taken as found instead of going through
    // GetComponent.
    if constexpr (std::is_same_v<T, eng::GameObject>)
        control = found;
    else
        control = found ? found->GetComponent<T>() : nullptr;
    if (!control)
        eng::Log::Error("[SkinItem]:theme entry " + std::to_string(Index) + " (" + go.Name() +
                        ") has no control at \"" + std::string(path) + "\"");
    return WindowCtrl<T>(control, std::string(path));
}

SkinItem::SkinItem(eng::GameObject& go, int index, LevelDesignData& design)
    : Index(index), gameObject(&go), levelDesignData(design) {
    // Table IDs start at 1 and Index at 0, so entry 0 reads row 1.
    config = RefSkinConfig::GetRef(Index + 1);
    cost = config ? config->Cost : 0;
    imgIcon = Control<eng::Image>(go, "img");
    transChoose = Control<eng::GameObject>(go, "choose");
    btnAd = Control<eng::Button>(go, "btnAds");
    txtAD = Control<eng::Text>(go, "btnAds/Text");
    btnBuy = Control<eng::Button>(go, "btnBuy");
    transBuyGrey = Control<eng::GameObject>(go, "btnBuy/unactive");
    txtBuy = Control<eng::Text>(go, "btnBuy/Text");
    btnSelect = Control<eng::Button>(go, "");
    // The icon depends on the table row alone, so it is set once here and no refresh method
    // touches it.
    if (config) imgIcon.Do([this](eng::Image& i) { Util::SetSprite(&i, config->MinImg, "UI"); });
}

SkinItem::~SkinItem() = default;

bool SkinItem::Owned() const {
    // The sign test runs before the cast, so a negative Index cannot wrap into a huge one. An
    // Index past the end counts as not owned: with 5 flags, Index 5 gives false without a read.
    return Index >= 0 && static_cast<std::size_t>(Index) < levelDesignData.ThemeIDLock.size() &&
           levelDesignData.ThemeIDLock[static_cast<std::size_t>(Index)].Value();
}

void SkinItem::InitMsg() {
    clicks_.Add(btnSelect, [this] { SelectClick(); });
    clicks_.Add(btnAd, [this] { OnADClick(); });
    clicks_.Add(btnBuy, [this] { OnBtnClick(); });
    // Each entry watches the shared ThemeID, so when it goes from 2 to 4, entry 2 drops its mark
    // and entry 4 gains one.
    registerList.Add(levelDesignData.ThemeID.Register([this](int) { RefreshThemeIDView(); }));
    const auto i = static_cast<std::size_t>(Index);
    // The per-theme lists may be shorter than the window's list; an entry without a counter or
    // lock simply gets no observer for it.
    if (i < levelDesignData.ThemeIDADTimes.size())
        registerList.Add(levelDesignData.ThemeIDADTimes[i].Register([this](int) { RefreshADView(); }));
    if (i < levelDesignData.ThemeIDLock.size())
        registerList.Add(levelDesignData.ThemeIDLock[i].Register([this](bool) { RefreshLockView(); }));
    registerList.Add(levelDesignData.GoldCount.Register([this](int) { RefreshButton(); }));
}

void SkinItem::ClearMsg() {
    clicks_.RemoveAll();
    registerList.UnregisterAll();
}

void SkinItem::RefreshView() {
    RefreshThemeIDView();
    RefreshLockView();
    RefreshButton();
}

void SkinItem::RefreshThemeIDView() {
    transChoose.SetShown(Owned() && levelDesignData.ThemeID.Value() == Index);
}

// An owned theme loses both buttons and can only carry the chosen mark; the choice between the two
// buttons for a locked one is left to RefreshADView.
void SkinItem::RefreshLockView() {
    if (Owned()) {
        btnAd.SetShown(false);
        btnBuy.SetShown(false);
        RefreshThemeIDView();
        return;
    }
    RefreshADView();
}

void SkinItem::RefreshADView() {
    // Stops a counter change from bringing back the buttons that RefreshLockView has hidden.
    if (Owned()) return;
    const auto i = static_cast<std::size_t>(Index);
    const int left = i < levelDesignData.ThemeIDADTimes.size()
                         ? levelDesignData.ThemeIDADTimes[i].Value()
                         : 0;
    // The model stores the advertisements still to watch, while the label shows those already
    // watched: needed 5 and left 3 give "2/5".
    const int needed = config ? config->ADTimes : 0;
    btnAd.SetShown(left > 0);
    txtAD.Do([&](eng::Text& t) {
        t.SetText(std::to_string(needed - left) + "/" + std::to_string(needed));
    });
    // Gold is offered only at a count of exactly 0, so the two buttons are not shown together. A
    // theme without a counter reads as 0 and is sold for gold.
    btnBuy.SetShown(left == 0);
    txtBuy.Do([this](eng::Text& t) { t.SetText(std::to_string(cost)); });
    transChoose.SetShown(false);
}

void SkinItem::RefreshButton() {
    // The same strict comparison as in OnBtnClick: with a cost of 500, a total of 500 leaves the
    // button uncovered and the purchase goes through.
    transBuyGrey.SetShown(levelDesignData.GoldCount.Value() < cost);
}

void SkinItem::SelectClick() {
    if (!Owned() || levelDesignData.ThemeID.Value() == Index) return;
    levelDesignData.ThemeID.SetValue(Index);
}

void SkinItem::OnBtnClick() {
    // The lock flag is checked before any gold is taken, so an entry without one cannot charge the
    // player.
    if (Owned() || static_cast<std::size_t>(Index) >= levelDesignData.ThemeIDLock.size()) return;
    ObservableValue<int>& gold = levelDesignData.GoldCount;
    if (gold.Value() < cost) return;
    gold.SetValue(gold.Value() - cost);
    levelDesignData.ThemeIDLock[static_cast<std::size_t>(Index)].SetValue(true);
}

void SkinItem::OnADClick() {
    // The callback holds only a weak reference. Once the item is destroyed alive_ is gone too, and
    // the test keeps the captured this from being used.
    std::weak_ptr<bool> alive = alive_;
    ADMgr::Instance().ShowRewardAD("ThemeADLock", [this, alive] {
        if (!alive.expired()) SuccessAD();
    });
}

void SkinItem::SuccessAD() {
    const auto i = static_cast<std::size_t>(Index);
    // A reward that arrives after the theme became owned is ignored.
    if (Owned() || i >= levelDesignData.ThemeIDADTimes.size()) return;
    ObservableValue<int>& left = levelDesignData.ThemeIDADTimes[i];
    if (left.Value() <= 0) return;
    left.SetValue(left.Value() - 1);
    // The step from 1 to 0 unlocks the theme; its lock observer then hides the buttons.
    if (left.Value() == 0) levelDesignData.ThemeIDLock[i].SetValue(true);
}
