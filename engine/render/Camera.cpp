// Camera projection and point conversions; the registry behind Camera::Main().
#include "engine/render/Camera.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace eng {

namespace {
// Never destroyed: cameras of a process-wide scene unregister while statics are torn down.
std::vector<Camera*>& Registry() {
    static std::vector<Camera*>& cameras = *new std::vector<Camera*>;
    return cameras;
}
// One size shared by all cameras. It starts out positive and SetScreenSize refuses anything else,
// so PixelRect has a real area to work with before the first call.
glm::ivec2& Screen() {
    static glm::ivec2 size{540, 960};
    return size;
}
}  // namespace

Camera::Camera(const CameraDesc& desc)
    : orthographic_(desc.orthographic),
      ui_(desc.isUICamera),
      depth_(desc.depth),
      cullingMask_(desc.cullingMask),
      clearColor_(desc.clearColor),
      rect_{desc.viewportRect.x, desc.viewportRect.y, desc.viewportRect.z, desc.viewportRect.w} {
    // The setters are used for their clamping. The clip planes are taken as a pair or not at all:
    // near 0.3 with far 0.1 leaves both as they were and logs a warning, where SetClipPlanes
    // asserts instead.
    SetFieldOfView(desc.fieldOfView);
    SetOrthographicSize(desc.orthographicSize);
    if (desc.nearClipPlane > 0.0f && desc.farClipPlane > desc.nearClipPlane) {
        near_ = desc.nearClipPlane;
        far_ = desc.farClipPlane;
    } else {
        Log::Warning("Camera: clip planes " + std::to_string(desc.nearClipPlane) + ".." +
                     std::to_string(desc.farClipPlane) + " need 0 < near < far; kept " +
                     std::to_string(near_) + ".." + std::to_string(far_));
    }
}

void RegisterCameraComponent(ComponentRegistry& registry) {
    registry.Register<Camera, CameraDesc>("Camera")
        .Field("fieldOfView", &CameraDesc::fieldOfView)
        .Field("nearClipPlane", &CameraDesc::nearClipPlane)
        .Field("farClipPlane", &CameraDesc::farClipPlane)
        .Field("orthographic", &CameraDesc::orthographic)
        .Field("orthographicSize", &CameraDesc::orthographicSize)
        .Field("isUICamera", &CameraDesc::isUICamera)
        .Field("depth", &CameraDesc::depth)
        .Field("cullingMask", &CameraDesc::cullingMask)
        .Field("clearColor", &CameraDesc::clearColor)
        .Field("viewportRect", &CameraDesc::viewportRect);
}

// Also removes a camera that is destroyed while still enabled, which would leave a dangling
// pointer in the list. After OnDisable there is nothing left to find, and the erase does nothing.
Camera::~Camera() {
    auto& list = Registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// A camera tagged MainCamera wins, even a UI one; otherwise it is the first enabled camera that is
// not for UI, or null. The list is in the order of enabling, and depth_ plays no part.
Camera* Camera::Main() {
    Camera* fallback = nullptr;
    for (Camera* c : Registry()) {
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!fallback && !c->ui_) fallback = c;
    }
    return fallback;
}

Camera* Camera::UI() {
    for (Camera* c : Registry())
        if (c->ui_) return c;
    return nullptr;
}

// This is the live list, not a copy: enabling, disabling or destroying a camera while looping over
// it invalidates the iterators.
const std::vector<Camera*>& Camera::AllCameras() { return Registry(); }

void Camera::SetScreenSize(glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0) {
        Log::Warning("Camera: screen size " + std::to_string(size.x) + "x" +
                     std::to_string(size.y) + " ignored; sizes must be positive");
        return;
    }
    Screen() = size;
}

glm::ivec2 Camera::ScreenSize() { return Screen(); }

// Adds at the end, so switching a camera off and on moves it behind the others and can change
// which one Main falls back to.
void Camera::OnEnable() { Registry().push_back(this); }

