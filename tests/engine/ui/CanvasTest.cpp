// Canvases: the interface frame on narrow and wide screens, where a root canvas puts its frame
// (overlay and camera), draw data in sorting order then hierarchy order, group alpha, masks.
#include <gtest/gtest.h>

#include "engine/render/UIDrawSource.h"
#include "engine/ui/RectMask.h"
#include "tests/engine/ui/UIScene.h"

namespace eng {
namespace {

using testing::Centered;
using testing::Stretched;

// Checks the scaler's arithmetic on its own, then builds small interface scenes and inspects what
// they would draw. Draw runs a build pass that fills a list with an entry per canvas, each holding
// its quads in drawing order. Colours, depths and culling are read from the graphics after such a
// pass, so a test that changes a group draws again before looking. Positions are pixels from the
// bottom-left, on a 750 x 1334 screen unless a test sets another size.
struct FrameCase {
    glm::vec2 screen;
    glm::vec2 frame;
    float scale;
};

// The screen's width / height is compared with the reference's 0.5622. At 1080 x 2400 it is 0.45,
// so the width stays 750, the height becomes 1666.67 and the scale 1.44. At 1536 x 2048 it is
// 0.75, so the height stays 1334 and the width becomes 1000.5. Either way frame times scale gives
// the screen back.
TEST(CanvasScaler, KeepsTheReferenceWidthOnNarrowScreensAndTheHeightOnWideOnes) {
    const glm::vec2 reference{750, 1334};
    const FrameCase cases[] = {
        {{750, 1334}, {750, 1334}, 1.0f},
        // 0.5625 is just wider than 750 / 1334 (0.5622): the height is kept.
        {{1080, 1920}, {1334.0f / 1920.0f * 1080.0f, 1334}, 1920.0f / 1334.0f},
        {{1080, 2400}, {750, 750.0f / 1080.0f * 2400.0f}, 1080.0f / 750.0f},
        {{1536, 2048}, {1334.0f / 2048.0f * 1536.0f, 1334}, 2048.0f / 1334.0f},
        {{540, 960}, {1334.0f / 960.0f * 540.0f, 1334}, 960.0f / 1334.0f},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screen.x << " x " << c.screen.y);
        const glm::vec2 frame = CanvasScaler::FrameFor(c.screen, reference);
        EXPECT_FLOAT_EQ(frame.x, c.frame.x);
        EXPECT_FLOAT_EQ(frame.y, c.frame.y);
        EXPECT_FLOAT_EQ(CanvasScaler::ScaleFor(c.screen, reference), c.scale);
        EXPECT_NEAR(frame.x / frame.y, c.screen.x / c.screen.y, 1e-5f);  // the screen's aspect
    }
    // A literal figure, as the table repeats the formula it checks.
    EXPECT_NEAR(CanvasScaler::FrameFor({1080, 1920}, reference).x, 750.375f, 1e-3f);
    // A screen without size yields a scale of 1 rather than 0 or a division by zero.
    EXPECT_EQ(CanvasScaler::ScaleFor({0, 0}, reference), 1.0f);
}

class CanvasTest : public testing::UIScene {
protected:
    // Uses the current screen size, so a test that changes it before drawing gets quads for the
    // new one.
    UIDrawList Draw() {
        UIDrawList list;
        Canvas::BuildAll(list, Camera::ScreenSize());
        return list;
    }
};

TEST_F(CanvasTest, ARootCanvasIsTheInterfaceFrameOverTheWholeScreen) {
    // Set before the canvas exists, because a root canvas takes its frame as soon as it is
    // enabled.
    Camera::SetScreenSize({1080, 2400});
    Canvas& canvas = MakeCanvas("ui");
    auto& rect = *dynamic_cast<RectTransform*>(&canvas.transform());
    EXPECT_FLOAT_EQ(rect.Size().x, 750.0f);
    EXPECT_NEAR(rect.Size().y, 750.0f / 1080.0f * 2400.0f, 1e-3f);
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1080.0f / 750.0f);
    // A top-right corner element lands in the screen's top-right corner.
    RectTransformDesc d;
    // Anchors and pivot at (1, 1) pin the element's own top-right corner to that of the canvas.
    d.anchorMin = d.anchorMax = d.pivot = {1, 1};
    d.sizeDelta = {10, 10};
    auto& corner =
        *dynamic_cast<RectTransform*>(&MakeRect("corner", canvas.gameObject(), d).transform());
    // Corners run counter-clockwise from the bottom-left, so index 2 is the top-right. They are in
    // world units, which are pixels for an overlay, while Size is in frame units: 750 x 1.44 =
    // 1080.
    const glm::vec3 topRight = corner.GetWorldCorners()[2];
    EXPECT_NEAR(topRight.x, 1080.0f, 1e-2f);
    EXPECT_NEAR(topRight.y, 2400.0f, 1e-2f);
}

