// Sequences: append, join, insert, intervals, callbacks, lazy start values, long frames, killing,
// and deleted targets inside a sequence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

namespace {

using eng::Ease;
using eng::Tweens;
using tween_test::TweenFixture;

// Within this namespace the plain name means the fixture, so the engine's own type is written
// eng::Sequence below.
class Sequence : public TweenFixture {};

TEST_F(Sequence, PulseThenMoveFollowsTheTimeline) {
    // scale to 1.2 over 0.15 s, scale to 1 over 0.15 s, wait 0.05 s, move over 0.5 s, callback
    eng::Transform& star = MakeObject("star");
    std::vector<std::string> events;
    auto seq = Tweens::CreateSequence();
    seq.Append(Tweens::Scale(star, 1.2f, 0.15f).SetEase(Ease::Linear))
        .Append(Tweens::Scale(star, 1.0f, 0.15f).SetEase(Ease::Linear))
        .AppendInterval(0.05f)
        .Append(Tweens::Move(star, {0, 5, 0}, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { events.push_back("arrived"); })
        .OnComplete([&] { events.push_back("complete"); });
    // Tweens placed in a sequence are driven by it and no longer count separately in the manager.
    EXPECT_EQ(eng::TweenManager::Main().Count(), 1u);
    Tick(3, 0.05f);  // t = 0.15
    EXPECT_NEAR(star.LocalScale().x, 1.2f, 1e-4f);
    Tick(3, 0.05f);  // t = 0.30
    EXPECT_NEAR(star.LocalScale().x, 1.0f, 1e-4f);
    // The second scale has just ended and the interval is still ahead, so the move must not have
    // touched the position.
    EXPECT_EQ(star.Position().y, 0.0f);
    Tick(1, 0.05f);  // t = 0.35: the interval is over, the move starts
    EXPECT_NEAR(star.Position().y, 0.0f, 1e-4f);
    Tick(5, 0.05f);  // t = 0.60
    // The move began at 0.35, so at 0.60 it is 0.25 s into its 0.5 s: half of 5 is 2.5.
    EXPECT_NEAR(star.Position().y, 2.5f, 1e-3f);
    EXPECT_TRUE(events.empty());
    Tick(5, 0.05f);  // t = 0.85
    EXPECT_NEAR(star.Position().y, 5.0f, 1e-4f);
    // The timeline is 0.15 + 0.15 + 0.05 + 0.5 = 0.85 s long. A callback at its very end still
    // runs before the sequence reports completion.
    EXPECT_EQ(events, (std::vector<std::string>{"arrived", "complete"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(Sequence, JoinRunsAlongsideAndInsertPlacesAtATime) {
    eng::Transform& t = MakeObject("t");
    auto seq = Tweens::CreateSequence();
    seq.Append(Tweens::LocalMove(t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear))
        .Join(Tweens::Scale(t, 3.0f, 0.5f).SetEase(Ease::Linear))
        .Insert(0.25f, Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 0.1f));
    std::vector<float> callbackTimes;
    // The move covers one unit in one second, so the recorded x equals the timeline's time at the
    // moment of the call.
    seq.InsertCallback(0.6f, [&] { callbackTimes.push_back(t.LocalPosition().x); });
    Tick(1, 0.5f);
    EXPECT_NEAR(t.LocalPosition().x, 0.5f, 1e-5f);
    // The joined scale started together with the move at 0, so its 0.5 s are over while the move
    // is halfway.
    EXPECT_NEAR(t.LocalScale().x, 3.0f, 1e-5f);
    EXPECT_TRUE(callbackTimes.empty());
    Tick(1, 0.2f);
    ASSERT_EQ(callbackTimes.size(), 1u);
    // The frame ends at 0.7 s, but the callback sees the timeline as it was at its own 0.6 s.
    EXPECT_NEAR(callbackTimes[0], 0.6f, 1e-5f);
    EXPECT_NEAR(t.LocalPosition().x, 0.7f, 1e-5f);
    // The inserted tween ends at 0.35 and the callback sits at 0.6. Both lie inside the move and
    // don't lengthen the sequence.
    EXPECT_EQ(seq.Get()->Duration(), 1.0f);
}

TEST_F(Sequence, JoinFollowsTheLastAppendedOrInsertedTween) {
    eng::Transform& a = MakeObject("a");
    eng::Transform& b = MakeObject("b");
    auto seq = Tweens::CreateSequence();
    seq.Append(Tweens::LocalMove(a, {1, 0, 0}, 0.4f).SetEase(Ease::Linear))
        .Insert(0.2f, Tweens::Scale(a, 2.0f, 0.2f).SetEase(Ease::Linear))
        .Join(Tweens::Scale(b, 3.0f, 0.2f).SetEase(Ease::Linear));
    Tick(1, 0.2f);
    // Join took the start of the inserted scale, 0.2, not that of the appended move. At 0.2 it is
    // only beginning, so b still has its original scale.
    EXPECT_EQ(b.LocalScale().x, 1.0f);
    Tick(1, 0.1f);
    // At 0.3 both scales are halfway: 1 to 3 gives 2, and 1 to 2 gives 1.5.
    EXPECT_NEAR(b.LocalScale().x, 2.0f, 1e-5f);
    EXPECT_NEAR(a.LocalScale().x, 1.5f, 1e-5f);
}

TEST_F(Sequence, ConsecutiveMovesStartWhereThePreviousEnded) {
    eng::Transform& t = MakeObject("t");
    auto seq = Tweens::CreateSequence();
    seq.Append(Tweens::LocalMove(t, {1, 0, 0}, 0.2f).SetEase(Ease::Linear))
        .Append(Tweens::LocalMove(t, {1, 1, 0}, 0.2f).SetEase(Ease::Linear));
    // At 0.3 s the second move is halfway. It must take its start when it begins, at (1, 0, 0).
    // Taken when the sequence was built, the start would be the origin and x would read 0.5.
    Tick(3, 0.1f);
    EXPECT_NEAR(t.LocalPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(t.LocalPosition().y, 0.5f, 1e-5f);
}

TEST_F(Sequence, OneLongFrameRunsEveryItemInTimelineOrder) {
    eng::Transform& t = MakeObject("t");
    std::vector<std::string> order;
    auto seq = Tweens::CreateSequence();
    seq.AppendCallback([&] { order.push_back("first"); })
        .Append(Tweens::LocalMove(t, {2, 0, 0}, 0.3f).OnComplete([&] { order.push_back("moved"); }))
        .Append(Tweens::LocalMove(t, {2, 2, 0}, 0.3f))
        .InsertCallback(0.1f, [&] { order.push_back("inserted"); })
        .AppendCallback([&] { order.push_back("last"); });
    // One frame far longer than the 0.6 s timeline must still play it by time: 0, 0.1, 0.3, 0.6.
    // "inserted" therefore comes before "moved", although it was added later.
    Tick(1, 10.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "inserted", "moved", "last"}));
    EXPECT_EQ(t.LocalPosition(), glm::vec3(2, 2, 0));
}

TEST_F(Sequence, ZeroDurationStepsAfterAWaitApplyWhenReached) {
    // wait i x 0.1 s; scale to 1 over 0 s; then the flight
    eng::Transform& t = MakeObject("star");
    t.SetLocalScale(glm::vec3(0.0f));
    auto seq = Tweens::CreateSequence();
    seq.AppendInterval(0.3f)
        .Append(Tweens::Scale(t, 1.0f, 0.0f))
        .Append(Tweens::LocalMove(t, {0, 1, 0}, 1.0f));
    Tick(2, 0.1f);
    // At 0.2 s the wait is still running. A tween of zero length must not apply early just because
    // it has no duration.
    EXPECT_EQ(t.LocalScale().x, 0.0f);
    // Reaching 0.3 s applies the instant scale within the same frame.
    Tick(1, 0.1f);
    EXPECT_EQ(t.LocalScale().x, 1.0f);
}

TEST_F(Sequence, KillWithoutCompletingSkipsTheRestAndTheCallbacks) {
    eng::Transform& t = MakeObject("t");
    bool tail = false, complete = false;
    auto seq = Tweens::CreateSequence();
    seq.Append(Tweens::LocalMove(t, {1, 0, 0}, 0.2f).SetEase(Ease::Linear))
        .AppendCallback([&] { tail = true; })
        .OnComplete([&] { complete = true; });
    Tick(1, 0.1f);
    // Halfway through the move the object stops at 0.5, and the later ticks must neither move it
    // nor fire a callback.
    seq.Kill();
    Tick(5, 0.1f);
    EXPECT_NEAR(t.LocalPosition().x, 0.5f, 1e-5f);
    EXPECT_FALSE(tail || complete);
}

TEST_F(Sequence, KillWithCompletionPlaysOutEveryItem) {
    eng::Transform& t = MakeObject("t");
    // Counters rather than flags, so a callback that fires twice is noticed.
    int tail = 0, complete = 0;
    auto seq = Tweens::CreateSequence();
    seq.Append(Tweens::LocalMove(t, {1, 0, 0}, 0.2f))
        .Append(Tweens::Scale(t, 0.5f, 0.2f))
        .AppendCallback([&] { ++tail; })
        .OnComplete([&] { ++complete; });
    Tick(1, 0.1f);
    // Completing carries the running move to its end, then plays the scale that had not begun and
    // the callback, before OnComplete.
    seq.Kill(true);
    EXPECT_EQ(t.LocalPosition(), glm::vec3(1, 0, 0));
    EXPECT_EQ(t.LocalScale(), glm::vec3(0.5f));
    EXPECT_EQ(tail, 1);
    EXPECT_EQ(complete, 1);
}

TEST_F(Sequence, DeletedTargetStopsTheWholeSequenceSilently) {
    eng::Transform& t = MakeObject("doomed");
    bool tail = false, complete = false;
    auto seq = Tweens::CreateSequence();
    seq.Append(Tweens::LocalMove(t, {1, 0, 0}, 0.2f))
        .Append(Tweens::LocalMove(t, {2, 0, 0}, 0.2f))
        .AppendCallback([&] { tail = true; })
        .OnComplete([&] { complete = true; });
    Tick(1, 0.1f);
    eng::Destroy(&t.gameObject());
    // From here on the reference t must not be used, and the ticks that follow meet a sequence
    // whose target is gone.
    scene.FlushDestroyed();
    Tick(10, 0.1f);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(tail || complete);
}

TEST_F(Sequence, ACallbackCanKillItsOwnSequence) {
    eng::Transform& t = MakeObject("t");
    bool after = false;
    eng::SequenceHandle seq = Tweens::CreateSequence();
    // The handle is captured by reference and is already set when the callback runs during the
    // tick. The sequence is thus killed while it is being advanced, and the items behind the
    // callback must not run in that same frame.
    seq.AppendCallback([&] { seq.Kill(); })
        .Append(Tweens::LocalMove(t, {1, 0, 0}, 0.1f))
        .AppendCallback([&] { after = true; });
    Tick(3, 0.1f);
    EXPECT_FALSE(after);
    EXPECT_EQ(t.LocalPosition(), glm::vec3(0.0f));
}

TEST_F(Sequence, RefusesTweensThatArePlayingOrAlreadyPlaced) {
    eng::LogCapture capture;
    eng::Transform& t = MakeObject("t");
    auto playing = Tweens::LocalMove(t, {1, 0, 0}, 1.0f);
    Tick(1, 0.1f);
    // Created after the tick, so it has not started yet and a can still accept it.
    auto placed = Tweens::Scale(t, 2.0f, 1.0f);
    auto a = Tweens::CreateSequence();
    a.Append(placed);
    auto b = Tweens::CreateSequence();
    // The first is refused because it is already running, the second because it belongs to a. That
    // makes two warnings and leaves b empty.
    b.Append(playing).Append(placed);
    // Get() returns a more general pointer, so the cast is needed to reach ItemCount().
    EXPECT_EQ(std::static_pointer_cast<eng::Sequence>(b.Get())->ItemCount(), 0u);
    EXPECT_EQ(capture.Count(eng::LogLevel::Warning), 2u);
    // Once started, a sequence takes nothing more.
    Tick(1, 0.1f);
    // The tick above started a, so even an interval is refused and adds the third warning.
    a.AppendInterval(1.0f);
    EXPECT_EQ(capture.Count(eng::LogLevel::Warning), 3u);
}

TEST_F(Sequence, UnscaledSequenceRunsWhilePaused) {
    eng::Transform& t = MakeObject("window");
    bool opened = false;
    auto seq = Tweens::CreateSequence();
    seq.Append(Tweens::Scale(t, 0.0f, 0.3f)).OnComplete([&] { opened = true; }).SetUnscaled();
    // Scaled time stands still while unscaled time advances by 0.1 s a tick, which covers the 0.3
    // s. Setting the sequence to unscaled is enough; the tween inside needs no setting of its own.
    Tick(3, 0.0f, 0.1f);
    EXPECT_TRUE(opened);
}

TEST_F(Sequence, NestedSequencesPlayAsOneItem) {
    eng::Transform& t = MakeObject("t");
    auto inner = Tweens::CreateSequence();
    inner.Append(Tweens::LocalMove(t, {1, 0, 0}, 0.2f).SetEase(Ease::Linear)).AppendInterval(0.2f);
    auto outer = Tweens::CreateSequence();
    outer.Append(inner).Append(Tweens::LocalMove(t, {1, 1, 0}, 0.2f).SetEase(Ease::Linear));
    // The inner sequence counts with its trailing wait: 0.2 + 0.2 = 0.4 s, plus the outer move's
    // 0.2 s.
    EXPECT_FLOAT_EQ(outer.Get()->Duration(), 0.6f);
    Tick(5, 0.1f);
    // At 0.5 s the outer move, which began at 0.4, is halfway up.
    EXPECT_NEAR(t.LocalPosition().y, 0.5f, 1e-4f);
    // Placing the inner sequence takes it out of the manager's count, so just the outer one
    // remains.
    EXPECT_EQ(eng::TweenManager::Main().Count(), 1u);
}

}  // namespace
