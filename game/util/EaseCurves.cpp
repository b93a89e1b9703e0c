// Curve formulas. Sub-expressions of x are float arithmetic; pow, sqrt, sin and cos run in double
// on those float values and the result is rounded to float once.
#include "game/util/EaseCurves.h"

#include <cmath>
#include <numbers>

namespace {

// The overshoot of the back curves. kC3 must stay kC1 + 1: at x = 1 InBackCurve gives kC3 - kC1,
// which has to come out as 1. kC2 and kTwoC2PlusOne are tied the same way for InOutBackCurve, so
// change a pair together.
constexpr float kC1 = 1.70158f;
constexpr float kC3 = 2.70158f;               // c1 + 1
constexpr float kC2 = 2.5949094f;             // c1 * 1.525
constexpr float kTwoC2PlusOne = 7.189819f;    // 2 (c2 + 1)
// Angle per unit of the scaled x in the elastic curves. With 10x a full swing takes 3 units, or
// 0.3 of x; kC5 with 20x takes 4.5 units, or 0.225 of x.
constexpr float kC4 = 2.0943952f;             // 2 pi / 3
constexpr float kC5 = 1.3962635f;             // 2 pi / 4.5
constexpr float kHalfPi = 1.5707964f;

// 7.5625 is 2.75 squared, so the first arc reaches exactly 1 at x = 1 / 2.75. Each offset is the
// middle of its arc's interval, for example 1.5 between 1 and 2, which is what makes neighbouring
// arcs meet at 1.
constexpr float kBounceK = 7.5625f;
constexpr float kBounceStep1 = 0.36363637f;   // 1 / 2.75
constexpr float kBounceStep2 = 0.72727275f;   // 2 / 2.75
constexpr double kBounceStep3 = 0.9090909090909091;  // 2.5 / 2.75, compared in double
constexpr float kBounceOffset1 = 0.54545456f; // 1.5 / 2.75
constexpr float kBounceOffset2 = 0.8181818f;  // 2.25 / 2.75
constexpr float kBounceOffset3 = 0.95454544f; // 2.625 / 2.75

double D(float v) { return static_cast<double>(v); }
float F(double v) { return static_cast<float>(v); }
double Pow(float base, int exponent) { return std::pow(D(base), exponent); }
double Exp2(float exponent) { return std::pow(2.0, D(exponent)); }

// Four parabolas, each touching 1 where the next begins; the added constants are the low points of
// the later arcs. For x = 0.5 the second arc applies: t is about -0.04545, and 7.5625 * t * t +
// 0.75 gives 0.765625.
float Bounce(float x) {
    if (x < kBounceStep1) return kBounceK * x * x;
    if (x < kBounceStep2) {
        const float t = x - kBounceOffset1;
        return kBounceK * t * t + 0.75f;
    }
    if (D(x) < kBounceStep3) {
        const float t = x - kBounceOffset2;
        return kBounceK * t * t + 0.9375f;
    }
    const float t = x - kBounceOffset3;
    return kBounceK * t * t + 0.984375f;
}

}  // namespace

float LinearCurve::Evaluate(float x) const { return x; }

float InSineCurve::Evaluate(float x) const { return F(1.0 - std::cos(D(x * kHalfPi))); }
float OutSineCurve::Evaluate(float x) const { return F(std::sin(D(x * kHalfPi))); }
// Multiplies by pi in double, unlike the two sine curves above, which round x * kHalfPi to float
// first. Swapping one form for the other can change the last bits of the result.
float InOutSineCurve::Evaluate(float x) const { return F(-(std::cos(std::numbers::pi * D(x)) - 1.0) / 2.0); }

float InQuadCurve::Evaluate(float x) const { return F(Pow(x, 2)); }
float OutQuadCurve::Evaluate(float x) const { return F(1.0 - Pow(1.0f - x, 2)); }
float InOutQuadCurve::Evaluate(float x) const {
    // The factor 2 makes both halves reach 0.5 at x = 0.5: 2 * 0.25 and 1 - 2 * 0.25. Higher
    // powers need 4, 8 and 16 for the same join.
    return x < 0.5f ? F(2.0 * Pow(x, 2)) : F(1.0 - 2.0 * Pow(1.0f - x, 2));
}

float InCubicCurve::Evaluate(float x) const { return F(Pow(x, 3)); }
float OutCubicCurve::Evaluate(float x) const { return F(1.0 + Pow(x - 1.0f, 3)); }
float InOutCubicCurve::Evaluate(float x) const {
    // An odd power keeps the sign of x - 1, so the second half adds a negative term where the even
    // powers subtract a positive one. At x = 0.75: 1 + 4 * (-0.015625) = 0.9375.
    return x < 0.5f ? F(4.0 * Pow(x, 3)) : F(1.0 + 4.0 * Pow(x - 1.0f, 3));
}

float InQuartCurve::Evaluate(float x) const { return F(Pow(x, 4)); }
float OutQuartCurve::Evaluate(float x) const { return F(1.0 - Pow(x - 1.0f, 4)); }
float InOutQuartCurve::Evaluate(float x) const {
    return x < 0.5f ? F(8.0 * Pow(x, 4)) : F(1.0 - 8.0 * Pow(x - 1.0f, 4));
}

