// Creating tweens: moves, scales, paths, fades and plain values, each added to
// TweenManager::Main() and returned as a handle. Every tween defaults to out-quad easing and
// scaled time, starts from the target's value when its delay is over, and stops silently when
// its target is deleted.
#pragma once

#include <concepts>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Transform.h"
#include "engine/tween/TweenHandle.h"

namespace eng {

// What Tweens::Fade works on: a scene component with an alpha of its own (a canvas group), or
// with a colour whose alpha fades (an image, a text).
template <class T>
concept HasAlpha = std::derived_from<T, Object> && requires(T& t, float a) {
    { t.Alpha() } -> std::convertible_to<float>;
    t.SetAlpha(a);
};
template <class T>
concept HasColorAlpha = std::derived_from<T, Object> && requires(T& t, glm::vec4 c) {
    { t.Color() } -> std::convertible_to<glm::vec4>;
    t.SetColor(c);
};
template <class T>
concept Fadable = HasAlpha<T> || HasColorAlpha<T>;

class Tweens {
public:
    // World position / local position / local scale of `transform` to `to`.
    static TweenHandle Move(Transform& transform, const glm::vec3& to, float duration);
    static TweenHandle LocalMove(Transform& transform, const glm::vec3& to, float duration);
    static TweenHandle Scale(Transform& transform, const glm::vec3& to, float duration);
    static TweenHandle Scale(Transform& transform, float to, float duration);

    // Along a Catmull-Rom path in full 3D that starts at the transform's position (world, or
    // local for LocalPath) and runs through `waypoints`, at constant speed; `resolution` samples
    // per segment. A first waypoint equal to the start adds nothing.
    static TweenHandle Path(Transform& transform, std::vector<glm::vec3> waypoints, float duration,
                            int resolution = 10);
    static TweenHandle LocalPath(Transform& transform, std::vector<glm::vec3> waypoints,
                                 float duration, int resolution = 10);

    // Any float property: `getter` gives the start value when the tween starts, `setter` gets
    // every new value. Link it (SetLink) to the object the property belongs to.
    static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter,
                          float to, float duration);
    // Alpha of `target` (see Fadable), linked to it; a colour keeps its red, green and blue.
    template <Fadable T>
    static TweenHandle Fade(T& target, float to, float duration) {
        T* t = &target;
        // The link stops the tween before the pointer could dangle.
        if constexpr (HasAlpha<T>) {
            return To([t] { return static_cast<float>(t->Alpha()); },
                      [t](float a) { t->SetAlpha(a); }, to, duration)
                .SetLink(&target);
        } else {
            return To([t] { return glm::vec4(t->Color()).a; },
                      [t](float a) {
                          glm::vec4 c = t->Color();
                          c.a = a;
                          t->SetColor(c);
                      },
                      to, duration)
                .SetLink(&target);
        }
    }
    // From `from` to `to`, handing every value to `onUpdate`.
    static TweenHandle Value(float from, float to, float duration,
                             std::function<void(float)> onUpdate);

    // An empty sequence, already in the manager; fill it before the next tween update.
    static SequenceHandle CreateSequence();
};

}  // namespace eng
