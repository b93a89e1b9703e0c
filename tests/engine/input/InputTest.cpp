// The one pointer over its sources: which source holds it, the order of queued samples, and the
// per-frame press and release flags.
#include <gtest/gtest.h>

#include "engine/input/Input.h"

namespace eng {
namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

std::vector<PointerPhase> Phases(const std::vector<PointerSample>& samples) {
    std::vector<PointerPhase> out;
    for (const auto& s : samples) out.push_back(s.phase);
    return out;
}

TEST_F(InputTest, FirstFingerOwnsThePointerUntilItLifts) {
    using P = PointerPhase;
    Input::FeedTouchDown(7, {10, 10});
    Input::FeedTouchDown(8, {90, 90});   // second finger: ignored
    Input::FeedMouseButton(true, {50, 50});  // mirrored mouse press: ignored
    Input::FeedMouseMove({55, 55});
    Input::FeedTouchMove(8, {95, 95});
    Input::FeedTouchMove(7, {20, 10});
    Input::FeedTouchUp(8, {95, 95});
    EXPECT_TRUE(Input::IsPointerHeld());
    Input::FeedTouchUp(7, {25, 10});
    EXPECT_FALSE(Input::IsPointerHeld());
    Input::FeedMouseButton(false, {50, 50});  // its release has no press: ignored
    const auto samples = Input::TakeSamples();
    EXPECT_EQ(Phases(samples), (std::vector<P>{P::Down, P::Move, P::Up}));
    EXPECT_EQ(samples[1].position, glm::vec2(20, 10));
    EXPECT_TRUE(samples[1].pressed);
    EXPECT_FALSE(samples[2].pressed);
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(25, 10));
    EXPECT_FALSE(Input::HasSamples());
}

TEST_F(InputTest, MouseHoversAndPressesWhenNoFingerIsDown) {
    using P = PointerPhase;
    Input::FeedMouseMove({1, 1});
    Input::FeedMouseButton(true, {2, 2});
    Input::FeedTouchDown(1, {3, 3});  // the mouse holds the pointer now
    Input::FeedMouseMove({4, 4});
    Input::FeedMouseButton(false, {4, 4});
    Input::InjectPointerMove({5, 5});  // a script moving without a press means nothing
    Input::FeedMouseMove({6, 6});
    const auto samples = Input::TakeSamples();
    EXPECT_EQ(Phases(samples), (std::vector<P>{P::Move, P::Down, P::Move, P::Up, P::Move}));
    EXPECT_FALSE(samples[0].pressed);
    EXPECT_FALSE(samples[4].pressed);
}

TEST_F(InputTest, PressAndReleaseFlagsLastUntilTheEndOfTheFrame) {
    Input::InjectPointerDown({1, 1});
    Input::InjectPointerUp({1, 1});
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointerUp());
    Input::EndFrame();
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_FALSE(Input::GetPointerUp());
    // Both samples are still queued for the event system.
    EXPECT_EQ(Input::TakeSamples().size(), 2u);
}

TEST_F(InputTest, AnUntakenQueueKeepsTheNewestSamples) {
    Input::InjectPointerDown({0, 0});
    for (int i = 1; i <= static_cast<int>(Input::kMaxQueuedSamples) + 10; ++i)
        Input::InjectPointerMove({static_cast<float>(i), 0});
    const auto samples = Input::TakeSamples();
    ASSERT_EQ(samples.size(), Input::kMaxQueuedSamples);
    EXPECT_EQ(samples.back().position.x, static_cast<float>(Input::kMaxQueuedSamples + 10));
}

}  // namespace
}  // namespace eng
