// Catmull-Rom paths: passing through the waypoints, constant speed, degenerate input, and the path
// tween built on them.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "TweenFixture.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Tweens.h"

namespace {

using eng::CatmullRomPath;

// Compares axis by axis against an absolute tolerance, not by distance.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

TEST(CatmullRomPath, PassesThroughEveryWaypoint) {
    // Four waypoints give three segments. Segment s runs from point s to point s + 1.
    const CatmullRomPath path({{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, -1}}, 10);
    ASSERT_EQ(path.SegmentCount(), 3u);
    for (std::size_t s = 0; s < 3; ++s) {
        EXPECT_TRUE(Near(path.PointOnSegment(s, 0.0f), path.Points()[s]));
        EXPECT_TRUE(Near(path.PointOnSegment(s, 1.0f), path.Points()[s + 1]));
    }
    EXPECT_TRUE(Near(path.PointAtFraction(0.0f), {0, 0, 0}));
    EXPECT_TRUE(Near(path.PointAtFraction(1.0f), {4, 0, -1}));
}

TEST(CatmullRomPath, StraightPathMovesAtConstantSpeed) {
    // The two segments are 1 and 3 long. Splitting time evenly between them would put fraction 0.5
    // at x = 1, while constant speed puts it at 4 x 0.5 = 2.
    const CatmullRomPath path({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}}, 10);
    EXPECT_NEAR(path.Length(), 4.0f, 1e-3f);
    for (float f : {0.1f, 0.25f, 0.5f, 0.8f}) {
        EXPECT_NEAR(path.PointAtFraction(f).x, 4.0f * f, 0.02f) << f;
    }
}

TEST(CatmullRomPath, CurvedPathSpacingFollowsArcLength) {
    const CatmullRomPath path({{0, 0, 0}, {0, 3, 0}, {2, 3, 2}}, 10);
    // Equal fractions cover (almost) equal distances along the curve.
    float previous = -1.0f;
    glm::vec3 last = path.PointAtFraction(0.0f);
    for (int i = 1; i <= 20; ++i) {
        const glm::vec3 p = path.PointAtFraction(static_cast<float>(i) / 20.0f);
        // This is the straight distance between samples, slightly shorter than the curve where it
        // bends. The 15% tolerance leaves room for that.
        const float step = glm::length(p - last);
        // The first step has no earlier one to compare with, which the negative start value marks.
        if (previous >= 0.0f) {
            EXPECT_NEAR(step, previous, previous * 0.15f);
        }
        previous = step;
        last = p;
    }
}

TEST(CatmullRomPath, DegenerateInputStaysPut) {
    // Without points the path answers with the origin, and with a single point it stays there.
    EXPECT_EQ(CatmullRomPath({}, 10).PointAtFraction(0.5f), glm::vec3(0.0f));
    EXPECT_EQ(CatmullRomPath({{1, 2, 3}}, 10).PointAtFraction(0.5f), glm::vec3(1, 2, 3));
    // The repeated point is dropped, leaving one segment from x = 1 to x = 2 with its middle at
    // 1.5. A second argument of 0 must work too.
    const CatmullRomPath dup({{1, 1, 1}, {1, 1, 1}, {2, 1, 1}}, 0);
    EXPECT_EQ(dup.SegmentCount(), 1u);
    EXPECT_TRUE(Near(dup.PointAtFraction(0.5f), {1.5f, 1, 1}, 0.02f));
}

class PathTween : public tween_test::TweenFixture {};

TEST_F(PathTween, FliesFromTheCurrentPositionThroughTheWaypoints) {
    eng::Transform& star = MakeObject("star");
    star.SetPosition({0, 0, 0});
    const glm::vec3 up{0, 3, 0};
    bool landed = false;
    // The first waypoint repeats the start, as callers often pass it; it adds no segment.
    eng::Tweens::Path(star, {{0, 0, 0}, {1, 1.5f, 0}, up}, 1.0f, 10)
        .SetEase(eng::Ease::Linear)
        .OnComplete([&] { landed = true; });
    // Halfway through the second the star should be near y = 1.5. The bounds are wide because the
    // exact curve is not the subject here.
    Tick(1, 0.5f);
    EXPECT_GT(star.Position().y, 0.5f);
    EXPECT_LT(star.Position().y, 2.5f);
    Tick(1, 0.5f);
    EXPECT_TRUE(Near(star.Position(), up));
    EXPECT_TRUE(landed);
}

TEST_F(PathTween, LocalPathWorksInTheParentsSpace) {
    eng::Transform& parent = MakeObject("parent");
    // The parent's offset separates the two spaces: local (0, 0, 2) must come out as world (10, 0,
    // 2).
    parent.SetPosition({10, 0, 0});
    eng::GameObject& child = scene.CreateObject("child", &parent.gameObject());
    eng::Tweens::LocalPath(child.transform(), {{0, 0, 2}}, 0.4f);
    // Four ticks of 0.1 s use up the full 0.4 s, so the child has arrived.
    Tick(4, 0.1f);
    EXPECT_TRUE(Near(child.transform().LocalPosition(), {0, 0, 2}));
    EXPECT_TRUE(Near(child.transform().Position(), {10, 0, 2}));
}

}  // namespace