float InQuintCurve::Evaluate(float x) const { return F(Pow(x, 5)); }
float OutQuintCurve::Evaluate(float x) const { return F(1.0 + Pow(x - 1.0f, 5)); }
float InOutQuintCurve::Evaluate(float x) const {
    return x < 0.5f ? F(16.0 * Pow(x, 5)) : F(1.0 + 16.0 * Pow(x - 1.0f, 5));
}

// The formula alone gives 2^-10, about 0.001, at x = 0, so the start is pinned to exactly 0.
// OutExpoCurve pins its end for the same reason.
float InExpoCurve::Evaluate(float x) const { return x == 0.0f ? 0.0f : F(Exp2(10.0f * x - 10.0f)); }
float OutExpoCurve::Evaluate(float x) const { return x == 1.0f ? 1.0f : F(1.0 - Exp2(-10.0f * x)); }
float InOutExpoCurve::Evaluate(float x) const {
    if (x == 0.0f) return 0.0f;
    if (x == 1.0f) return 1.0f;
    return x < 0.5f ? F(Exp2(20.0f * x - 10.0f) / 2.0) : F((2.0 - Exp2(10.0f - 20.0f * x)) / 2.0);
}

// x must lie within -1..1; beyond that the root's argument is negative and the result is NaN.
float InCircCurve::Evaluate(float x) const { return F(1.0 - std::sqrt(1.0 - Pow(x, 2))); }
float OutCircCurve::Evaluate(float x) const { return F(std::sqrt(1.0 - Pow(x - 1.0f, 2))); }
float InOutCircCurve::Evaluate(float x) const {
    return x < 0.5f ? F((1.0 - std::sqrt(1.0 - 4.0 * Pow(x, 2))) / 2.0)
                    : F((1.0 + std::sqrt(1.0 - 4.0 * Pow(x - 1.0f, 2))) / 2.0);
}

// Dips below 0 before rising: at x = 0.5 it gives 0.25 * (1.35079 - 1.70158), about -0.088.
// OutBackCurve mirrors this and passes 1, reaching about 1.088 at the same x.
float InBackCurve::Evaluate(float x) const { return F(Pow(x, 2) * D(kC3 * x - kC1)); }
float OutBackCurve::Evaluate(float x) const {
    const float t = x - 1.0f;
    return F(1.0 + Pow(t, 2) * D(kC3 * t + kC1));
}
float InOutBackCurve::Evaluate(float x) const {
    if (x < 0.5f) return F(2.0 * Pow(x, 2) * D(kTwoC2PlusOne * x - kC2));
    // t runs from -1 to 0 over the second half. At t = -1 the product is -1, so the result is (-1
    // + 2) / 2 = 0.5, where the first half ends.
    const float t = 2.0f * x - 2.0f;
    return F((Pow(t, 2) * D((kC2 + 1.0f) * t + kC2) + 2.0) / 2.0);
}

float InElasticCurve::Evaluate(float x) const {
    if (x == 0.0f) return 0.0f;
    if (x == 1.0f) return 1.0f;
    // The 10.75 shift puts the sine at -1 when x = 1, so the curve arrives at 1. At x = 0 a
    // remainder of about -0.0005 would be left, hence the exact returns above.
    return F(-Exp2(10.0f * x - 10.0f) * std::sin(D((10.0f * x - 10.75f) * kC4)));
}
float OutElasticCurve::Evaluate(float x) const {
    if (x == 0.0f) return 0.0f;
    if (x == 1.0f) return 1.0f;
    return F(Exp2(-10.0f * x) * std::sin(D((10.0f * x - 0.75f) * kC4)) + 1.0);
}
float InOutElasticCurve::Evaluate(float x) const {
    if (x == 0.0f) return 0.0f;
    if (x == 1.0f) return 1.0f;
    // Both halves share this sine. At x = 0.5 its angle is -1.125 * kC5, a quarter turn back, so s
    // is -1 and either branch yields 0.5.
    const double s = std::sin(D((20.0f * x - 11.125f) * kC5));
    return x < 0.5f ? F(-(Exp2(20.0f * x - 10.0f) * s) / 2.0) : F(Exp2(10.0f - 20.0f * x) * s / 2.0 + 1.0);
}

float OutBounceCurve::Evaluate(float x) const { return Bounce(x); }
float InBounceCurve::Evaluate(float x) const { return 1.0f - Bounce(1.0f - x); }
float InOutBounceCurve::Evaluate(float x) const {
    // Each half is a bounce at double speed and half height. At x = 0.25: (1 - Bounce(0.5)) / 2 =
    // 0.1171875; at x = 0.75: (1 + Bounce(0.5)) / 2 = 0.8828125.
    return x < 0.5f ? (1.0f - Bounce(1.0f - 2.0f * x)) / 2.0f : (1.0f + Bounce(2.0f * x - 1.0f)) / 2.0f;
}
