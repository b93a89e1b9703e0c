// The easing curves against an independent implementation (tweeny) on a grid, their exact ends,
// the shapes the game relies on, and the look-up with its refusal of values outside the set.
#include "game/util/BuiltInCurve.h"

#include <gtest/gtest.h>
#include <tweeny/easing.h>

#include <cmath>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Log.h"
#include "game/util/EaseCurves.h"

namespace {

using Reference = std::function<float(float)>;

// The returned lambda keeps a reference to the easing, not a copy, so the argument must outlive
// the Reference. Pairs() passes tweeny's static easing objects; a temporary would leave the lambda
// dangling.
template <class Easing>
Reference Tweeny(const Easing& easing) {
    // With start 0 and end 1 the interpolated value is the eased fraction itself, which is what
    // Evaluate is compared with.
    return [&easing](float x) { return easing.run(x, 0.0f, 1.0f); };
}

// One row per curve: the enum value, the class expected behind it and the tweeny function to
// compare with. The type_info can be held by reference because typeid objects live until the
// program ends. Both bounds of from and to are inclusive.
struct CurvePair {
    EaseCurve curve;
    const std::type_info& type;
    Reference reference;
    // tweeny clamps the elastic ends early and does not special-case the expo ends; those
    // points are compared by the end-point test instead.
    float from = 0.0f, to = 1.0f;
};

// Built on the first call and shared by the tests. The rows must stand in the order of the enum's
// numbers, since the first test uses a curve's number as its index here; that is why InOutBack
// comes before InBack.
const std::vector<CurvePair>& Pairs() {
    using E = tweeny::easing;
    static const std::vector<CurvePair> pairs = {
        {EaseCurve::Linear, typeid(LinearCurve), Tweeny(E::linear)},
        {EaseCurve::InSine, typeid(InSineCurve), Tweeny(E::sinusoidalIn)},
        {EaseCurve::OutSine, typeid(OutSineCurve), Tweeny(E::sinusoidalOut)},
        {EaseCurve::InOutSine, typeid(InOutSineCurve), Tweeny(E::sinusoidalInOut)},
        {EaseCurve::InQuad, typeid(InQuadCurve), Tweeny(E::quadraticIn)},
        {EaseCurve::OutQuad, typeid(OutQuadCurve), Tweeny(E::quadraticOut)},
        {EaseCurve::InOutQuad, typeid(InOutQuadCurve), Tweeny(E::quadraticInOut)},
        {EaseCurve::InCubic, typeid(InCubicCurve), Tweeny(E::cubicIn)},
        {EaseCurve::OutCubic, typeid(OutCubicCurve), Tweeny(E::cubicOut)},
        {EaseCurve::InOutCubic, typeid(InOutCubicCurve), Tweeny(E::cubicInOut)},
        {EaseCurve::InQuart, typeid(InQuartCurve), Tweeny(E::quarticIn)},
        {EaseCurve::OutQuart, typeid(OutQuartCurve), Tweeny(E::quarticOut)},
        {EaseCurve::InOutQuart, typeid(InOutQuartCurve), Tweeny(E::quarticInOut)},
        {EaseCurve::InQuint, typeid(InQuintCurve), Tweeny(E::quinticIn)},
        {EaseCurve::OutQuint, typeid(OutQuintCurve), Tweeny(E::quinticOut)},
        {EaseCurve::InOutQuint, typeid(InOutQuintCurve), Tweeny(E::quinticInOut)},
        {EaseCurve::InExpo, typeid(InExpoCurve), Tweeny(E::exponentialIn), 0.01f, 1.0f},
        {EaseCurve::OutExpo, typeid(OutExpoCurve), Tweeny(E::exponentialOut), 0.0f, 0.99f},
        {EaseCurve::InOutExpo, typeid(InOutExpoCurve), Tweeny(E::exponentialInOut), 0.01f, 0.99f},
        {EaseCurve::InCirc, typeid(InCircCurve), Tweeny(E::circularIn)},
        {EaseCurve::OutCirc, typeid(OutCircCurve), Tweeny(E::circularOut)},
        {EaseCurve::InOutCirc, typeid(InOutCircCurve), Tweeny(E::circularInOut)},
        {EaseCurve::InOutBack, typeid(InOutBackCurve), Tweeny(E::backInOut)},
        {EaseCurve::InBack, typeid(InBackCurve), Tweeny(E::backIn)},
        {EaseCurve::OutBack, typeid(OutBackCurve), Tweeny(E::backOut)},
        {EaseCurve::InBounce, typeid(InBounceCurve), Tweeny(E::bounceIn)},
        {EaseCurve::OutBounce, typeid(OutBounceCurve), Tweeny(E::bounceOut)},
        {EaseCurve::InOutBounce, typeid(InOutBounceCurve), Tweeny(E::bounceInOut)},
        {EaseCurve::InElastic, typeid(InElasticCurve), Tweeny(E::elasticIn), 0.01f, 0.99f},
        {EaseCurve::OutElastic, typeid(OutElasticCurve), Tweeny(E::elasticOut), 0.01f, 0.99f},
        {EaseCurve::InOutElastic, typeid(InOutElasticCurve), Tweeny(E::elasticInOut), 0.01f, 0.99f},
    };
    return pairs;
}

// Dereferences the look-up's result unchecked, so it takes only members of the enum; GetCurve
// gives null for other values.
float Eval(EaseCurve c, float x) { return BuiltInCurve::GetCurve(c)->Evaluate(x); }

TEST(EaseCurveTest, EveryMemberHasItsOwnCurveClass) {
    // Must stop the test on failure: the loop indexes Pairs() up to kEaseCurveCount, and a missing
    // row would be read past the end.
    ASSERT_EQ(Pairs().size(), static_cast<std::size_t>(kEaseCurveCount));
    for (int v = 0; v < kEaseCurveCount; ++v) {
        const CurvePair& p = Pairs()[static_cast<std::size_t>(v)];
        ASSERT_EQ(static_cast<int>(p.curve), v);
        const ICurve* curve = BuiltInCurve::GetCurve(p.curve);
        ASSERT_NE(curve, nullptr);
        // typeid on the dereferenced pointer gives the dynamic type, so two enum values swapped in
        // the look-up are noticed even where their curves are similar.
        EXPECT_EQ(typeid(*curve), p.type) << v;
        EXPECT_EQ(curve, BuiltInCurve::GetCurve(p.curve)) << "one shared instance";
    }
}

TEST(EaseCurveTest, MatchesTheIndependentImplementationOnAGrid) {
    for (const CurvePair& p : Pairs()) {
        for (int i = 0; i <= 1000; ++i) {
            const float x = static_cast<float>(i) / 1000.0f;
            // For the elastic rows this leaves i = 10 to 990. Both bounds are compared, because 10
            // / 1000 rounds to the same float as 0.01f.
            if (x < p.from || x > p.to) continue;
            EXPECT_NEAR(Eval(p.curve, x), p.reference(x), 2e-5f)
                << p.type.name() << " at x = " << x;
        }
    }
}

TEST(EaseCurveTest, EveryCurveIsExactlyZeroAtZeroAndOneAtOne) {
    for (const CurvePair& p : Pairs()) {
        // Exact comparison on purpose: an animation that has ended must rest on its target, not a
        // rounding error beside it. Negative zero would pass, as it equals zero.
        EXPECT_EQ(Eval(p.curve, 0.0f), 0.0f) << p.type.name();
        EXPECT_EQ(Eval(p.curve, 1.0f), 1.0f) << p.type.name();
    }
}

TEST(EaseCurveTest, BackCurvesOvershootAndMeetInTheMiddle) {
    EXPECT_EQ(Eval(EaseCurve::InOutBack, 0.5f), 0.5f);
    // The left formula approaches the same value.
    EXPECT_NEAR(Eval(EaseCurve::InOutBack, std::nextafter(0.5f, 0.0f)), 0.5f, 1e-6f);
    // The in curve dips below 0 before it rises and the out curve passes 1 before it settles, so
    // Evaluate must not clamp its result to 0..1.
    EXPECT_LT(Eval(EaseCurve::InBack, 0.3f), 0.0f);
    EXPECT_GT(Eval(EaseCurve::OutBack, 0.7f), 1.0f);
}

TEST(EaseCurveTest, InOutBounceIsSymmetricAroundTheMiddle) {
    EXPECT_EQ(Eval(EaseCurve::InOutBounce, 0.5f), 0.5f);
    // Checks f(x) = 1 - f(1 - x), for example 0.25 against 0.75. Each pair is met from both sides,
    // and i = 100 is the middle itself.
    for (int i = 0; i <= 200; ++i) {
        const float x = static_cast<float>(i) / 200.0f;
        EXPECT_NEAR(Eval(EaseCurve::InOutBounce, x), 1.0f - Eval(EaseCurve::InOutBounce, 1.0f - x), 1e-6f) << x;
    }
}

TEST(EaseCurveTest, BounceSegmentsJoin) {
    // Just below and at each segment boundary the two formulas agree to float precision.
    for (const float boundary : {0.36363637f, 0.72727275f, 0.90909094f}) {
        // The boundaries are 1/2.75, 2/2.75 and 2.5/2.75 as floats. nextafter gives the
        // neighbouring float below, so a jump between two segments would show as a difference far
        // above the tolerance.
        const float below = Eval(EaseCurve::OutBounce, std::nextafter(boundary, 0.0f));
        EXPECT_NEAR(below, Eval(EaseCurve::OutBounce, boundary), 1e-5f) << boundary;
    }
}

TEST(BuiltInCurveTest, RefusesValuesOutsideTheSet) {
    // The set has 31 curves, numbered 0 to 30, so 31 is the first value past its end. Adding a
    // curve makes 31 valid and this list has to move with it.
    for (const int bad : {31, -1, 1000}) {
        eng::LogCapture log;
        EXPECT_EQ(BuiltInCurve::GetCurve(static_cast<EaseCurve>(bad)), nullptr);
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Invalid EaseCurve value (Parameter 'curveType'): " +
                                                           std::to_string(bad)));
        // A refused value still yields a usable result: the input comes back unchanged, as a
        // linear curve would give it.
        EXPECT_EQ(BuiltInCurve::Evaluate(static_cast<EaseCurve>(bad), 0.25f), 0.25f);
    }
    // A valid value goes through its curve: 1 - (1 - 0.5)^3 = 0.875.
    EXPECT_FLOAT_EQ(BuiltInCurve::Evaluate(EaseCurve::OutCubic, 0.5f), 0.875f);
}

}  // namespace
