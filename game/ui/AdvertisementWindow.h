// The local provider's rewarded advertisement: a full-screen "Advertisement" panel with a sponsor
// card of our own and a 5 s countdown on unscaled time, after which a close button appears; there
// is no other way out. Closing it is what earns the reward. A level in play is paused under it and
// resumed when it closes. Template "ui/Win_AdvertisementWindow" (System layer). Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/ClickListeners.h"
#include "game/ui/LevelPauseHold.h"

class AdvertisementWindow : public BaseWindowWrapper<AdvertisementWindow> {
public:
    static constexpr float CountdownSeconds = 5.0f;

    WindowCtrl<eng::Text> txtCountdown;
    WindowCtrl<eng::GameObject> transCountdown;
    WindowCtrl<eng::Button> btnClose;

    // Opens the panel for `placement`; `closed` runs once, when the player closes it after the
    // countdown. A panel already showing keeps its own request and refuses this one (false).
    bool Play(std::string placement, std::function<void()> closed);
    bool IsShowing() const { return hasOpen; }
    // Seconds of the countdown still to run (0 once the close button shows).
    float LeftSeconds() const { return left_; }
    const std::string& Placement() const { return placement_; }

protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Update(float dt) override;

private:
    void OnCloseClick();
    void RefreshCountdown();

    std::string placement_;
    std::function<void()> closed_;
    float left_ = 0.0f;
    LevelPauseHold pause_;
    ClickListeners clicks_;
};