TEST_F(CanvasTest, ARootCanvasFollowsTheScreenFrameByFrame) {
    GameObject& go = scene.CreateObject("ui");
    auto& rect = go.AddComponent<RectTransform>();
    go.AddComponent<Canvas>();
    EXPECT_EQ(rect.Size(), glm::vec2(750, 1334));  // placed on enabling, before any draw
    go.AddComponent<CanvasScaler>();
    Camera::SetScreenSize({1080, 2400});  // a rotation or a resize
    // A scene step is enough to place the canvas again, without a draw. The position becomes half
    // the new screen, as the pivot sits in the middle of the frame.
    scene.Step(0.02f);
    EXPECT_FLOAT_EQ(rect.Size().x, 750.0f);
    EXPECT_EQ(rect.Position(), glm::vec3(540, 1200, 0));
}

TEST_F(CanvasTest, ACameraCanvasFillsTheCameraViewAtItsPlaneDistance) {
    GameObject& eye = scene.CreateObject("UICamera");
    // Away from the origin, so the corners match only if the canvas is placed relative to its
    // camera.
    eye.transform().SetPosition({0, 50, -3});
    Camera& camera = eye.AddComponent<Camera>();
    Canvas& canvas = MakeCanvas("ui", 0, &camera);
    const auto corners = dynamic_cast<RectTransform*>(&canvas.transform())->GetWorldCorners();
    const glm::vec2 expected[4] = {{0, 0}, {750, 0}, {750, 1334}, {0, 1334}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 screenPoint = camera.WorldToScreenPoint(corners[i]);
        EXPECT_NEAR(screenPoint.x, expected[i].x, 0.05f);
        EXPECT_NEAR(screenPoint.y, expected[i].y, 0.05f);
        // The depth in front of the camera is the plane distance, 10 when none is given.
        EXPECT_NEAR(screenPoint.z, 10.0f, 1e-3f);
    }
    EXPECT_EQ(canvas.EventCamera(), &camera);
    // Its quads are projected through the camera to the same pixels an overlay would give.
    MakeImage("panel", canvas.gameObject(), Centered({0, 0}, {100, 100}));
    const UIDrawList list = Draw();
    // Stops the test here if the list is empty, as the next line indexes into it.
    ASSERT_EQ(list.QuadCount(), 1u);
    const UIQuad& quad = list.Canvases()[0].quads[0];
    EXPECT_NEAR(quad.v[0].position.x, 325.0f, 0.05f);
    EXPECT_NEAR(quad.v[0].position.y, 617.0f, 0.05f);
    EXPECT_NEAR(quad.v[2].position.x, 425.0f, 0.05f);
    EXPECT_NEAR(quad.v[2].position.y, 717.0f, 0.05f);
}

TEST_F(CanvasTest, DrawsCanvasesBySortingOrderAndGraphicsInHierarchyOrder) {
    // The higher order is created first, so the result cannot come from creation order.
    Canvas& top = MakeCanvas("top", 5);
    Canvas& bottom = MakeCanvas("bottom", -1);
    Image& back = MakeImage("back", top.gameObject(), Centered({0, 0}, {100, 100}), {1, 0, 0, 1});
    MakeImage("front", back.gameObject(), Centered({0, 0}, {50, 50}), {0, 1, 0, 1});
    MakeImage("under", bottom.gameObject(), Centered({0, 0}, {10, 10}), {0, 0, 1, 1});
    // A nested canvas that overrides sorting draws on its own order, above "top".
    GameObject& raised = MakeRect("raised", back.gameObject(), Centered({0, 0}, {20, 20}));
    CanvasDesc over;
    // Gives the nested canvas an entry of its own in the list, so its quad is missing from the two
    // counted for "top" although it sits below "back".
    over.overrideSorting = true;
    over.sortingOrder = 9;
    raised.AddComponent<Canvas>(over);
    MakeImage("raisedImage", raised, Stretched(), {1, 1, 0, 1});

    const UIDrawList list = Draw();
    const auto sorted = list.SortedCanvases();
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[0]->sortingOrder, -1);
    EXPECT_EQ(sorted[1]->sortingOrder, 5);
    EXPECT_EQ(sorted[2]->sortingOrder, 9);
    ASSERT_EQ(sorted[1]->quads.size(), 2u);
    EXPECT_EQ(sorted[1]->quads[0].v[0].color, glm::vec4(1, 0, 0, 1));  // parent before child
    EXPECT_EQ(sorted[1]->quads[1].v[0].color, glm::vec4(0, 1, 0, 1));
    // 100 x 100 at the screen's centre, in pixels from the bottom-left.
    EXPECT_EQ(sorted[1]->quads[0].v[0].position, glm::vec2(325, 617));
    EXPECT_EQ(sorted[1]->quads[0].v[2].position, glm::vec2(425, 717));
    ASSERT_EQ(sorted[2]->quads.size(), 1u);
    EXPECT_EQ(sorted[2]->quads[0].v[0].color, glm::vec4(1, 1, 0, 1));
    // Depth counts from 0, and this is the first graphic in its canvas.
    EXPECT_EQ(back.Depth(), 0);
}

