// Easing curves for tweens: the common set of Penner curves by name. A tween maps its linear
// progress 0..1 through one of these; Back and Elastic overshoot, every curve ends at 1.
#pragma once

#include <optional>
#include <string_view>

namespace eng {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The curve a tween gets unless it sets one.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// f(t) for t in [0, 1] (clamped); f(0) = 0 and f(1) = 1 for every curve.
float Evaluate(Ease ease, float t);

// "OutQuad" <-> Ease::OutQuad, for templates and the console. Unknown names give nullopt.
std::string_view ToString(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace eng
