// Owns the running top-level tweens and advances them once per frame: scaled ones first, then
// unscaled ones, each in creation order. The app loop's Tweens phase drives the main manager.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/AppLoop.h"
#include "engine/tween/Tween.h"

namespace eng {

class TweenManager {
public:
    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager that Tweens:: factories add to.
    static TweenManager& Main();
    // Hooks Main() into `loop`'s Tweens phase (Time::DeltaTime, then Time::UnscaledDeltaTime).
    static AppLoop::HookId Attach(AppLoop& loop, int order = 0);

    // Takes shared ownership; the tween first advances in the next Update.
    void Add(std::shared_ptr<Tween> tween);

    // One frame. Tweens added during the pass first advance next frame.
    void Update(float scaledDelta, float unscaledDelta);

    // Stops every top-level tween with this target key (see Tween::SetTarget); returns how many.
    std::size_t Kill(const void* target, bool complete = false);
    void KillAll(bool complete = false);

    // Live top-level tweens (sequences count once).
    std::size_t Count() const;

private:
    void Pass(bool unscaled, float dt, std::size_t count);
    void Compact();

    std::vector<std::shared_ptr<Tween>> tweens_;
    int updating_ = 0;
};

}  // namespace eng
