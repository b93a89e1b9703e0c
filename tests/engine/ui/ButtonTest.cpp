// Buttons through the real pointer path (Input, EventSystem, ray casters): clicks, the pressed
// tint, interactivity of the button and of canvas groups, covers that block or let through.
#include <gtest/gtest.h>

#include "tests/engine/ui/UIScene.h"

namespace eng {
namespace {

using testing::Centered;

// Drives one centred button with injected pointer events and counts the calls of its click
// listener. Events are queued on Input and take effect when the event system processes them, so
// tests that look between press and release process each step apart, while the others use Tap.
// SetUp adds the counting listener, so clicks covers every tap of a test.
class ButtonTest : public testing::UIScene {
protected:
    void SetUp() override {
        UIScene::SetUp();
        canvas = &MakeCanvas("ui");
        button = &MakeButton("ok", canvas->gameObject(), Centered({0, 0}, {200, 100}));
        button->onClick.AddListener([this] { ++clicks; });
    }
    Canvas* canvas = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

// On the 750 x 1334 screen the button covers x 275 to 475 and y 617 to 717; the first point is
// inside it, the second well outside.
constexpr glm::vec2 kOnButton{400, 680};
constexpr glm::vec2 kOffButton{100, 100};

TEST_F(ButtonTest, ATapCallsTheClickListenersOnceAndTintsWhilePressed) {
    auto* image = button->gameObject().GetComponent<Image>();
    Input::InjectPointerDown(kOnButton);
    events->Process();
    EXPECT_EQ(button->CurrentState(), Button::State::Pressed);
    EXPECT_EQ(image->DrawColor(), button->Colors().pressed);
    // The press alone is no click; the release over the button makes it one.
    EXPECT_EQ(clicks, 0);
    Input::InjectPointerUp(kOnButton);
    events->Process();
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(button->CurrentState(), Button::State::Pressed);
}

// A click needs press and release on the same button; the move is processed on its own so that the
// state in between can be checked.
TEST_F(ButtonTest, ReleasingElsewhereIsNoClick) {
    Input::InjectPointerDown(kOnButton);
    events->Process();
    Input::InjectPointerMove(kOffButton);
    events->Process();
    EXPECT_EQ(button->CurrentState(), Button::State::Normal);  // slid off: no pressed look
    Input::InjectPointerUp(kOffButton);
    events->Process();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->CurrentState(), Button::State::Normal);
}

TEST_F(ButtonTest, NoClickWhileTheButtonOrAGroupAboveIsNotInteractable) {
    button->SetInteractable(false);
    Tap(kOnButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->gameObject().GetComponent<Image>()->Tint(), button->Colors().disabled);

    // Enabled again first, so that the group alone is what disables the button in the second half.
    button->SetInteractable(true);
    auto& group = canvas->gameObject().AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    Tap(kOnButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->CurrentState(), Button::State::Disabled);
    group.SetInteractable(true);
    Tap(kOnButton);
    EXPECT_EQ(clicks, 1);
}

// The cover is added after the button, so it lies on top and is hit first, however transparent it
// is.
TEST_F(ButtonTest, ACoverTakesTheTapUnlessItLetsRaycastsThrough) {
    Image& cover =
        MakeImage("cover", canvas->gameObject(), Centered({0, 0}, {750, 1334}), {0, 0, 0, 0.5f});
    Tap(kOnButton);
    EXPECT_EQ(clicks, 0);
    cover.SetRaycastTarget(false);
    Tap(kOnButton);
    EXPECT_EQ(clicks, 1);
    // Made a target again, so only the group's setting can let the third tap through.
    cover.SetRaycastTarget(true);
    cover.gameObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    Tap(kOnButton);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, ListenersCanBeRemovedOneByOneOrAllAtOnce) {
    int other = 0;
    const auto id = button->onClick.AddListener([&] { ++other; });
    Tap(kOnButton);
    EXPECT_EQ(other, 1);
    EXPECT_TRUE(button->onClick.RemoveListener(id));
    EXPECT_FALSE(button->onClick.RemoveListener(id));
    Tap(kOnButton);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(clicks, 2);
    // Removes the listener from SetUp too, which is why clicks stays at 2 while the newly added
    // one still counts.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([&] { ++other; });
    Tap(kOnButton);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(other, 2);
    EXPECT_EQ(button->onClick.ListenerCount(), 1u);
}

TEST_F(ButtonTest, AClickOnAChildGraphicReachesTheButton) {
    auto* image = button->gameObject().GetComponent<Image>();
    // With the button's own image out of the way, only the icon can be hit, and the click has to
    // travel up to its parent. The tap goes to the centre because kOnButton lies right on the
    // icon's edge at x = 400.
    image->SetRaycastTarget(false);
    MakeImage("icon", button->gameObject(), Centered({0, 0}, {50, 50}));
    Tap({375, 667});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace eng
