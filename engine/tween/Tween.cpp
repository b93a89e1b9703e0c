// The shared tween life cycle: delay, startup, render, completion, and the two ways to stop.
#include "engine/tween/Tween.h"

#include <algorithm>

namespace eng {

void Tween::SetLink(Object* object) {
    // A null object gives an empty link_, just as an expired one does; linked_ tells the two
    // apart, so a tween that was never linked is not stopped in Evaluate.
    link_ = WeakRef<Object>(object);
    linked_ = object != nullptr;
}

float Tween::EaseValue(float progress) const {
    // The clamp covers only the input: a custom curve may still return values outside 0..1 to
    // overshoot.
    return customEase_ ? customEase_(std::clamp(progress, 0.0f, 1.0f))
                       : eng::Evaluate(ease_, progress);
}

bool Tween::Advance(float dt) {
    if (!IsAlive()) return false;
    if (dt > 0.0f) elapsed_ += static_cast<double>(dt);
    return Evaluate();
}

// Advance calls this after adding time, while a Sequence writes elapsed_ itself first. True means
// the tween is still waiting or playing.
bool Tween::Evaluate() {
    if (!IsAlive()) return false;
    if (linked_ && !link_) {
        lostTarget_ = true;
        *state_ = State::Killed;
        return false;
    }
    double local = elapsed_ - static_cast<double>(delay_);
    // During the delay started_ stays false, so Startup captures its values only when the delay
    // has run out.
    if (local + kTweenTimeSlack < 0.0) return true;
    const bool reachedEnd = local + kTweenTimeSlack >= static_cast<double>(duration_);
    local = reachedEnd ? static_cast<double>(duration_) : std::max(0.0, local);
    // While this is set, a Kill(true) arriving from inside Startup or Render cannot re-enter
    // Evaluate.
    evaluating_ = true;
    bool ok = true;
    if (!started_) {
        started_ = true;
        *state_ = State::Playing;
        ok = Startup();
    }
    if (ok) ok = Render(static_cast<float>(local));
    evaluating_ = false;
    if (!ok) {
        lostTarget_ = true;
        *state_ = State::Killed;
    }
    // Render may have run a callback that killed this tween; leaving here keeps Killed from being
    // overwritten by Complete.
    if (!IsAlive()) return false;
    if (reachedEnd) {
        *state_ = State::Complete;
        if (onComplete_) {
            // Moved out first: the callback may drop the last handle to this tween's owner.
            auto callback = std::move(onComplete_);
            callback();
        }
        return false;
    }
    return true;
}

void Tween::Kill(bool complete) {
    if (!IsAlive()) return;
    if (complete && !evaluating_) {
        // With delay 1 and duration 2, elapsed_ becomes at least 3, so local reaches 2 and
        // Evaluate takes the completion branch, running Startup first if the tween was still
        // waiting.
        elapsed_ = std::max(elapsed_, static_cast<double>(delay_) + static_cast<double>(duration_));
        Evaluate();
    }
    if (IsAlive()) *state_ = State::Killed;
}

}  // namespace eng
