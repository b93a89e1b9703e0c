// The tween base: a timed change over a duration with delay, easing, scaled or unscaled time, an
// optional link to a scene object, and a completion callback. Concrete tweens (Tweens.h) say what
// they change; TweenManager or a Sequence advances them. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "engine/scene/Object.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Ease.h"

namespace eng {

class Sequence;
class TweenManager;

using EaseFunction = std::function<float(float)>;

// Frame deltas are floats (0.02f is a little under 0.02), so a tween whose end is this close is
// treated as having reached it; otherwise a 0.2 s tween at 0.02 s frames would need an 11th frame.
inline constexpr double kTweenTimeSlack = 1e-4;

class Tween {
public:
    enum class State { Waiting, Playing, Complete, Killed };

    Tween() = default;
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings; meant to be set right after creation, before the first update.
    void SetEase(Ease ease) {
        ease_ = ease;
        customEase_ = nullptr;
    }
    // A curve of the caller's (the game's own easing curves); null goes back to the named ease.
    void SetEase(EaseFunction curve) { customEase_ = std::move(curve); }
    void SetDelay(float seconds) { delay_ = seconds > 0.0f ? seconds : 0.0f; }
    void SetUnscaled(bool unscaled) { unscaled_ = unscaled; }
    void SetOnComplete(std::function<void()> callback) { onComplete_ = std::move(callback); }
    // The tween stops silently (no completion callback) once `object` is deleted.
    void SetLink(Object* object);
    // A key for TweenManager::Kill(target); transform tweens use their transform.
    void SetTarget(const void* target) { target_ = target; }

    State GetState() const { return *state_; }
    bool IsAlive() const { return *state_ == State::Waiting || *state_ == State::Playing; }
    // The state in a block of its own, so handles can tell how a tween ended after it is gone.
    std::shared_ptr<const State> SharedState() const { return state_; }
    bool IsUnscaled() const { return unscaled_; }
    bool IsNested() const { return nested_; }
    // True when the tween stopped because its target or linked object was deleted.
    bool LostTarget() const { return lostTarget_; }
    const void* Target() const { return target_; }
    float Delay() const { return delay_; }
    float Duration() const { return duration_; }
    // Seconds advanced since creation, delay included.
    float Elapsed() const { return static_cast<float>(elapsed_); }

    // Stops the tween. With `complete`, it first jumps to its end state and its completion
    // callback runs; without, it stays where it is and the callback never runs. From inside the
    // tween's own update (a sequence callback killing its sequence) it always stops uncompleted.
    void Kill(bool complete = false);

    // Advances by `dt` seconds; false once the tween has finished (completed or stopped).
    bool Advance(float dt);

protected:
    explicit Tween(float duration) : duration_(duration > 0.0f ? duration : 0.0f) {}
    void SetDuration(float seconds) { duration_ = seconds > 0.0f ? seconds : 0.0f; }
    float EaseValue(float progress) const;
    // Called once when the delay is over: capture start values. False when the target is gone.
    virtual bool Startup() { return true; }
    // Shows the tween at `local` seconds after its delay (0..Duration()). False when the target
    // is gone; the tween then stops silently.
    virtual bool Render(float local) = 0;

private:
    friend class Sequence;
    bool Evaluate();

    Ease ease_ = kDefaultEase;
    EaseFunction customEase_;
    float delay_ = 0.0f;
    float duration_ = 0.0f;
    double elapsed_ = 0.0;
    bool unscaled_ = false;
    bool started_ = false;
    bool nested_ = false;
    bool evaluating_ = false;
    bool linked_ = false;
    bool lostTarget_ = false;
    std::shared_ptr<State> state_ = std::make_shared<State>(State::Waiting);
    WeakRef<Object> link_;
    const void* target_ = nullptr;
    std::function<void()> onComplete_;
};

}  // namespace eng
