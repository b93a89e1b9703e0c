// A timeline of tweens, intervals and callbacks that plays as one tween. Nested tweens start
// (capture their start values) when the timeline first reaches them, so consecutive moves of one
// object chain naturally. The timeline itself runs linearly; ease the tweens inside it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace eng {

class Sequence final : public Tween {
public:
    Sequence() = default;

    // Each returns false (and logs why) when `tween` cannot be placed: it is empty, already
    // playing, already in a sequence, this sequence itself, or this sequence has started.
    // Append: after everything so far. Insert: at `time` seconds from the sequence's start.
    // Join: at the start of the last appended or inserted tween.
    bool Append(const std::shared_ptr<Tween>& tween);
    bool Join(const std::shared_ptr<Tween>& tween);
    bool Insert(float time, const std::shared_ptr<Tween>& tween);
    bool AppendInterval(float seconds);
    bool PrependInterval(float seconds);
    bool AppendCallback(std::function<void()> callback);
    bool InsertCallback(float time, std::function<void()> callback);

    std::size_t ItemCount() const { return items_.size(); }

protected:
    bool Render(float local) override;

private:
    struct Item {
        float start = 0.0f;
        std::shared_ptr<Tween> tween;
        std::function<void()> callback;
        bool done = false;
    };
    bool CanEdit() const;
    bool RenderAt(float local);
    bool Place(float start, std::shared_ptr<Tween> tween, std::function<void()> callback);

    std::vector<Item> items_;
    float lastStart_ = 0.0f;
    float rendered_ = -1.0f;  // the last timeline time shown
};

}  // namespace eng
