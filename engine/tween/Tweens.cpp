// The concrete tweens behind the Tweens factories: transform properties, paths and floats.
#include "engine/tween/Tweens.h"

#include <memory>
#include <optional>
#include <utility>

#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/TweenManager.h"

namespace eng {
namespace {

enum class TransformProperty { Position, LocalPosition, LocalScale };

// Moves one vector property of a transform along a straight line. The transform is held weakly and
// looked up again on every call, so its deletion makes Startup or Render return false and ends the
// tween.
class TransformTween final : public Tween {
public:
    TransformTween(Transform& t, TransformProperty property, const glm::vec3& to, float duration)
        : Tween(duration), transform_(&t), property_(property), to_(to) {
        SetTarget(&t);
    }

protected:
    bool Startup() override {
        Transform* t = transform_.Get();
        if (!t) return false;
        // Reading here rather than in the constructor lets a delayed or sequenced tween start from
        // wherever earlier tweens left the transform.
        from_ = Read(*t);
        return true;
    }
    bool Render(float local) override {
        Transform* t = transform_.Get();
        if (!t) return false;
        // A zero duration would divide 0 by 0; using progress 1 puts the transform straight at its
        // end value.
        const float e = EaseValue(Duration() > 0.0f ? local / Duration() : 1.0f);
        // From 2 to 10, an eased value of 0.75 gives 8; a curve that overshoots to 1.1 gives 10.8,
        // past the target.
        Write(*t, from_ + (to_ - from_) * e);
        return true;
    }

private:
    glm::vec3 Read(const Transform& t) const {
        switch (property_) {
            case TransformProperty::Position:
                return t.Position();
            case TransformProperty::LocalPosition:
                return t.LocalPosition();
            case TransformProperty::LocalScale:
                return t.LocalScale();
        }
        // Reached only if property_ holds none of the listed values; it gives every path a return
        // value.
        return {};
    }
    void Write(Transform& t, const glm::vec3& v) const {
        switch (property_) {
            case TransformProperty::Position:
                t.SetPosition(v);
                break;
            case TransformProperty::LocalPosition:
                t.SetLocalPosition(v);
                break;
            case TransformProperty::LocalScale:
                t.SetLocalScale(v);
                break;
        }
    }