TEST_F(CanvasTest, ReachesTheRendererThroughTheUIDrawSources) {
    Canvas& canvas = MakeCanvas("ui");
    MakeImage("a", canvas.gameObject(), Centered({0, 0}, {10, 10}));
    UIDrawList list;
    // Unlike Draw, this does not call Canvas itself: the quad shows up only if canvases are
    // registered as a draw source.
    UIDrawSources::Build(list, {750, 1334});
    EXPECT_EQ(list.QuadCount(), 1u);
}

TEST_F(CanvasTest, GroupAlphaMultipliesDownTheTreeUntilAGroupIgnoresItsParents) {
    Canvas& canvas = MakeCanvas("ui");
    GameObject& outer = MakeRect("outer", canvas.gameObject(), Stretched());
    outer.AddComponent<CanvasGroup>(CanvasGroupDesc{0.5f});
    GameObject& inner = MakeRect("inner", outer, Stretched());
    auto& innerGroup = inner.AddComponent<CanvasGroup>(CanvasGroupDesc{0.5f});
    Image& deep = MakeImage("deep", inner, Centered({0, 0}, {10, 10}), {1, 1, 1, 0.8f});
    Image& shallow = MakeImage("shallow", outer, Centered({0, 0}, {10, 10}));

    UIDrawList list = Draw();
    ASSERT_EQ(list.QuadCount(), 2u);
    // The image's own 0.8 times 0.5 from each of the two groups gives 0.2. "shallow" has only the
    // outer group above it.
    EXPECT_FLOAT_EQ(deep.DrawColor().a, 0.8f * 0.25f);
    EXPECT_FLOAT_EQ(shallow.DrawColor().a, 0.5f);
    // "inner" was created before "shallow", so its image supplies the first quad.
    EXPECT_FLOAT_EQ(list.Canvases()[0].quads[0].v[0].color.a, 0.2f);

    innerGroup.SetIgnoreParentGroups(true);
    Draw();
    // The inner group now cuts off the outer one, leaving 0.8 x 0.5 = 0.4.
    EXPECT_FLOAT_EQ(deep.DrawColor().a, 0.8f * 0.5f);

    innerGroup.SetAlpha(0.0f);  // invisible: nothing to draw, but it keeps its depth
    list = Draw();
    EXPECT_EQ(list.QuadCount(), 1u);
    EXPECT_EQ(deep.Depth(), 0);
}

TEST_F(CanvasTest, AMaskClipsWhatItHoldsAndCullsWhatLiesOutside) {
    Canvas& canvas = MakeCanvas("ui");
    GameObject& viewport = MakeRect("viewport", canvas.gameObject(), Centered({0, 0}, {100, 100}));
    viewport.AddComponent<RectMask>();
    // Spans x 365 to 445, so it sticks out 20 pixels past the mask's right edge at 425. "outside"
    // starts at y 957, far above the mask's top at 717, and gets no quad.
    Image& inside = MakeImage("inside", viewport, Centered({30, 0}, {80, 20}));
    Image& outside = MakeImage("outside", viewport, Centered({0, 300}, {20, 20}));

    const UIDrawList list = Draw();
    ASSERT_EQ(list.QuadCount(), 1u);
    // The clip is minimum x and y, then maximum x and y, which is the viewport's rectangle.
    EXPECT_EQ(list.Canvases()[0].quads[0].clip, glm::vec4(325, 617, 425, 717));
    EXPECT_FALSE(inside.Culled());
    EXPECT_TRUE(outside.Culled());
    // The part of "inside" beyond the mask takes no hits.
    EXPECT_EQ(HitNames({400, 667}), std::vector<std::string>{"inside"});
    // x = 440 is within the image but beyond the mask.
    EXPECT_TRUE(HitNames({440, 667}).empty());
}

TEST_F(CanvasTest, ItsGraphicListForgetsDeletedGraphicsBeforeTheNextPass) {
    Canvas& canvas = MakeCanvas("ui");
    Image& a = MakeImage("a", canvas.gameObject(), Centered({0, 0}, {10, 10}));
    MakeImage("b", canvas.gameObject(), Centered({0, 0}, {10, 10}));
    canvas.Refresh();
    ASSERT_EQ(canvas.Graphics().size(), 2u);
    scene.Destroy(&a.gameObject());
    scene.FlushDestroyed();
    // There is no second Refresh: the deleted graphic has to leave the list by itself, or the
    // canvas would keep a pointer to a dead object.
    ASSERT_EQ(canvas.Graphics().size(), 1u);
    EXPECT_EQ(canvas.Graphics()[0]->gameObject().Name(), "b");
}

TEST_F(CanvasTest, ACanvasOnAPlainTransformGetsARectTransform) {
    GameObject& go = scene.CreateObject("plain");
    go.transform().SetLocalPosition({1, 2, 3});
    go.AddComponent<Canvas>();
    // Fetched anew on purpose: an object's type cannot change in place, so the transform is a
    // different one once the canvas is added.
    ASSERT_NE(dynamic_cast<RectTransform*>(&go.transform()), nullptr);
}

}  // namespace
}  // namespace eng
