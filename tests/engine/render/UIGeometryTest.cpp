/*
 * Generates filled and sliced sprite quads into a UIDrawList and checks them through corner
 * positions, texture coordinates and signed area. The area is positive for counter-clockwise
 * corners, so a sum over a list shows how much is covered, while the sign of a single quad shows
 * its winding. The shared sprite has uneven borders and covers part of its texture, which keeps
 * the expected numbers of the two axes apart.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/UIGeometry.h"

namespace {

using namespace eng;

// For the unit square (0,0), (1,0), (1,1), (0,1) the terms are 0, 1, 1, 0, and half their sum is
// 1. The reverse order gives -1.
float Area(const UIQuad& q) {
    // Shoelace over the four corners (a repeated corner makes a triangle).
    float a = 0;
    for (int i = 0; i < 4; ++i) {
        const auto p = q.v[i].position, n = q.v[(i + 1) % 4].position;
        a += p.x * n.y - n.x * p.y;
    }
    return a * 0.5f;
}

// Quads that overlap are counted twice, so a match with the expected share also speaks against
// overlap.
float TotalArea(const UIDrawList& list) {
    float a = 0;
    for (const auto& c : list.Canvases())
        for (const auto& q : c.quads) a += Area(q);
    return a;
}

// The 40 x 20 rect on a 100 x 100 texture gives the uv size 0.4 x 0.2, and a 10 texel border is
// 0.1 in u.
Sprite MakeSprite() {
    Sprite s;
    s.texture = std::make_shared<const Texture>(100, 100);
    s.rect = {0, 0, 40, 20};
    s.uv = {0.0f, 0.0f, 0.4f, 0.2f};
    s.border = {10, 5, 10, 5};
    return s;
}

TEST(UIGeometry, FilledCoversItsShareAndStaysCounterClockwise) {
    const Sprite sprite = MakeSprite();
    const struct {
        FillMethod method;
        FillOrigin origin;
        float amount;
        bool clockwise;
    } cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, 0.5f, true},  {FillMethod::Horizontal, FillOrigin::Right, 0.25f, true},
        {FillMethod::Vertical, FillOrigin::Bottom, 0.3f, true},  {FillMethod::Radial360, FillOrigin::Top, 0.5f, true},
        {FillMethod::Radial360, FillOrigin::Bottom, 0.125f, false}, {FillMethod::Radial360, FillOrigin::Left, 0.625f, true},
        {FillMethod::Radial360, FillOrigin::Right, 0.875f, false}, {FillMethod::Radial360, FillOrigin::Top, 1.0f, true},
    };
    // Radial fills sweep an angle, which is a share of the area at eighths of a square.
    for (const auto& c : cases) {
        UIDrawList list;
        UIGeometry::Filled(list, &sprite, {0, 0}, {100, 100}, glm::vec4(1), c.method, c.origin, c.amount, c.clockwise);
        EXPECT_NEAR(TotalArea(list), 100 * 100 * c.amount, 1.0f) << int(c.method) << " " << c.amount;
        // The small negative margin admits quads collapsed to no area, but not flipped ones.
        for (const auto& q : list.Canvases()[0].quads) EXPECT_GE(Area(q), -1e-3f);
    }
    // An amount of zero adds no quad at all, not even an empty one.
    UIDrawList none;
    UIGeometry::Filled(none, &sprite, {0, 0}, {10, 10}, glm::vec4(1), FillMethod::Radial360, FillOrigin::Top, 0.0f);
    EXPECT_TRUE(none.Empty());
}

TEST(UIGeometry, HalfHorizontalFillSamplesHalfTheSprite) {
    const Sprite sprite = MakeSprite();
    UIDrawList list;
    UIGeometry::Filled(list, &sprite, {0, 0}, {200, 100}, glm::vec4(1), FillMethod::Horizontal, FillOrigin::Left, 0.5f);
    const auto& q = list.Canvases()[0].quads.at(0);
    // Half of the sprite's uv width 0.4 is 0.2, and half of the 200 wide target is 100: texture
    // and shape are cut together, so the image is not squeezed.
    EXPECT_NEAR(q.v[1].uv.x, 0.2f, 1e-5f);
    EXPECT_NEAR(q.v[1].position.x, 100.0f, 1e-4f);
}

TEST(UIGeometry, SlicedKeepsCornersAndShrinksThemWhenTooSmall) {
    const Sprite sprite = MakeSprite();
    UIDrawList list;
    UIGeometry::Sliced(list, sprite, {0, 0}, {300, 80}, glm::vec4(1));
    // Three columns by three rows. Quad 0 is the corner at the origin, and its v[2] is the point
    // diagonally opposite v[0].
    ASSERT_EQ(list.QuadCount(), 9u);
    const auto& corner = list.Canvases()[0].quads[0];
    EXPECT_FLOAT_EQ(corner.v[2].position.x, 10.0f);
    EXPECT_FLOAT_EQ(corner.v[2].position.y, 5.0f);
    EXPECT_NEAR(corner.v[2].uv.x, 0.1f, 1e-6f);
    EXPECT_NEAR(TotalArea(list), 300 * 80, 1e-2f);

    UIDrawList small;
    // The side borders need 10 + 10 = 20 but the width is 10, so they halve to 5. The height has
    // its own ratio, 4 / 10, which would have given 4 if it applied to the width.
    UIGeometry::Sliced(small, sprite, {0, 0}, {10, 4}, glm::vec4(1), 1.0f, false);
    EXPECT_NEAR(small.Canvases()[0].quads[0].v[2].position.x, 5.0f, 1e-5f);
    for (const auto& q : small.Canvases()[0].quads) EXPECT_GT(Area(q), 0.0f);
}

}  // namespace