    WeakRef<Transform> transform_;
    TransformProperty property_;
    glm::vec3 from_{0.0f};
    glm::vec3 to_;
};

// Follows a curve whose first point is known only at startup, so the constructor just stores the
// waypoints and Startup builds the path from them.
class PathTween final : public Tween {
public:
    // `local` picks the space for both reading the start and writing the result, so the waypoints
    // must be given in that same space.
    PathTween(Transform& t, std::vector<glm::vec3> waypoints, float duration, int resolution,
              bool local)
        : Tween(duration),
          transform_(&t),
          waypoints_(std::move(waypoints)),
          resolution_(resolution),
          local_(local) {
        SetTarget(&t);
    }

protected:
    bool Startup() override {
        Transform* t = transform_.Get();
        if (!t) return false;
        std::vector<glm::vec3> points;
        // One extra slot for the transform's current position, which goes in front of the
        // waypoints.
        points.reserve(waypoints_.size() + 1);
        points.push_back(local_ ? t->LocalPosition() : t->Position());
        points.insert(points.end(), waypoints_.begin(), waypoints_.end());
        path_.emplace(std::move(points), resolution_);
        return true;
    }
    bool Render(float local) override {
        Transform* t = transform_.Get();
        if (!t) return false;
        // Dereferencing path_ relies on the order in Tween::Evaluate: Render runs only after
        // Startup has succeeded, and a failed Startup ends the tween for good.
        const glm::vec3 p =
            path_->PointAtFraction(EaseValue(Duration() > 0.0f ? local / Duration() : 1.0f));
        if (local_) {
            t->SetLocalPosition(p);
        } else {
            t->SetPosition(p);
        }
        return true;
    }

private:
    WeakRef<Transform> transform_;
    std::vector<glm::vec3> waypoints_;
    int resolution_;
    bool local_;
    // Empty until Startup fills it.
    std::optional<CatmullRomPath> path_;
};

// Interpolates a number through callbacks. It knows no scene object, so Startup and Render cannot
// report a lost target; only a link set with SetLink stops it when the object behind the callbacks
// is deleted.
class FloatTween final : public Tween {
public:
    FloatTween(std::function<float()> getter, std::function<void(float)> setter, float from,
               float to, float duration)
        : Tween(duration),
          getter_(std::move(getter)),
          setter_(std::move(setter)),
          from_(from),
          to_(to) {}

protected:
    bool Startup() override {
        // A getter overrides the constructor's start value; without one, that value stands.
        if (getter_) from_ = getter_();
        return true;
    }
    bool Render(float local) override {
        const float e = EaseValue(Duration() > 0.0f ? local / Duration() : 1.0f);
        // Without a setter the tween still runs its time and completes, so its completion callback
        // fires as usual.
        if (setter_) setter_(from_ + (to_ - from_) * e);
        return true;
    }

private:
    std::function<float()> getter_;
    std::function<void(float)> setter_;
    float from_;
    float to_;
};

// Builds a tween, hands it to the main manager and returns a handle. The handle is weak, so the
// manager's shared pointer is what keeps the tween alive after this returns. If the tween is later
// placed in a sequence, the sequence shares ownership and the manager drops its own entry when it
// next compacts.
template <class T, class... Args>
TweenHandle Register(Args&&... args) {
    auto tween = std::make_shared<T>(std::forward<Args>(args)...);
    TweenManager::Main().Add(tween);
    return TweenHandle(tween);
}

}  // namespace

TweenHandle Tweens::Move(Transform& transform, const glm::vec3& to, float duration) {
    return Register<TransformTween>(transform, TransformProperty::Position, to, duration);
}

TweenHandle Tweens::LocalMove(Transform& transform, const glm::vec3& to, float duration) {
    return Register<TransformTween>(transform, TransformProperty::LocalPosition, to, duration);
}

TweenHandle Tweens::Scale(Transform& transform, const glm::vec3& to, float duration) {
    return Register<TransformTween>(transform, TransformProperty::LocalScale, to, duration);
}

TweenHandle Tweens::Scale(Transform& transform, float to, float duration) {
    // One factor for all three axes: 2 becomes (2, 2, 2).
    return Scale(transform, glm::vec3(to), duration);
}

TweenHandle Tweens::Path(Transform& transform, std::vector<glm::vec3> waypoints, float duration,
                         int resolution) {
    return Register<PathTween>(transform, std::move(waypoints), duration, resolution, false);
}

TweenHandle Tweens::LocalPath(Transform& transform, std::vector<glm::vec3> waypoints,
                              float duration, int resolution) {
    return Register<PathTween>(transform, std::move(waypoints), duration, resolution, true);
}

TweenHandle Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to,
                       float duration) {
    // The 0 is replaced by the getter's result at startup and is the real start value only when
    // the getter is empty.
    return Register<FloatTween>(std::move(getter), std::move(setter), 0.0f, to, duration);
}

TweenHandle Tweens::Value(float from, float to, float duration,
                          std::function<void(float)> onUpdate) {
    // With no getter, `from` stays the start value however long the delay is.
    return Register<FloatTween>(nullptr, std::move(onUpdate), from, to, duration);
}

// Register would return a plain TweenHandle, which cannot add items, so the same steps are
// repeated here for a SequenceHandle. A sequence left empty has duration 0 and completes in its
// first update, after which it takes no more items.
SequenceHandle Tweens::CreateSequence() {
    auto sequence = std::make_shared<Sequence>();
    TweenManager::Main().Add(sequence);
    return SequenceHandle(sequence);
}

}  // namespace eng
