// RectTransform: anchoring and pivot math, parents that resize, moves through the plain
// Transform, and screen points to points in a rectangle's plane (hit and miss).
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

// One placement to check: the pivot of a 200 x 100 parent, the child's description and the
// expected outcome. localPosition runs from the parent's pivot to the child's pivot, while rect is
// measured from the child's own pivot, so its x and y are zero or negative for a pivot inside the
// rectangle.
struct AnchorCase {
    const char* name;
    glm::vec2 parentPivot;
    RectTransformDesc child;
    glm::vec2 localPosition;
    Rect rect;
};

// A 200 x 100 parent; each child's local position (its pivot in the parent) and local rect.
TEST(RectTransform, AnchorsAndPivotPlaceTheRectangleInItsParent) {
    // Size delta is added to the span between the anchors. Equal anchors span nothing, so the
    // delta is the whole size; full stretch turns a negative delta into margins, as {-20, -10} on
    // 200 x 100 gives 180 x 90.
    auto desc = [](glm::vec2 amin, glm::vec2 amax, glm::vec2 pivot, glm::vec2 pos,
                   glm::vec2 delta) {
        RectTransformDesc d;
        d.anchorMin = amin, d.anchorMax = amax, d.pivot = pivot, d.anchoredPosition = pos,
        d.sizeDelta = delta;
        return d;
    };
    // Traced for the top bar: its anchors lie on the parent's top edge, 50 above the centred
    // pivot, and the anchored position lowers the child's pivot by 10 to y = 40. The size is 200 +
    // 0 by 0 + 30, and a pivot in the middle of the top edge makes the rect start at (-100, -30).
    const AnchorCase cases[] = {
        {"centre",
         {0.5f, 0.5f},
         desc({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {20, 10}),
         {0, 0},
         {-10, -5, 20, 10}},
        {"bottom-left corner",
         {0.5f, 0.5f},
         desc({0, 0}, {0, 0}, {0, 0}, {5, 5}, {20, 10}),
         {-95, -45},
         {0, 0, 20, 10}},
        {"top-right corner",
         {0.5f, 0.5f},
         desc({1, 1}, {1, 1}, {1, 1}, {0, 0}, {20, 10}),
         {100, 50},
         {-20, -10, 20, 10}},
        {"stretched with margins",
         {0.5f, 0.5f},
         desc({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -10}),
         {0, 0},
         {-90, -45, 180, 90}},
        {"top bar",
         {0.5f, 0.5f},
         desc({0, 1}, {1, 1}, {.5f, 1}, {0, -10}, {0, 30}),
         {0, 40},
         {-100, -30, 200, 30}},
        {"stretched, pivot bottom-left",
         {0.5f, 0.5f},
         desc({0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}),
         {-100, -50},
         {0, 0, 200, 100}},
        {"parent pivot bottom-left",
         {0, 0},
         desc({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {20, 10}),
         {100, 50},
         {-10, -5, 20, 10}},
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own scene, so no rectangle from an earlier row can affect it.
        Scene scene;
        GameObject& parent = scene.CreateObject("parent");
        RectTransformDesc p;
        p.pivot = c.parentPivot;
        p.sizeDelta = {200, 100};
        parent.AddComponent<RectTransform>(p);
        GameObject& child = scene.CreateObject("child", &parent);
        // The parent already has its rectangle here, and no layout pass is asked for before the
        // checks, so the child must read as placed straight after it is added.
        auto& rect = child.AddComponent<RectTransform>(c.child);
        EXPECT_EQ(glm::vec2(rect.LocalPosition()), c.localPosition);
        const Rect r = rect.GetRect();
        EXPECT_FLOAT_EQ(r.x, c.rect.x);
        EXPECT_FLOAT_EQ(r.y, c.rect.y);
        EXPECT_FLOAT_EQ(r.width, c.rect.width);
        EXPECT_FLOAT_EQ(r.height, c.rect.height);
        // The anchored position must read back as it was given, whatever the pivots and anchors
        // did to the local position.
        EXPECT_EQ(rect.AnchoredPosition(), c.child.anchoredPosition);
    }
}

// One resize at the root has to reach a fixed child, a stretched child and a grandchild that
// depends on the stretched one, again without an explicit layout pass.
TEST(RectTransform, ResizingTheParentKeepsAnchoredPositionsAndStretchesDescendants) {
    Scene scene;
    GameObject& root = scene.CreateObject("root");
    RectTransformDesc r;
    r.sizeDelta = {200, 100};
    auto& parent = root.AddComponent<RectTransform>(r);

    RectTransformDesc corner;
    corner.anchorMin = corner.anchorMax = corner.pivot = {0, 0};
    corner.anchoredPosition = {5, 5};
    corner.sizeDelta = {20, 10};
    auto& fixed = scene.CreateObject("corner", &root).AddComponent<RectTransform>(corner);

    RectTransformDesc fill;
    fill.anchorMin = {0, 0};
    fill.anchorMax = {1, 1};
    fill.sizeDelta = {-20, 0};
    GameObject& panel = scene.CreateObject("panel", &root);
    auto& stretched = panel.AddComponent<RectTransform>(fill);
    RectTransformDesc right;
    right.anchorMin = right.anchorMax = {1, 0.5f};
    right.pivot = {1, 0.5f};
    right.sizeDelta = {10, 10};
    auto& edge = scene.CreateObject("edge", &panel).AddComponent<RectTransform>(right);

    // The left edge moves from -100 to -200, so the corner child goes to -200 + 5 = -195 while its
    // y stays at -50 + 5. The panel becomes 400 - 20 = 380 wide, which puts its right edge at 190.
    parent.SetSizeDelta({400, 100});
    EXPECT_EQ(fixed.AnchoredPosition(), glm::vec2(5, 5));
    EXPECT_EQ(glm::vec2(fixed.LocalPosition()), glm::vec2(-195, -45));
    EXPECT_EQ(stretched.Size(), glm::vec2(380, 100));
    // The grandchild stays on its parent's right edge, which moved with the stretch.
    EXPECT_EQ(glm::vec2(edge.LocalPosition()), glm::vec2(190, 0));
    // World and local position agree because the panel and the root both have their pivots at the
    // origin.
    EXPECT_EQ(edge.Position(), glm::vec3(190, 0, 0));

    parent.SetPivot({0, 0});  // the rectangle moves so the pivot keeps its anchored spot
    EXPECT_EQ(parent.GetRect().x, 0.0f);
    // Children are placed from the parent's pivot, so with the pivot now in the bottom-left corner
    // the local position is just the anchored offset.
    EXPECT_EQ(glm::vec2(fixed.LocalPosition()), glm::vec2(5, 5));
}

// Anchored and local position are two views of one placement, and a write to either must show in
// the other.
TEST(RectTransform, AMoveThroughTheTransformIsAnAnchoredMove) {
    Scene scene;
    GameObject& root = scene.CreateObject("root");
    root.AddComponent<RectTransform>(RectTransformDesc{});
    RectTransformDesc d;
    d.anchorMin = d.anchorMax = {1, 1};
    auto& rect = scene.CreateObject("child", &root).AddComponent<RectTransform>(d);
    rect.SetLocalPosition({60, 40, 0});  // what a local-move tween does
    // The default 100 x 100 root has its top-right corner at (50, 50), where the child is
    // anchored; (60, 40) is therefore (10, -10) away from it.
    EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(10, -10));
    rect.SetAnchoredPosition({0, 0});
    EXPECT_EQ(glm::vec2(rect.LocalPosition()), glm::vec2(50, 50));
}

TEST(RectTransform, KeepsThePlacementOfTheTransformItReplaces) {
    Scene scene;
    GameObject& go = scene.CreateObject("go");
    go.transform().SetLocalPosition({3, 4, 5});
    auto& rect = go.AddComponent<RectTransform>();
    EXPECT_EQ(rect.LocalPosition(), glm::vec3(3, 4, 5));
    // The rectangle takes the old transform's place on the object instead of sitting beside it, so
    // transform() must return this same component.
    EXPECT_EQ(&go.transform(), &rect);
}

// Screen points turned into points on a rectangle, on a square 1000 x 1000 screen whose centre is
// (500, 500). The size is static state of Camera, so TearDown sets it again for the tests that
// follow.
class ScreenToRect : public ::testing::Test {
protected:
    void SetUp() override { Camera::SetScreenSize({1000, 1000}); }
    void TearDown() override {
        scene.Clear();
        Camera::SetScreenSize({540, 960});
    }
    Scene scene;
};

TEST_F(ScreenToRect, OverlayPointsAreWorldPixels) {
    GameObject& go = scene.CreateObject("panel");
    auto& rect = go.AddComponent<RectTransform>(RectTransformDesc{});  // 100 x 100 about its pivot
    rect.SetPosition({500, 500, 0});
    rect.SetLocalScale(glm::vec3(2.0f));
    glm::vec2 local;
    // A null camera means screen pixels are world units. The point is (60, -80) from the pivot,
    // and the scale of 2 halves that to (30, -40).
    ASSERT_TRUE(rect.ScreenPointToLocalPoint({560, 420}, nullptr, local));
    EXPECT_EQ(local, glm::vec2(30, -40));
    // Scaled, the panel covers 400 to 600 on both axes, so these two points lie one pixel inside
    // and one pixel outside its edges.
    EXPECT_TRUE(rect.ContainsScreenPoint({599, 401}, nullptr));
    EXPECT_FALSE(rect.ContainsScreenPoint({601, 500}, nullptr));
}

// With a camera the screen point becomes a ray, which may meet the rectangle's plane outside the
// rectangle, or not at all.
TEST_F(ScreenToRect, CameraRaysMeetThePlaneOrMissIt) {
    GameObject& eye = scene.CreateObject("camera");
    eye.transform().SetPosition({0, 0, -10});
    auto& camera = eye.AddComponent<Camera>();
    GameObject& go = scene.CreateObject("panel");
    auto& rect = go.AddComponent<RectTransform>(RectTransformDesc{});
    rect.SetSizeDelta({4, 4});

    glm::vec2 local;
    ASSERT_TRUE(rect.ScreenPointToLocalPoint({500, 500}, &camera, local));
    EXPECT_NEAR(local.x, 0.0f, 1e-4f);
    EXPECT_NEAR(local.y, 0.0f, 1e-4f);
    // Right of the centre on screen is +x in the plane.
    ASSERT_TRUE(rect.ScreenPointToLocalPoint({600, 500}, &camera, local));
    // Only a lower bound is checked, since the exact offset depends on the camera's projection.
    EXPECT_GT(local.x, 0.5f);
    EXPECT_TRUE(rect.ContainsScreenPoint({520, 480}, &camera));
    EXPECT_FALSE(rect.ContainsScreenPoint({900, 900}, &camera));

    // Seen edge-on the ray never meets the plane.
    rect.SetEulerAngles({0, 90, 0});
    // Turned by 90 degrees about y, the plane runs along the central ray, so there is no single
    // point to report.
    EXPECT_FALSE(rect.ScreenPointToLocalPoint({500, 500}, &camera, local));
    // Behind the camera it is missed too.
    rect.SetEulerAngles({0, 0, 0});
    // The rotation is undone first, so only the position can cause the miss: the plane now lies 10
    // units behind the camera at z = -10.
    rect.SetPosition({0, 0, -20});
    EXPECT_FALSE(rect.ScreenPointToLocalPoint({500, 500}, &camera, local));
    EXPECT_FALSE(rect.ContainsScreenPoint({500, 500}, &camera));
}

}  // namespace
}  // namespace eng
