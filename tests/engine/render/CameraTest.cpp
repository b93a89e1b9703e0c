// Camera conversions: round trips between world, viewport and screen, rays through screen points,
// orthographic views, viewport rects, and which camera is the main one.
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace eng {
namespace {

// Compares each axis separately, so the tolerance is per component and not a distance. Failures
// are reported at these lines; in a loop, SCOPED_TRACE tells which case was running.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class CameraTest : public ::testing::Test {
protected:
    // The screen size is static and shared by all cameras, so every test sets it rather than
    // relying on what ran before.
    void SetUp() override { Camera::SetScreenSize({1080, 1920}); }
    // Camera lookups such as Main and UI are static as well, so the scene is emptied here to keep
    // this test's cameras from being found by the next one.
    void TearDown() override {
        scene.Clear();
        Camera::SetScreenSize({540, 960});
    }
    // Unrotated, a camera looks along +z; the yaw of 180 turns it to -z and the pitch of 50 tips
    // it down. From (0, 9, 6) its axis meets the floor y = 0 at z = 6 - 9 / tan 50°, about -1.55.
    Camera& MakeCamera(const char* name = "camera") {
        GameObject& go = scene.CreateObject(name);
        // A level camera: above and in front of the cabinet, looking down at it.
        go.transform().SetPosition({0, 9, 6});
        go.transform().SetEulerAngles({50, 180, 0});
        return go.AddComponent<Camera>();
    }
    Scene scene;
};

// Screen and viewport points carry the depth in z, and that is what lets the inverse conversions
// recover one world point instead of a whole ray. Both projections go through the same checks
// because they treat depth differently.
TEST_F(CameraTest, WorldScreenAndViewportRoundTrip) {
    Camera& perspective = MakeCamera();
    perspective.SetFieldOfView(40.0f);
    Camera& orthographic = MakeCamera("ortho");
    orthographic.SetOrthographic(true);
    orthographic.SetOrthographicSize(4.0f);
    const glm::vec3 points[] = {{0, 0, 0}, {1.5f, 3.5f, -2}, {-3, 1, -5}, {0.2f, -1, 2}};
    for (Camera* cam : {&perspective, &orthographic}) {
        for (const glm::vec3& p : points) {
            const glm::vec3 screen = cam->WorldToScreenPoint(p);
            EXPECT_GT(screen.z, 0.0f);  // in front of the camera
            ExpectNear(cam->ScreenToWorldPoint(screen), p);
            const glm::vec3 viewport = cam->WorldToViewportPoint(p);
            ExpectNear(cam->ViewportToWorldPoint(viewport), p);
            ExpectNear(cam->ViewportToScreenPoint(viewport), screen);
            // Viewport x and y span 0 to 1 where screen values reach 1920, so a far tighter
            // tolerance fits here.
            ExpectNear(cam->ScreenToViewportPoint(screen), viewport, 1e-5f);
            // The ray through the point's pixel passes through the point.
            const Ray ray = cam->ScreenPointToRay(glm::vec2(screen));
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            // The distance along the ray to the spot nearest p, which holds only because the
            // direction has unit length. If the ray missed p, GetPoint would return that nearest
            // spot and the comparison would fail.
            const float along = glm::dot(p - ray.origin, ray.direction);
            EXPECT_GT(along, 0.0f);
            ExpectNear(ray.GetPoint(along), p);
        }
    }
}

// World right, up and forward must land on +x, +y and -z of view space. The world is left-handed,
// so the view matrix also mirrors: its determinant is negative, and code that assumes a pure
// rotation and translation would be wrong.
TEST_F(CameraTest, ViewMatrixPutsTheCameraAtTheOriginLookingDownMinusZ) {
    struct Pose {
        glm::vec3 position, euler;
    };
    const Pose poses[] = {{{0, 0, 0}, {0, 0, 0}}, {{0, 9, 6}, {50, 180, 0}}, {{-3, 2, 7}, {-20, 35, 15}}};
    for (const Pose& pose : poses) {
        GameObject& go = scene.CreateObject("posed");
        go.transform().SetPosition(pose.position);
        go.transform().SetEulerAngles(pose.euler);
        // The scale must not leak into the view matrix. If it did, the point 5 units ahead would
        // come out at z = -1.25 instead of -5, divided by the z scale of 4.
        go.transform().SetLocalScale({2, 3, 4});  // a scaled camera object sees the same
        const Camera& cam = go.AddComponent<Camera>();
        const glm::mat4 view = cam.ViewMatrix();
        const Transform& t = go.transform();
        const auto toCamera = [&](glm::vec3 p) { return glm::vec3(view * glm::vec4(p, 1.0f)); };
        SCOPED_TRACE(testing::Message() << "pose at " << pose.position.x << "," << pose.position.y << ","
                                        << pose.position.z);
        ExpectNear(toCamera(t.Position()), {0, 0, 0}, 1e-4f);
        ExpectNear(toCamera(t.Position() + 5.0f * t.Forward()), {0, 0, -5}, 1e-4f);
        ExpectNear(toCamera(t.Position() + 2.0f * (t.Rotation() * glm::vec3(1, 0, 0))), {2, 0, 0}, 1e-4f);
        ExpectNear(toCamera(t.Position() + 3.0f * (t.Rotation() * glm::vec3(0, 1, 0))), {0, 3, 0}, 1e-4f);
        EXPECT_FLOAT_EQ(view[3][3], 1.0f);
    }
}

// Guards against stale matrices. Each row converts a point, makes one change, converts again and
// compares with a new camera in the same pose, which has no earlier result to reuse. The parent
// row matters most: it moves the camera in the world without touching the camera's own transform.
TEST_F(CameraTest, ConversionsFollowEveryChangeMadeAfterAnEarlierConversion) {
    struct Change {
        const char* what;
        std::function<void(Camera&)> apply;
    };
    const Change changes[] = {
        {"moved", [](Camera& c) { c.transform().SetPosition({1, 8, 5}); }},
        {"turned", [](Camera& c) { c.transform().SetEulerAngles({40, 170, 5}); }},
        {"parent moved", [](Camera& c) { c.gameObject().Parent()->transform().SetPosition({0, 1, 0}); }},
        {"field of view", [](Camera& c) { c.SetFieldOfView(30.0f); }},
        {"clip planes", [](Camera& c) { c.SetClipPlanes(1.0f, 50.0f); }},
        {"orthographic", [](Camera& c) { c.SetOrthographic(true); }},
        {"viewport rect", [](Camera& c) { c.SetViewportRect({0, 0, 0.5f, 1}); }},
        {"screen resized", [](Camera&) { Camera::SetScreenSize({800, 600}); }},
    };
    const glm::vec3 point{1.5f, 3.5f, -2};
    for (const Change& change : changes) {
        // Called by hand for every row, so that a row which alters the shared screen size can't
        // carry over into the next.
        SetUp();
        GameObject& root = scene.CreateObject("rig");
        GameObject& go = scene.CreateObject("camera", &root);
        go.transform().SetPosition({0, 9, 6});
        go.transform().SetEulerAngles({50, 180, 0});
        Camera& used = go.AddComponent<Camera>();
        // This first conversion must come before the change: it gives the camera the chance to
        // keep matrices that the change then has to invalidate.
        const glm::vec3 before = used.WorldToScreenPoint(point);
        const glm::mat4 projectionBefore = used.ProjectionMatrix();
        change.apply(used);
        // A camera made afresh where the used one now is, with its settings.
        GameObject& freshObject = scene.CreateObject("fresh");
        // World position and rotation are copied, since the fresh camera has no parent to inherit
        // the rig's movement from.
        freshObject.transform().SetPosition(go.transform().Position());
        freshObject.transform().SetRotation(go.transform().Rotation());
        Camera& fresh = freshObject.AddComponent<Camera>();
        // Only settings that some row changes, or that differ from the defaults, need copying. The
        // orthographic size is left out because no row touches it; a new row that does must add it
        // here.
        fresh.SetFieldOfView(used.FieldOfView());
        fresh.SetClipPlanes(used.NearClipPlane(), used.FarClipPlane());
        fresh.SetOrthographic(used.IsOrthographic());
        fresh.SetViewportRect(used.ViewportRect());
        const glm::vec3 after = used.WorldToScreenPoint(point);
        SCOPED_TRACE(change.what);
        // Clip planes move no screen point, only the depth mapping.
        EXPECT_TRUE(glm::length(after - before) > 1e-3f || used.ProjectionMatrix() != projectionBefore);
        ExpectNear(after, fresh.WorldToScreenPoint(point));
        // Both matrices are computed from identical settings, so they have to match exactly; the
        // screen points above also depend on the copied pose and get a tolerance.
        EXPECT_EQ(used.ProjectionMatrix(), fresh.ProjectionMatrix());
        scene.Clear();
    }
}

// A point straight ahead lands on the middle of the 1080 by 1920 screen, at (540, 960). Its z of
// 10 is the distance in world units, not a normalised depth.
TEST_F(CameraTest, ScreenOriginIsBottomLeftWithYUp) {
    GameObject& go = scene.CreateObject("front");
    Camera& cam = go.AddComponent<Camera>();  // at the origin, looking along +z
    ExpectNear(cam.Forward(), {0, 0, 1});
    ExpectNear(cam.WorldToScreenPoint({0, 0, 10}), {540, 960, 10});
    const glm::vec3 up = cam.WorldToScreenPoint({0, 1, 10});
    EXPECT_GT(up.y, 960.0f);
    // Left-handed like Transform: looking along +z with y up, Right() (+x) is on the right.
    EXPECT_GT(cam.WorldToScreenPoint({1, 0, 10}).x, 540.0f);
    ExpectNear(cam.transform().Right(), {1, 0, 0});
    const Ray centre = cam.ScreenPointToRay({540, 960});
    ExpectNear(centre.direction, {0, 0, 1}, 1e-5f);
    // Rays start on the near plane and not at the camera itself, so distances measured along them
    // begin there.
    EXPECT_NEAR(centre.origin.z, cam.NearClipPlane(), 1e-5f);
    // Top edge of the screen is half the vertical field of view above the axis.
    const Ray top = cam.ScreenPointToRay({540, 1920});
    // Shows that the field of view is the vertical one: the top edge is at half of it, whatever
    // the screen's width.
    EXPECT_NEAR(glm::degrees(std::atan2(top.direction.y, top.direction.z)),
                cam.FieldOfView() * 0.5f, 1e-3f);
}

// The rect is given in fractions of the screen: x = 0.5 * 1080 = 540 and height = 0.5 * 1920 =
// 960. The viewport's centre is then 540 + 270 = 810 across and 480 up, and the depth of 3 passes
// through unchanged.
TEST_F(CameraTest, AspectAndPixelRectFollowTheViewport) {
    Camera& cam = MakeCamera();
    EXPECT_NEAR(cam.Aspect(), 1080.0f / 1920.0f, 1e-6f);
    cam.SetViewportRect({0.5f, 0.0f, 0.5f, 0.5f});
    const Rect pixels = cam.PixelRect();
    EXPECT_FLOAT_EQ(pixels.x, 540.0f);
    EXPECT_FLOAT_EQ(pixels.width, 540.0f);
    EXPECT_FLOAT_EQ(pixels.height, 960.0f);
    EXPECT_NEAR(cam.Aspect(), 540.0f / 960.0f, 1e-6f);
    // The viewport's centre is the centre of the right-hand lower quarter of the screen.
    ExpectNear(cam.ViewportToScreenPoint({0.5f, 0.5f, 3}), {810, 480, 3});
    // A zero side rejects the whole size, so the valid 100 isn't taken over either.
    Camera::SetScreenSize({0, 100});  // refused
    EXPECT_EQ(Camera::ScreenSize(), glm::ivec2(1080, 1920));
}

// The orthographic size is half the visible height. With 5 the view is 10 high and 10 * 1080 /
// 1920 = 5.625 wide, so the origins of two opposite corner rays lie about 11.47 apart while their
// directions agree.
TEST_F(CameraTest, OrthographicRaysAreParallel) {
    Camera& cam = MakeCamera();
    cam.SetOrthographic(true);
    cam.SetOrthographicSize(5.0f);
    const Ray a = cam.ScreenPointToRay({0, 0});
    const Ray b = cam.ScreenPointToRay({1080, 1920});
    ExpectNear(a.direction, cam.Forward(), 1e-5f);
    ExpectNear(b.direction, cam.Forward(), 1e-5f);
    // Corners lie orthographicSize above and below the axis, aspect times that to the sides.
    const glm::vec3 offset = b.origin - a.origin;
    EXPECT_NEAR(glm::length(offset), glm::length(glm::vec2(10.0f * 1080 / 1920, 10.0f)), 1e-3f);
}

// Walks through the choice one step at a time. A UI camera never counts as main, the tag beats
// creation order, and a disabled camera loses its claim even with the tag.
TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirstSceneCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& ui = MakeCamera("ui");
    ui.SetUICamera(true);
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::UI(), &ui);
    Camera& first = MakeCamera("first");
    Camera& tagged = MakeCamera("tagged");
    EXPECT_EQ(Camera::Main(), &first);
    tagged.gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &tagged);
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &first);
    Destroy(&first.gameObject());
    scene.FlushDestroyed();
    EXPECT_EQ(Camera::Main(), nullptr);
    // Two cameras still exist, but the tagged one is disabled and not listed, which leaves the UI
    // camera.
    EXPECT_EQ(Camera::AllCameras().size(), 1u);
}

