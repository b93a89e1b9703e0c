// The sponsor card: countdown, close button, and the level paused underneath.
#include "game/ui/AdvertisementWindow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "game/level/LevelInfoData.h"
#include "game/ui/WindowMgr.h"

void AdvertisementWindow::InitCtrl() {
    transCountdown = GetControl<eng::GameObject>("Root/Countdown");
    txtCountdown = GetControl<eng::Text>("Root/Countdown/Text");
    btnClose = GetControl<eng::Button>("Root/btnClose");
}

bool AdvertisementWindow::Play(std::string placement, std::function<void()> closed) {
    if (hasOpen) return false;
    placement_ = std::move(placement);
    closed_ = std::move(closed);
    WindowMgr::Instance().OpenWindow<AdvertisementWindow>();
    return hasOpen;
}

void AdvertisementWindow::OnPreOpen() {
    left_ = CountdownSeconds;
    RefreshCountdown();
    // Only a level in play is paused here; one already paused, failed or ended is someone
    // else's to resume.
    pause_.Take(GetModel<LevelInfoData>().State);
}

void AdvertisementWindow::InitMsg() {
    clicks_.Add(btnClose, [this] { OnCloseClick(); });
}

void AdvertisementWindow::ClearMsg() {
    clicks_.RemoveAll();
    BaseWindow::ClearMsg();
}

void AdvertisementWindow::Update(float /*dt*/) {
    if (left_ <= 0.0f) return;
    // The panel counts real seconds: it is an advertisement, not part of the game's time.
    left_ = std::max(0.0f, left_ - eng::Time::UnscaledDeltaTime());
    RefreshCountdown();
}

void AdvertisementWindow::RefreshCountdown() {
    const bool counting = left_ > 0.0f;
    transCountdown.Do([counting](eng::GameObject& o) { o.SetActive(counting); });
    btnClose.Do([counting](eng::Button& b) { b.gameObject().SetActive(!counting); });
    if (counting) {
        const int shown = static_cast<int>(std::ceil(left_));
        txtCountdown.Do([shown](eng::Text& t) { t.SetText(std::to_string(shown)); });
    }
}

void AdvertisementWindow::OnCloseClick() {
    if (left_ > 0.0f || !hasOpen) return;
    WindowMgr::Instance().CloseWindow<AdvertisementWindow>();
    pause_.Release(GetModel<LevelInfoData>().State);
    std::function<void()> closed = std::move(closed_);
    closed_ = nullptr;
    placement_.clear();
    if (closed) closed();
}
