// Finished tweens are erased after the pass; the vector is only compacted when no pass runs, so
// callbacks that create or kill tweens never invalidate the walk.
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace eng {

TweenManager& TweenManager::Main() {
    static TweenManager manager;
    return manager;
}

AppLoop::HookId TweenManager::Attach(AppLoop& loop, int order) {
    return loop.Hook(
        FramePhase::Tweens, "tweens",
        [] { Main().Update(Time::DeltaTime(), Time::UnscaledDeltaTime()); }, order);
}

void TweenManager::Add(std::shared_ptr<Tween> tween) {
    if (tween) tweens_.push_back(std::move(tween));
}

void TweenManager::Pass(bool unscaled, float dt, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        // The vector may reallocate when a callback adds tweens, but nothing is erased before the
        // pass ends, so the tween itself stays put.
        Tween* t = tweens_[i].get();
        if (t->IsUnscaled() == unscaled && !t->IsNested() && t->IsAlive()) t->Advance(dt);
    }
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    ++updating_;
    const std::size_t count = tweens_.size();
    Pass(false, scaledDelta, count);
    Pass(true, unscaledDelta, count);
    --updating_;
    Compact();
}

std::size_t TweenManager::Kill(const void* target, bool complete) {
    std::size_t killed = 0;
    ++updating_;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        Tween* t = tweens_[i].get();
        if (t->Target() == target && !t->IsNested() && t->IsAlive()) {
            t->Kill(complete);
            ++killed;
        }
    }
    --updating_;
    Compact();
    return killed;
}

void TweenManager::KillAll(bool complete) {
    ++updating_;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        Tween* t = tweens_[i].get();
        if (!t->IsNested()) t->Kill(complete);
    }
    --updating_;
    Compact();
}

std::size_t TweenManager::Count() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(),
                      [](const auto& t) { return t->IsAlive() && !t->IsNested(); }));
}

void TweenManager::Compact() {
    if (updating_ > 0) return;
    std::erase_if(tweens_, [](const auto& t) { return !t->IsAlive() || t->IsNested(); });
}

}  // namespace eng