void Camera::OnDisable() {
    auto& list = Registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Camera::SetFieldOfView(float degrees) {
    // At 0 or 180 degrees the tangent of the half angle is 0 or unbounded, and the projection
    // would have no usable scale.
    fieldOfView_ = std::clamp(degrees, 1e-3f, 179.0f);
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    assert(nearPlane > 0.0f && farPlane > nearPlane &&
           "Camera clip planes need 0 < near < far");
    near_ = nearPlane;
    far_ = farPlane;
}

void Camera::SetOrthographicSize(float halfHeight) {
    // Kept above 0 because glm::ortho divides by the width and height of the view.
    orthographicSize_ = std::max(halfHeight, 1e-6f);
}

// rect_ holds fractions of the screen: (0, 0.5, 1, 0.5) on 540x960 gives (0, 480, 540, 480).
Rect Camera::PixelRect() const {
    const glm::vec2 s = ScreenSize();
    return {rect_.x * s.x, rect_.y * s.y, rect_.width * s.x, rect_.height * s.y};
}

float Camera::Aspect() const {
    const Rect r = PixelRect();
    // An empty rect gives 1 instead of a division by zero; the full 540x960 screen gives 0.5625.
    return r.width > 0.0f && r.height > 0.0f ? r.width / r.height : 1.0f;
}

glm::vec3 Camera::Forward() const { return transform().Forward(); }
glm::vec3 Camera::Position() const { return transform().Position(); }

glm::mat4 Camera::BuildViewMatrix() const {
    // Rotation and position only: a scaled camera object must not scale what it sees.
    // A rigid transform inverts by transposing its rotation; world-to-screen conversions ask for
    // this matrix for every point, so no general 4x4 inverse here.
    const Transform& t = transform();
    const glm::mat3 worldToCamera = glm::transpose(glm::mat3_cast(t.Rotation()));
    glm::mat4 view(worldToCamera);
    // The translation is the position turned into camera axes and negated. For an unrotated camera
    // at (0, 0, -10) it is (0, 0, 10), so the world origin lands at z = 10, and at -10 after the
    // flip below.
    view[3] = glm::vec4(-(worldToCamera * t.Position()), 1.0f);
    // Our objects look along +z; OpenGL camera space looks along -z.
    for (int column = 0; column < 4; ++column) view[column][2] = -view[column][2];
    return view;
}

glm::mat4 Camera::BuildProjectionMatrix() const {
    const float aspect = Aspect();
    if (orthographic_) {
        // The size is half the visible height: 5 at aspect 0.5625 shows 10 units by 5.625.
        const float h = orthographicSize_, w = h * aspect;
        return glm::ortho(-w, w, -h, h, near_, far_);
    }
    return glm::perspective(glm::radians(fieldOfView_), aspect, near_, far_);
}

// Rebuilds both matrices when an input differs from the last call. Comparing values catches moves
// of the transform or its parents and changes of screen size without anyone having to notify the
// camera. Whatever else the Build methods come to read must be added to ViewInputs, or the cache
// goes stale. The returned reference shows new contents after a later rebuild.
const Camera::ViewMatrices& Camera::Matrices() const {
    const Transform& t = transform();
    const Rect r = PixelRect();
    ViewInputs inputs;
    inputs.position = t.Position();
    inputs.rotation = t.Rotation();
    inputs.pixelRect = {r.x, r.y, r.width, r.height};
    inputs.lens = {fieldOfView_, near_, far_, orthographicSize_};
    inputs.orthographic = orthographic_;
    if (!matrices_.valid || !(matrices_.inputs == inputs)) {
        matrices_.inputs = inputs;
        matrices_.view = BuildViewMatrix();
        matrices_.projection = BuildProjectionMatrix();
        matrices_.valid = true;
    }
    return matrices_;
}

glm::mat4 Camera::ViewMatrix() const { return Matrices().view; }
glm::mat4 Camera::ProjectionMatrix() const { return Matrices().projection; }

CameraView Camera::MakeView() const {
    CameraView view;
    view.view = ViewMatrix();
    view.projection = ProjectionMatrix();
    view.position = Position();
    view.clearColor = clearColor_;
    return view;
}

// Gives x and y from 0 to 1 inside the viewport and the distance along the view direction as z.
// That distance is negative behind the camera, where the division by a negative w also mirrors x
// and y, so check z before using them.
glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const ViewMatrices& m = Matrices();
    const glm::vec4 cam = m.view * glm::vec4(world, 1.0f);
    const float distance = -cam.z;
    const glm::vec4 clip = m.projection * cam;
    // In perspective w equals the distance and is 0 in the camera's own plane; such points report
    // the centre of the viewport.
    if (std::abs(clip.w) < 1e-12f) return {0.5f, 0.5f, distance};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, distance};
}

glm::vec3 Camera::ViewportToCameraSpace(const glm::vec3& viewport) const {
    const glm::vec2 ndc = glm::vec2(viewport) * 2.0f - 1.0f;
    const float distance = viewport.z;
    float halfHeight, halfWidth;
    if (orthographic_) {
        halfHeight = orthographicSize_;
    } else {
        halfHeight = distance * std::tan(glm::radians(fieldOfView_) * 0.5f);
    }
    halfWidth = halfHeight * Aspect();
    return {ndc.x * halfWidth, ndc.y * halfHeight, -distance};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const glm::vec3 cam = ViewportToCameraSpace(viewport);
    return glm::vec3(glm::inverse(ViewMatrix()) * glm::vec4(cam, 1.0f));
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    const Rect r = PixelRect();
    // An empty rect divides by 1, so the result stays finite.
    const float w = r.width > 0.0f ? r.width : 1.0f, h = r.height > 0.0f ? r.height : 1.0f;
    return {(screen.x - r.x) / w, (screen.y - r.y) / h, screen.z};
}

// Viewport y grows upward, and so does screen y here; coordinates counted from the top, such as
// SDL's mouse position, need flipping first.
glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    const Rect r = PixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// The ray starts on the near plane, not at the camera. Orthographic rays all run along Forward;
// perspective ones aim at the same viewport point on the far plane, which lies apart from the near
// one as long as far exceeds near.
Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    const glm::vec3 nearPoint = ViewportToWorldPoint({viewport, near_});
    if (orthographic_) return {nearPoint, Forward()};
    const glm::vec3 farPoint = ViewportToWorldPoint({viewport, far_});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    // The 0 is a filler for the depth, which the cast to vec2 drops again.
    return ViewportPointToRay(glm::vec2(ScreenToViewportPoint({screen, 0.0f})));
}

}  // namespace eng
