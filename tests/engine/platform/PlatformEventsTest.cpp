/*
 * Feeds hand-made SDL events straight into a headless platform, with no real window or device, and
 * checks what comes out the other side. Pointer events are read back as samples from Input, whose
 * state is global and is therefore reset around each test. Focus and quit events are followed into
 * the attached AppLoop. A last test, which needs no platform, checks the frame time figures.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/core/AppLoop.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameStats.h"
#include "engine/platform/Platform.h"

namespace {

using namespace eng;

class PlatformEvents : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        PlatformDesc desc;
        desc.headless = true;
        desc.headlessSize = {540, 960};
        std::string error;
        platform = Platform::Create(desc, &error);
        ASSERT_TRUE(platform) << error;
        // Without this, focus and quit events would have no loop to reach.
        platform->Attach(loop);
    }
    void TearDown() override {
        // Destroy the platform while the loop it was attached to is still alive.
        platform.reset();
        Input::Reset();
    }
    AppLoop loop;
    std::unique_ptr<Platform> platform;
};

// SDL gives finger positions as fractions of the window from the top left, not as pixels.
SDL_Event Finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 7;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which) {
    SDL_Event e{};
    e.type = type;
    // The event is a union, so only the member that matches the type may be filled in.
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

TEST_F(PlatformEvents, ATouchAndTheMouseEventsMadeFromItPressOnce) {
    platform->HandleEvent(Finger(SDL_FINGERDOWN, 0.5f, 0.25f));
    // SDL marks mouse events it makes from a touch with this id. They must be dropped, or one tap
    // would give four samples.
    platform->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID));
    platform->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 270, 240, SDL_TOUCH_MOUSEID));
    platform->HandleEvent(Finger(SDL_FINGERUP, 0.5f, 0.25f));
    const auto samples = Input::TakeSamples();
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[0].phase, PointerPhase::Down);
    EXPECT_EQ(samples[1].phase, PointerPhase::Up);
    // Top quarter of the window is three quarters up from the bottom, in pixels.
    EXPECT_EQ(samples[0].position, glm::vec2(270, 720));
}

TEST_F(PlatformEvents, MouseClicksArriveInPixelsFromTheBottomLeft) {
    platform->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 60, 0));
    platform->HandleEvent(Mouse(SDL_MOUSEMOTION, 120, 80, 0));
    platform->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 120, 80, 0));
    const auto samples = Input::TakeSamples();
    ASSERT_EQ(samples.size(), 3u);
    // Flipped in y on the 960 high window: 960 - 60 = 900.
    EXPECT_EQ(samples[0].position, glm::vec2(100, 900));
    EXPECT_EQ(samples[2].phase, PointerPhase::Up);
}

TEST_F(PlatformEvents, FocusAndQuitReachTheLoop) {
    std::vector<bool> focus;
    loop.OnFocusChanged([&](bool f) { focus.push_back(f); });
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    platform->HandleEvent(e);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    platform->HandleEvent(e);
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    EXPECT_FALSE(loop.IsQuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    platform->HandleEvent(quit);
    EXPECT_TRUE(loop.IsQuitRequested());
}

TEST(FrameStats, MeanP95AndMax) {
    FrameStats stats;
    // Frames of 1 to 100 ms, passed in as seconds and read back in milliseconds, so the 95th
    // percentile is the 95 ms frame.
    for (int i = 1; i <= 100; ++i) stats.Add(i / 1000.0, RenderStats{});
    EXPECT_NEAR(stats.MeanMs(), 50.5, 1e-9);
    EXPECT_NEAR(stats.P95Ms(), 95.0, 1e-9);
    EXPECT_NEAR(stats.MaxMs(), 100.0, 1e-9);
}

}  // namespace
