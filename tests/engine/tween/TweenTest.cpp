// Single tweens: timing, delay, default easing, unscaled time, kill with and without completion,
// deleted targets, kill by target, float and fade tweens.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <vector>

#include "TweenFixture.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tweens.h"

namespace {

using eng::Ease;
using eng::Tweens;
using tween_test::TweenFixture;

// Starts tweens on the main manager, advances them by hand with Tick and compares the value that
// reached the target with one worked out from the seconds ticked. The returned handle tells the
// rest: IsActive while the tween runs, IsComplete once it has reached its end. Callbacks and
// setters capture test locals by reference, so these have to outlive the ticking. The fixture's
// KillAll drops whatever a test leaves unfinished, since the manager is shared by all tests.
class Tween : public TweenFixture {};

TEST_F(Tween, LocalMoveProgressesWithTimeAndCompletesOnTheLastFrame) {
    eng::Transform& t = MakeObject("mover");
    int completed = 0;
    auto h = Tweens::LocalMove(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
        ++completed;
    });
    // Four ticks of 0.25 s add up to exactly 1 s in floating point, so the fourth one ends the
    // tween with no rounding remainder.
    const float expected[] = {2.5f, 5.0f, 7.5f, 10.0f};
    for (float x : expected) {
        EXPECT_TRUE(h.IsActive());
        Tick(1, 0.25f);
        EXPECT_NEAR(t.LocalPosition().x, x, 1e-4f);
    }
    EXPECT_FALSE(h.IsActive());
    EXPECT_TRUE(h.IsComplete());
    EXPECT_EQ(completed, 1);
    Tick(3, 0.25f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(eng::TweenManager::Main().Count(), 0u);
}

// Half way, OutQuad gives 1 - (1 - 0.5)^2 = 0.75, where a linear ease would give 0.5 and InQuad
// 0.25.
TEST_F(Tween, DefaultEaseIsOutQuad) {
    eng::Transform& t = MakeObject("mover");
    Tweens::LocalMove(t, {1, 0, 0}, 1.0f);
    Tick(1, 0.5f);
    EXPECT_NEAR(t.LocalPosition().x, 0.75f, 1e-5f);
}

// Two ticks use up the delay, and the start is read then as 2. Half of the remaining second later
// x is 2 + (4 - 2) / 2 = 3; a start stored at creation would give 2 there.
TEST_F(Tween, StartValueIsTakenWhenTheDelayEnds) {
    eng::Transform& t = MakeObject("mover");
    Tweens::LocalMove(t, {4, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Tick(1, 0.25f);
    t.SetLocalPosition({2, 0, 0});  // moved by someone else during the delay
    Tick(1, 0.25f);
    EXPECT_NEAR(t.LocalPosition().x, 2.0f, 1e-5f);
    Tick(2, 0.25f);
    EXPECT_NEAR(t.LocalPosition().x, 3.0f, 1e-5f);
}

TEST_F(Tween, WorldMoveAndScaleHonourTheParent) {
    eng::Transform& parent = MakeObject("parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalScale(glm::vec3(2.0f));
    eng::GameObject& child = scene.CreateObject("child", &parent.gameObject());
    // Move takes a world position: under a parent at x = 10 with scale 2, world (12, 2, 0) is
    // local (1, 1, 0). Scale sets the local scale, so 3 stays 3 and is not divided by the parent's
    // 2.
    Tweens::Move(child.transform(), {12, 2, 0}, 0.2f);
    Tweens::Scale(child.transform(), 3.0f, 0.2f);
    Tick(1, 0.2f);
    EXPECT_TRUE(
        glm::all(glm::epsilonEqual(child.transform().Position(), glm::vec3(12, 2, 0), 1e-4f)));
    EXPECT_TRUE(
        glm::all(glm::epsilonEqual(child.transform().LocalPosition(), glm::vec3(1, 1, 0), 1e-4f)));
    EXPECT_TRUE(
        glm::all(glm::epsilonEqual(child.transform().LocalScale(), glm::vec3(3.0f), 1e-5f)));
}

TEST_F(Tween, UnscaledTweensRunWhileScaledTimeIsStopped) {
    eng::Transform& window = MakeObject("window");
    eng::Transform& item = MakeObject("item");
    Tweens::Scale(window, 0.0f, 0.5f).SetUnscaled();
    Tweens::Scale(item, 0.0f, 0.5f);
    // Five updates of 0 scaled and 0.1 unscaled seconds: the window gets its full 0.5 s, the item
    // no time at all.
    Tick(5, 0.0f, 0.1f);
    EXPECT_NEAR(window.LocalScale().x, 0.0f, 1e-5f);
    EXPECT_EQ(item.LocalScale().x, 1.0f);
}

TEST_F(Tween, KillWithoutCompletingStopsWhereItIsAndSkipsTheCallback) {
    eng::Transform& t = MakeObject("mover");
    bool completed = false;
    auto h = Tweens::LocalMove(t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
        completed = true;
    });
    Tick(1, 0.5f);
    h.Kill();
    // Two more seconds, twice the duration, so a tween that was still running would have reached 1
    // and called back.
    Tick(4, 0.5f);
    EXPECT_NEAR(t.LocalPosition().x, 0.5f, 1e-5f);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(h.IsComplete());
}

TEST_F(Tween, KillWithCompletionJumpsToTheEndAndRunsTheCallbackOnce) {
    eng::Transform& t = MakeObject("mover");
    int completed = 0;
    auto h = Tweens::LocalMove(t, {1, 2, 3}, 1.0f).SetDelay(5.0f).OnComplete([&] { ++completed; });
    // No tick is needed: Complete writes the end value at once, even with the 5 s delay still
    // pending, and the second call finds nothing left to do.
    h.Complete();
    h.Complete();
    EXPECT_EQ(t.LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(completed, 1);
}

TEST_F(Tween, DeletedTargetStopsTheTweenSilently) {
    eng::Transform& t = MakeObject("doomed");
    bool completed = false;
    auto h = Tweens::LocalMove(t, {1, 0, 0}, 1.0f).OnComplete([&] { completed = true; });
    Tick(1, 0.1f);
    eng::Destroy(&t.gameObject());
    // The object goes away here, so from now on only the handle may be used, not t.
    scene.FlushDestroyed();
    Tick(20, 0.1f);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(eng::TweenManager::Main().Count(), 0u);
}

TEST_F(Tween, KillByTargetStopsOnlyThatTransformsTweens) {
    eng::Transform& a = MakeObject("a");
    eng::Transform& b = MakeObject("b");
    auto ha1 = Tweens::LocalMove(a, {1, 0, 0}, 1.0f);
    auto ha2 = Tweens::Scale(a, 2.0f, 1.0f);
    auto hb = Tweens::LocalMove(b, {1, 0, 0}, 1.0f);
    // Returns how many tweens it stopped, and their handles turn inactive without waiting for an
    // update.
    EXPECT_EQ(eng::TweenManager::Main().Kill(&a), 2u);
    EXPECT_FALSE(ha1.IsActive() || ha2.IsActive());
    EXPECT_TRUE(hb.IsActive());
}

TEST_F(Tween, TweensCreatedInACallbackStartNextFrame) {
    eng::Transform& t = MakeObject("mover");
    eng::TweenHandle second;
    Tweens::LocalMove(t, {1, 0, 0}, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
        second = Tweens::LocalMove(t, {1, 1, 0}, 0.1f).SetEase(Ease::Linear);
    });
    // This update ends the first tween and creates the second from its callback. Had the new one
    // been advanced by the same 0.1 s, y would already be 1.
    Tick(1, 0.1f);
    EXPECT_EQ(t.LocalPosition(), glm::vec3(1, 0, 0));
    EXPECT_TRUE(second.IsActive());
    Tick(1, 0.05f);
    EXPECT_NEAR(t.LocalPosition().y, 0.5f, 1e-5f);
}

TEST_F(Tween, ValueAndPropertyTweensReportEveryStep) {
    std::vector<float> seen;
    Tweens::Value(10.0f, 20.0f, 0.3f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    float prop = 4.0f;
    Tweens::To([&] { return prop; }, [&](float v) { prop = v; }, 0.0f, 0.2f).SetEase(Ease::InQuad);
    // One report per tick and none at creation: 13.333, 16.667, 20. The property tween ends on the
    // second tick, and the third leaves its exact 0 alone.
    Tick(3, 0.1f);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[0], 13.333f, 1e-3f);
    EXPECT_NEAR(seen[2], 20.0f, 1e-5f);
    EXPECT_EQ(prop, 0.0f);
}

TEST_F(Tween, CustomCurveReplacesTheNamedEase) {
    float value = 0.0f;
    // The curve maps the elapsed fraction to progress, here 0.5^3 = 0.125. The tween is left half
    // way, still holding a reference to value.
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).SetEase([](float t) {
        return t * t * t;
    });
    Tick(1, 0.5f);
    EXPECT_NEAR(value, 0.125f, 1e-6f);
}

// Stands in for the UI's alpha-carrying components.
class AlphaThing : public eng::Component {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a; }

private:
    float alpha_ = 1.0f;
};

TEST_F(Tween, FadeWorksOnAnyAlphaComponentAndStopsWithIt) {
    eng::GameObject& go = scene.CreateObject("panel");
    AlphaThing& thing = go.AddComponent<AlphaThing>();
    Tweens::Fade(thing, 0.0f, 1.0f).SetEase(Ease::Linear);
    Tick(1, 0.5f);
    EXPECT_NEAR(thing.Alpha(), 0.5f, 1e-6f);

    eng::GameObject& go2 = scene.CreateObject("panel2");
    AlphaThing& doomed = go2.AddComponent<AlphaThing>();
    bool completed = false;
    // Destroyed before its first tick, so the tween has to notice the loss of a component, not
    // just of a transform.
    auto h = Tweens::Fade(doomed, 0.0f, 1.0f).OnComplete([&] { completed = true; });
    eng::Destroy(&go2);
    scene.FlushDestroyed();
    Tick(4, 0.5f);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(completed);
}

// Stands in for the UI's coloured graphics.
class TintThing : public eng::Component {
public:
    glm::vec4 Color() const { return color_; }
    void SetColor(const glm::vec4& c) { color_ = c; }

private:
    glm::vec4 color_{0.2f, 0.4f, 0.6f, 1.0f};
};

// With only a whole colour to read and write, a fade has to put red, green and blue back as they
// were, hence the exact comparison. A quarter of the way from 1 to 0 leaves alpha at 0.75.
TEST_F(Tween, FadeOfAColouredComponentChangesOnlyItsAlpha) {
    TintThing& tint = scene.CreateObject("image").AddComponent<TintThing>();
    Tweens::Fade(tint, 0.0f, 1.0f).SetEase(Ease::Linear);
    Tick(1, 0.25f);
    EXPECT_NEAR(tint.Color().a, 0.75f, 1e-6f);
    EXPECT_EQ(glm::vec3(tint.Color()), glm::vec3(0.2f, 0.4f, 0.6f));
}

TEST_F(Tween, HandleOfAFinishedTweenIsHarmless) {
    eng::Transform& t = MakeObject("mover");
    // A zero duration still waits for a tick, then completes on it.
    auto h = Tweens::Scale(t, 2.0f, 0.0f);
    Tick(1, 0.1f);
    EXPECT_TRUE(h.IsComplete());
    h.Kill();
    // Setters on a finished tween are accepted but have no effect; the tick below would run the
    // callback if it had been stored.
    h.SetEase(Ease::InBack).OnComplete([] { FAIL() << "must not run"; });
    Tick(1, 0.1f);
    eng::TweenHandle empty;
    empty.Kill(true);
    EXPECT_FALSE(empty);
}

}  // namespace
