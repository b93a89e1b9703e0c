// Rectangles whose own rectangle changes for any reason (a re-parent, an ancestor's resize, the
// screen) re-place their children so those follow their anchors; code moves survive the pass.
#include <gtest/gtest.h>

#include "UIScene.h"

namespace eng {
namespace {

using testing::Stretched;

RectTransform& RectOf(GameObject& go) {
    return *RectTransform::Of(&go.transform());
}

// Screen bounds (overlay: world units are pixels) as left, bottom, right, top.
glm::vec4 ScreenBounds(const RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

// A window as its template gives it: stretched over whatever parent it gets, a bar across its
// top edge and a button in its bottom-right corner.
RectTransformDesc TopBar() {
    RectTransformDesc d;
    d.anchorMin = {0, 1};
    d.anchorMax = {1, 1};
    d.pivot = {0.5f, 1};
    d.sizeDelta = {0, 100};
    return d;
}
RectTransformDesc CornerButton() {
    RectTransformDesc d;
    d.anchorMin = d.anchorMax = d.pivot = {1, 0};
    d.anchoredPosition = {-20, 30};
    d.sizeDelta = {120, 80};
    return d;
}

class RectRelayoutTest : public testing::UIScene {
protected:
    struct Window {
        GameObject* root;
        RectTransform* bar;
        RectTransform* button;
    };
    // Built with no parent (as a template is instantiated), or under `parent`.
    Window MakeWindow(GameObject* parent) {
        GameObject& root = scene.CreateObject("window", parent);
        root.AddComponent<RectTransform>(Stretched());
        GameObject& bar = MakeRect("topBar", root, TopBar());
        GameObject& button = MakeRect("btnOk", root, CornerButton());
        return {&root, &RectOf(bar), &RectOf(button)};
    }
    // The top bar spans the top edge of `screenBounds`; the button sits in its bottom-right
    // corner, 20 in and 30 up (in interface units, `scale` pixels each).
    void ExpectFollowsAnchors(const Window& w, glm::vec4 screenBounds, float scale) {
        const glm::vec4 bar = ScreenBounds(*w.bar);
        EXPECT_NEAR(bar.x, screenBounds.x, 1e-2f);
        EXPECT_NEAR(bar.z, screenBounds.z, 1e-2f);
        EXPECT_NEAR(bar.w, screenBounds.w, 1e-2f);
        EXPECT_NEAR(bar.w - bar.y, 100.0f * scale, 1e-2f);
        const glm::vec4 button = ScreenBounds(*w.button);
        EXPECT_NEAR(button.z, screenBounds.z - 20.0f * scale, 1e-2f);
        EXPECT_NEAR(button.y, screenBounds.y + 30.0f * scale, 1e-2f);
        EXPECT_NEAR(button.z - button.x, 120.0f * scale, 1e-2f);
        // Anchored positions and size deltas are what the template said.
        EXPECT_EQ(w.bar->AnchoredPosition(), glm::vec2(0, 0));
        EXPECT_EQ(w.bar->SizeDelta(), glm::vec2(0, 100));
        EXPECT_EQ(w.button->AnchoredPosition(), glm::vec2(-20, 30));
    }
};

// The ways a frame gets its layout after the window moves under a layer of the canvas.
struct PassCase {
    const char* name;
    void (*run)(Canvas& canvas, RectTransform& window);
};

TEST_F(RectRelayoutTest, AWindowBuiltWithoutParentFollowsTheCanvasItIsMovedUnder) {
    const PassCase cases[] = {
        {"hit test refresh", [](Canvas& c, RectTransform&) { c.Refresh(); }},
        {"draw",
         [](Canvas&, RectTransform&) {
             UIDrawList list;
             Canvas::BuildAll(list, Camera::ScreenSize());
         }},
        {"explicit pass on the window", [](Canvas&, RectTransform& w) { w.LayoutChildren(); }},
        {"reading a child",
         [](Canvas&, RectTransform& w) {
             (void)RectTransform::Of(&w.GetChild(0))->AnchoredPosition();
             (void)RectTransform::Of(&w.GetChild(1))->AnchoredPosition();
         }},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas& canvas = MakeCanvas("ui");
        GameObject& layer = MakeRect("layer", canvas.gameObject(), Stretched());
        Window w = MakeWindow(nullptr);
        // Placed against the window's zero rectangle while it has no parent.
        ASSERT_EQ(RectOf(*w.root).Size(), glm::vec2(0, 0));
        w.root->SetParent(&layer, false);
        c.run(canvas, RectOf(*w.root));
        EXPECT_EQ(RectOf(*w.root).Size(), glm::vec2(750, 1334));
        ExpectFollowsAnchors(w, {0, 0, 750, 1334}, 1.0f);
        scene.Clear();
        events = &scene.CreateObject("events").AddComponent<EventSystem>();
    }
}

TEST_F(RectRelayoutTest, AWindowMovedUnderTheCanvasIsHitWhereItIsDrawn) {
    Canvas& canvas = MakeCanvas("ui");
    Window w = MakeWindow(nullptr);
    w.button->gameObject().AddComponent<Image>();
    w.root->SetParent(&canvas.gameObject(), false);
    // The ray caster's refresh lays the window out before it hits: the corner button.
    const std::vector<std::string> hits = HitNames({750 - 20 - 60, 30 + 40});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front(), "btnOk");
}

struct ScreenCase {
    const char* name;
    glm::ivec2 screen;
};

TEST_F(RectRelayoutTest, ChildrenFollowTheCanvasAsItFollowsTheScreen) {
    const ScreenCase cases[] = {
        {"taller phone", {1080, 2400}},
        {"wide tablet", {1536, 2048}},
        {"landscape", {1334, 750}},
        {"back to the frame", {750, 1334}},
    };
    Canvas& canvas = MakeCanvas("ui");
    GameObject& layer = MakeRect("layer", canvas.gameObject(), Stretched());
    // Deep enough that the window's rectangle only changes through its ancestors.
    Window w = MakeWindow(&layer);
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        Camera::SetScreenSize(c.screen);
        scene.Step(0.02f);
        const glm::vec2 screen(c.screen);
        ExpectFollowsAnchors(w, {0, 0, screen.x, screen.y}, canvas.ScaleFactor());
    }
}

// How the moved child's parent comes to a new size.
struct ResizeCase {
    const char* name;
    void (*resize)(RectTransform& grandparent, RectTransform& parent);
    glm::vec2 parentSize;
};

TEST_F(RectRelayoutTest, AChildMovedByCodeKeepsItsMovedAnchoredPositionWhenItsParentResizes) {
    const ResizeCase cases[] = {
        {"its own size",
         [](RectTransform&, RectTransform& p) {
             p.SetSizeDelta({-100, -200});
         },
         {300, 300}},
        {"its parent's size",
         [](RectTransform& g, RectTransform&) {
             g.SetSize({600, 800});
         },
         {600, 800}},
        {"re-parented into a larger rectangle",
         [](RectTransform& g, RectTransform& p) {
             GameObject& bigger = g.gameObject().scene().CreateObject("bigger");
             RectTransformDesc d;
             d.sizeDelta = {1000, 900};
             bigger.AddComponent<RectTransform>(d);
             p.gameObject().SetParent(&bigger, false);
             p.LayoutChildren();
         },
         {1000, 900}},
    };
    for (const ResizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& grand = scene.CreateObject("grand");
        RectTransformDesc g;
        g.sizeDelta = {400, 500};
        grand.AddComponent<RectTransform>(g);
        GameObject& parent = MakeRect("parent", grand, Stretched());
        RectTransformDesc corner;
        corner.anchorMin = corner.anchorMax = corner.pivot = {0, 1};
        corner.anchoredPosition = {10, -10};
        corner.sizeDelta = {50, 50};
        RectTransform& child = RectOf(MakeRect("child", parent, corner));
        // Code (or a tween) moves the child through the plain transform.
        child.SetLocalPosition(child.LocalPosition() + glm::vec3(30, -40, 0));
        ASSERT_EQ(child.AnchoredPosition(), glm::vec2(40, -50));
        c.resize(RectOf(grand), RectOf(parent));
        RectOf(parent).LayoutChildren();
        EXPECT_EQ(RectOf(parent).Size(), c.parentSize);
        EXPECT_EQ(child.AnchoredPosition(), glm::vec2(40, -50));
        // Still 40 in from the left edge and 50 down from the top.
        const Rect p = RectOf(parent).GetRect();
        EXPECT_EQ(glm::vec2(child.LocalPosition()), glm::vec2(p.x + 40, p.y + p.height - 50));
        // A second pass with nothing changed moves nothing.
        const glm::vec3 before = child.LocalPosition();
        RectOf(grand).LayoutChildren();
        EXPECT_EQ(child.LocalPosition(), before);
        scene.Clear();
    }
}

}  // namespace
}  // namespace eng