// The registry is local and knows only the camera component, and the asset root doesn't exist, so
// the template has to load from its text alone.
TEST_F(CameraTest, TemplatesMakeCamerasFromTheirFields) {
    ComponentRegistry registry;
    RegisterCameraComponent(registry);
    AssetDatabase assets{"/nonexistent"};
    std::vector<std::string> errors;
    const auto ui = Template::FromText(R"({"components": [{"type": "Camera", "orthographic": true,
        "orthographicSize": 667, "isUICamera": true, "depth": 5, "nearClipPlane": 1,
        "farClipPlane": 50, "viewportRect": [0, 0, 1, 0.5]}]})",
                                       "ui/UICamera", errors, assets, registry);
    ASSERT_TRUE(ui) << (errors.empty() ? "" : errors.front());
    Camera* cam = ui->Instantiate(scene).GetComponent<Camera>();
    ASSERT_TRUE(cam);
    EXPECT_TRUE(cam->IsOrthographic());
    EXPECT_FLOAT_EQ(cam->OrthographicSize(), 667.0f);
    EXPECT_FLOAT_EQ(cam->FarClipPlane(), 50.0f);
    // The rect's height of 0.5 on the 1920 high screen set by the fixture gives 960 pixels.
    EXPECT_FLOAT_EQ(cam->PixelRect().height, 960.0f);
    EXPECT_EQ(Camera::UI(), cam);
    // An unknown field refuses the whole template instead of being ignored, so a misspelt setting
    // can't silently fall back to its default.
    EXPECT_FALSE(Template::FromText(R"({"components": [{"type": "Camera", "fov": 40}]})",
                                    "ui/Bad", errors, assets, registry));
}

}  // namespace
}  // namespace eng
