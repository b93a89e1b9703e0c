// Easing curves: end points for every curve, known midpoints, overshoot, names.
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace {

using eng::Ease;

// Written out by hand, so a newly added curve is tested only after it is entered here.
constexpr Ease kAll[] = {Ease::Linear,     Ease::InSine,     Ease::OutSine,    Ease::InOutSine,
                         Ease::InQuad,     Ease::OutQuad,    Ease::InOutQuad,  Ease::InCubic,
                         Ease::OutCubic,   Ease::InOutCubic, Ease::InQuart,    Ease::OutQuart,
                         Ease::InOutQuart, Ease::InQuint,    Ease::OutQuint,   Ease::InOutQuint,
                         Ease::InExpo,     Ease::OutExpo,    Ease::InOutExpo,  Ease::InCirc,
                         Ease::OutCirc,    Ease::InOutCirc,  Ease::InBack,     Ease::OutBack,
                         Ease::InOutBack,  Ease::InElastic,  Ease::OutElastic, Ease::InOutElastic,
                         Ease::InBounce,   Ease::OutBounce,  Ease::InOutBounce};

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndIsContinuousNearTheEnds) {
    for (Ease e : kAll) {
        SCOPED_TRACE(std::string(eng::ToString(e)));
        // The ends are compared exactly, so that a finished tween lands on its target without a
        // rounding error.
        EXPECT_EQ(eng::Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(eng::Evaluate(e, 1.0f), 1.0f);
        // Progress outside 0 to 1 is clamped to the nearer end, for instance when a frame
        // overshoots the duration.
        EXPECT_EQ(eng::Evaluate(e, -3.0f), 0.0f);
        EXPECT_EQ(eng::Evaluate(e, 7.0f), 1.0f);
        // Catches a curve whose ends are right but which jumps just beside them.
        EXPECT_NEAR(eng::Evaluate(e, 1e-5f), 0.0f, 0.01f);
        EXPECT_NEAR(eng::Evaluate(e, 1.0f - 1e-5f), 1.0f, 0.01f);
        // Symmetric in-out curves pass through the middle.
        const std::string name(eng::ToString(e));
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (name.rfind("InOut", 0) == 0) {
            EXPECT_NEAR(eng::Evaluate(e, 0.5f), 0.5f, 1e-4f);
        }
        // Name and curve must convert both ways. The check after the loop shows that upper and
        // lower case matter.
        EXPECT_EQ(eng::EaseFromName(name), e);
    }
    EXPECT_EQ(eng::EaseFromName("outquad"), std::nullopt);
    EXPECT_EQ(eng::kDefaultEase, Ease::OutQuad);
}

struct Point {
    Ease ease;
    float t;
    float expected;
};

TEST(Ease, KnownValues) {
    // The values follow from the formulas. InOutQuad at 0.25 is 2 x 0.25 x 0.25 = 0.125, and
    // InExpo at 0.5 is 2 to the power -5 = 0.03125. An Out curve mirrors its In curve: OutQuad at
    // 0.5 is 1 - 0.25 = 0.75.
    const Point points[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InSine, 0.5f, 0.29289f},     {Ease::OutSine, 0.5f, 0.70711f},
        {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutCirc, 0.5f, 0.86603f},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutBack, 0.5f, 1.0876975f},
    };
    for (const Point& p : points) {
        EXPECT_NEAR(eng::Evaluate(p.ease, p.t), p.expected, 1e-4f) << eng::ToString(p.ease);
    }
}

TEST(Ease, BackAndElasticOvershootOthersStayInRange) {
    // Starting the minimum at 0 means it can turn negative only if the curve really dips below its
    // start.
    float maxOutBack = 0.0f, minInBack = 0.0f, maxOutElastic = 0.0f;
    for (int i = 0; i <= 100; ++i) {
        // Dividing a whole counter hits 0 and 1 exactly, where adding 0.01 repeatedly would drift.
        const float t = static_cast<float>(i) / 100.0f;
        maxOutBack = std::max(maxOutBack, eng::Evaluate(Ease::OutBack, t));
        minInBack = std::min(minInBack, eng::Evaluate(Ease::InBack, t));
        maxOutElastic = std::max(maxOutElastic, eng::Evaluate(Ease::OutElastic, t));
        for (Ease e : {Ease::OutQuad, Ease::InOutCubic, Ease::OutBounce, Ease::InOutSine}) {
            const float v = eng::Evaluate(e, t);
            // The small margin allows for float rounding at the ends.
            EXPECT_GE(v, -1e-6f);
            EXPECT_LE(v, 1.0f + 1e-6f);
        }
    }
    // OutBack is already at about 1.088 at t = 0.5, so the bound of 1.05 is cleared with room to
    // spare.
    EXPECT_GT(maxOutBack, 1.05f);
    EXPECT_LT(minInBack, -0.05f);
    EXPECT_GT(maxOutElastic, 1.1f);
}

}  // namespace
