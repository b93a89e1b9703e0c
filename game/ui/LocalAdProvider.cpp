// The sponsor card as an ad provider.
#include "game/ui/LocalAdProvider.h"

#include <string>

#include "game/ui/AdvertisementWindow.h"

// Offers the sponsor card as a rewarded advertisement, reporting the reward and then the close
// when the card calls back.
bool LocalAdProvider::IsRewardReady() const {
    const AdvertisementWindow* panel = AdvertisementWindow::Instance();
    return panel && !panel->IsShowing();
}

void LocalAdProvider::ShowReward(std::string_view placement) {
    AdvertisementWindow* panel = AdvertisementWindow::Instance();
    std::weak_ptr<bool> alive = alive_;
    const bool shown = panel && panel->Play(std::string(placement), [this, alive] {
        // The flag is tested before this is touched, as the callback itself does not keep the
        // provider alive.
        const auto flag = alive.lock();
        if (!flag || !*flag) return;
        NotifyRewardEarned();
        NotifyClosed();
    });
    if (!shown) FailNextFrame();
}
