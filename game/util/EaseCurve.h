// The easing curve set: the enumeration EaseCurve and the curve interface ICurve. Timed animations
// step t from 0 to 1 themselves and shape it with a curve.
#pragma once

#include <cstdint>

enum class EaseCurve : std::int32_t {
    Linear = 0,
    InSine = 1,
    OutSine = 2,
    InOutSine = 3,
    InQuad = 4,
    OutQuad = 5,
    InOutQuad = 6,
    InCubic = 7,
    OutCubic = 8,
    InOutCubic = 9,
    InQuart = 10,
    OutQuart = 11,
    InOutQuart = 12,
    InQuint = 13,
    OutQuint = 14,
    InOutQuint = 15,
    InExpo = 16,
    OutExpo = 17,
    InOutExpo = 18,
    InCirc = 19,
    OutCirc = 20,
    InOutCirc = 21,
    InOutBack = 22,
    InBack = 23,
    OutBack = 24,
    InBounce = 25,
    OutBounce = 26,
    InOutBounce = 27,
    InElastic = 28,
    OutElastic = 29,
    InOutElastic = 30,
};

// Number of members (values 0 .. kEaseCurveCount - 1).
inline constexpr std::int32_t kEaseCurveCount = 31;

// One easing curve. Stateless; the shared instances come from BuiltInCurve::GetCurve.
class ICurve {
public:
    virtual ~ICurve() = default;
    // x already clamped to 0..1; every curve gives 0 at 0 and 1 at 1. Single precision in and
    // out; powers, roots, sines and cosines are computed in double from the float argument.
    virtual float Evaluate(float x) const = 0;
};
