// The five-star card.
#include "game/ui/RateStarWindow.h"

#include "game/ads/ADMgr.h"

namespace {

// Shows the five-star card and reports the chosen rating to analytics. Prompt hands out an object
// whose Show opens the window, so callers know only the IRatePrompt interface. A star press goes
// through OnStarClick, which lights the stars, sends the event and closes.
class CardPrompt final : public IRatePrompt {
public:
    void Show() override { WindowMgr::Instance().OpenWindow<RateStarWindow>(); }
};

}  // namespace

std::shared_ptr<IRatePrompt> RateStarWindow::Prompt() {
    return std::make_shared<CardPrompt>();
}

void RateStarWindow::InitCtrl() {
    for (int i = 0; i < kStars; ++i)
        btnStars[static_cast<std::size_t>(i)] =
            GetControl<eng::Button>("Root/BG/stars/star" + std::to_string(i + 1));
    btnLater = GetControl<eng::Button>("Root/BG/btnLater");
}

void RateStarWindow::OnPreOpen() {
    // Empties every star, so a rating lit in an earlier opening does not show again.
    Light(0);
}

void RateStarWindow::InitMsg() {
    // i is captured by value, so each handler keeps its own number: index 0 reports 1 star, index
    // 4 reports 5.
    for (int i = 0; i < kStars; ++i)
        clicks_.Add(btnStars[static_cast<std::size_t>(i)], [this, i] { OnStarClick(i + 1); });
    clicks_.Add(btnLater, [this] { OnLaterClick(); });
}

void RateStarWindow::ClearMsg() {
    clicks_.RemoveAll();
    BaseWindow::ClearMsg();
}

void RateStarWindow::Light(int lit) {
    for (int i = 0; i < kStars; ++i)
        btnStars[static_cast<std::size_t>(i)].Do([&](eng::Button& b) {
            // With lit = 3, indexes 0 to 2 are filled and 3 and 4 are empty.
            if (auto* image = b.gameObject().GetComponent<eng::Image>())
                Util::SetSprite(image, i < lit ? "rate_star_on" : "rate_star_off", "UI");
        });
}

void RateStarWindow::OnStarClick(int stars) {
    // A press that arrives while the card is not open records no rating.
    if (!hasOpen) return;
    Light(stars);
    ADMgr::Instance().Event("Rate", {std::to_string(stars)});
    CloseWindow();
}

void RateStarWindow::OnLaterClick() {
    CloseWindow();
}
