// Handles to tweens and sequences: fluent settings right after creation, and Kill / Complete /
// state queries later. A handle does not keep its tween alive; once the tween has finished, or
// the manager dropped it, every call is a harmless no-op and IsActive() is false.
#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace eng {

template <class Self>
class TweenControls {
public:
    Self& SetEase(Ease ease) {
        return Do([&](Tween& t) { t.SetEase(ease); });
    }
    Self& SetEase(EaseFunction curve) {
        return Do([&](Tween& t) { t.SetEase(std::move(curve)); });
    }
    Self& SetDelay(float seconds) {
        return Do([&](Tween& t) { t.SetDelay(seconds); });
    }
    // Unscaled tweens run on unscaled time: on while the game is paused or slowed.
    Self& SetUnscaled(bool unscaled = true) {
        return Do([&](Tween& t) { t.SetUnscaled(unscaled); });
    }
    // Runs once when the tween completes (also on Kill(true)); never when it is killed or when
    // its target was deleted.
    Self& OnComplete(std::function<void()> callback) {
        return Do([&](Tween& t) { t.SetOnComplete(std::move(callback)); });
    }
    Self& SetLink(Object* object) {
        return Do([&](Tween& t) { t.SetLink(object); });
    }
    Self& SetTarget(const void* target) {
        return Do([&](Tween& t) { t.SetTarget(target); });
    }

    // Without `complete` the tween stops where it is and its completion callback never runs.
    void Kill(bool complete = false) const {
        if (auto t = tween_.lock()) t->Kill(complete);
    }
    void Complete() const { Kill(true); }

    // Still waiting for its delay or playing.
    bool IsActive() const {
        auto t = tween_.lock();
        return t && t->IsAlive();
    }
    // Ran to its end (or was killed with completion); stays true after the tween is gone.
    bool IsComplete() const { return state_ && *state_ == Tween::State::Complete; }
    explicit operator bool() const { return IsActive(); }
    void Reset() {
        tween_.reset();
        state_.reset();
    }
    std::shared_ptr<Tween> Get() const { return tween_.lock(); }

protected:
    TweenControls() = default;
    explicit TweenControls(const std::shared_ptr<Tween>& tween)
        : tween_(tween), state_(tween ? tween->SharedState() : nullptr) {}

    template <class F>
    Self& Do(F&& f) {
        if (auto t = tween_.lock()) f(*t);
        return static_cast<Self&>(*this);
    }

    std::weak_ptr<Tween> tween_;
    std::shared_ptr<const Tween::State> state_;
};

class TweenHandle : public TweenControls<TweenHandle> {
public:
    TweenHandle() = default;
    explicit TweenHandle(const std::shared_ptr<Tween>& tween) : TweenControls(tween) {}
};

// A handle to a Sequence; items are added before it starts playing (the frame it was created).
class SequenceHandle : public TweenControls<SequenceHandle> {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(const std::shared_ptr<Sequence>& sequence)
        : TweenControls(sequence), sequence_(sequence) {}

    SequenceHandle& Append(const TweenHandle& tween) {
        return Edit([&](Sequence& s) { s.Append(tween.Get()); });
    }
    SequenceHandle& Append(const SequenceHandle& other) {
        return Edit([&](Sequence& s) { s.Append(other.Get()); });
    }
    SequenceHandle& Join(const TweenHandle& tween) {
        return Edit([&](Sequence& s) { s.Join(tween.Get()); });
    }
    SequenceHandle& Join(const SequenceHandle& other) {
        return Edit([&](Sequence& s) { s.Join(other.Get()); });
    }
    SequenceHandle& Insert(float time, const TweenHandle& tween) {
        return Edit([&](Sequence& s) { s.Insert(time, tween.Get()); });
    }
    SequenceHandle& AppendInterval(float seconds) {
        return Edit([&](Sequence& s) { s.AppendInterval(seconds); });
    }
    SequenceHandle& PrependInterval(float seconds) {
        return Edit([&](Sequence& s) { s.PrependInterval(seconds); });
    }
    SequenceHandle& AppendCallback(std::function<void()> callback) {
        return Edit([&](Sequence& s) { s.AppendCallback(std::move(callback)); });
    }
    SequenceHandle& InsertCallback(float time, std::function<void()> callback) {
        return Edit([&](Sequence& s) { s.InsertCallback(time, std::move(callback)); });
    }

    operator TweenHandle() const { return TweenHandle(tween_.lock()); }

private:
    template <class F>
    SequenceHandle& Edit(F&& f) {
        if (auto s = sequence_.lock()) f(*s);
        return *this;
    }
    std::weak_ptr<Sequence> sequence_;
};

}  // namespace eng
