// Items are kept sorted by start time (ties in the order added), so one render pass walks them in
// timeline order even when a long frame crosses several of them.
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {

bool Sequence::CanEdit() const {
    if (GetState() != State::Waiting || Elapsed() > 0.0f) {
        Log::Warning("tween sequence: items can only be added before the sequence starts playing");
        return false;
    }
    return true;
}

bool Sequence::Place(float start, std::shared_ptr<Tween> tween, std::function<void()> callback) {
    if (!CanEdit()) return false;
    start = std::max(0.0f, start);
    if (tween) {
        if (tween.get() == this || tween->nested_ || tween->Elapsed() > 0.0f ||
            tween->GetState() != State::Waiting) {
            Log::Warning(
                "tween sequence: a tween that is playing, finished or already in a sequence "
                "cannot be added");
            return false;
        }
        tween->nested_ = true;
        SetDuration(std::max(Duration(), start + tween->Delay() + tween->Duration()));
    } else {
        SetDuration(std::max(Duration(), start));
    }
    auto at = std::upper_bound(items_.begin(), items_.end(), start,
                               [](float s, const Item& item) { return s < item.start; });
    items_.insert(at, Item{start, std::move(tween), std::move(callback), false});
    return true;
}

bool Sequence::Append(const std::shared_ptr<Tween>& tween) {
    if (!tween) return false;
    const float start = Duration();
    if (!Place(start, tween, nullptr)) return false;
    lastStart_ = start;
    return true;
}

bool Sequence::Join(const std::shared_ptr<Tween>& tween) {
    if (!tween) return false;
    return Place(lastStart_, tween, nullptr);
}

bool Sequence::Insert(float time, const std::shared_ptr<Tween>& tween) {
    if (!tween) return false;
    if (!Place(time, tween, nullptr)) return false;
    lastStart_ = std::max(0.0f, time);
    return true;
}

bool Sequence::AppendInterval(float seconds) {
    if (!CanEdit()) return false;
    SetDuration(Duration() + std::max(0.0f, seconds));
    return true;
}

bool Sequence::PrependInterval(float seconds) {
    if (!CanEdit()) return false;
    const float shift = std::max(0.0f, seconds);
    for (Item& item : items_) item.start += shift;
    lastStart_ += shift;
    SetDuration(Duration() + shift);
    return true;
}

bool Sequence::AppendCallback(std::function<void()> callback) {
    if (!callback) return false;
    return Place(Duration(), nullptr, std::move(callback));
}

bool Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (!callback) return false;
    return Place(time, nullptr, std::move(callback));
}

bool Sequence::Render(float local) {
    // A long frame may cross several item starts and ends; showing the timeline at each of them
    // in turn keeps callbacks and completions in time order and chains start values correctly.
    for (;;) {
        float next = local;
        for (const Item& item : items_) {
            if (item.done) continue;
            const float end =
                item.tween ? item.start + item.tween->Delay() + item.tween->Duration() : item.start;
            if (item.start > rendered_ && item.start < next) next = item.start;
            if (end > rendered_ && end < next) next = end;
        }
        if (!RenderAt(next)) return false;
        if (!IsAlive()) return true;
        rendered_ = next;
        if (next >= local) return true;
    }
}

bool Sequence::RenderAt(float local) {
    // Index loop: a callback may kill this sequence (the loop then stops) but cannot add items.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Item& item = items_[i];
        if (item.done) continue;
        if (local + static_cast<float>(kTweenTimeSlack) < item.start) break;
        if (item.callback) {
            item.done = true;
            auto callback = item.callback;
            callback();
            if (!IsAlive()) return true;
            continue;
        }
        Tween& t = *item.tween;
        if (!t.IsAlive()) {
            // Killed through its own handle: it simply drops out of the timeline.
            item.done = true;
            continue;
        }
        t.elapsed_ = static_cast<double>(local) - static_cast<double>(item.start);
        if (!t.Evaluate()) {
            item.done = true;
            // A nested tween whose target was deleted takes the whole sequence with it, since
            // what follows usually belongs to that same object.
            if (t.GetState() == State::Killed && t.lostTarget_) return false;
        }
        if (!IsAlive()) return true;
    }
    return true;
}

}  // namespace eng
