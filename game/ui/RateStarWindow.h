// The desktop's rating prompt: the game's own card of five stars. A press on a star records the
// answer (analytics event "Rate" with the number of stars) and closes the card; "Not now" closes
// it without an answer. The card neither pauses the level nor covers the screen, so play goes on
// around it. Template "ui/Win_RateStarWindow". Main thread only.
#pragma once

#include <array>
#include <memory>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/ClickListeners.h"
#include "game/util/IRatePrompt.h"

class RateStarWindow : public BaseWindowWrapper<RateStarWindow> {
public:
    static constexpr int kStars = 5;

    // The prompt ToolMgr::ShowRate reaches on the desktop: opens this card.
    static std::shared_ptr<IRatePrompt> Prompt();

    // The player gave `stars` (1..5).
    void OnStarClick(int stars);
    void OnLaterClick();

    std::array<WindowCtrl<eng::Button>, kStars> btnStars;
    WindowCtrl<eng::Button> btnLater;

protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    // Stars 1..lit show filled, the others empty.
    void Light(int lit);

    ClickListeners clicks_;
};
