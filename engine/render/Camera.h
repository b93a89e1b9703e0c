// The camera component: projection (perspective or orthographic), the conversions between world,
// viewport and screen points, and rays through screen points for picking. Relies on its object's
// Transform (looks along Forward(), +z) and on the screen size the platform reports.
// Screen points are pixels with the origin at the bottom-left corner and y up; viewport points
// run 0..1 over the camera's rect, also from the bottom-left. A point's z is its distance in front
// of the camera along Forward(), in world units.
#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/RenderFrame.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace eng {

// A half-line for picking; `direction` is unit length when made by a camera.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A rectangle: position of the bottom-left corner and size.
struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    bool Contains(const glm::vec2& p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
};

// What a camera is made from, in code and by templates ("Camera" with these field names).
struct CameraDesc {
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    bool isUICamera = false;
    float depth = 0.0f;
    std::uint32_t cullingMask = 0xffffffffu;
    glm::vec4 clearColor{0.96f, 0.87f, 0.74f, 1.0f};
    glm::vec4 viewportRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height in viewport units
};

class Camera final : public Component {
public:
    explicit Camera(const CameraDesc& desc = {});
    ~Camera() override;

    // The enabled camera tagged "MainCamera" (first enabled), else the first enabled camera that
    // is not a UI camera; nullptr when there is none.
    static Camera* Main();
    // The first enabled camera marked as the UI camera, or nullptr.
    static Camera* UI();
    // Enabled cameras in the order they were enabled.
    static const std::vector<Camera*>& AllCameras();

    // Size of the drawable area in pixels; the platform sets it at start-up and on every resize.
    static void SetScreenSize(glm::ivec2 size);
    static glm::ivec2 ScreenSize();

    // Vertical field of view in degrees (perspective).
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    float NearClipPlane() const { return near_; }
    float FarClipPlane() const { return far_; }
    void SetClipPlanes(float nearPlane, float farPlane);
    bool IsOrthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    // Half the view's height in world units (orthographic).
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float halfHeight);
    // Marks the camera that draws and hit-tests the user interface.
    bool IsUICamera() const { return ui_; }
    void SetUICamera(bool ui) { ui_ = ui; }
    // Cameras draw by ascending depth.
    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    std::uint32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
    const glm::vec4& ClearColor() const { return clearColor_; }
    void SetClearColor(const glm::vec4& color) { clearColor_ = color; }

    // Part of the screen drawn into, in viewport units (0..1 each; default the whole screen).
    const Rect& ViewportRect() const { return rect_; }
    void SetViewportRect(const Rect& rect) { rect_ = rect; }
    // The same in pixels.
    Rect PixelRect() const;
    // Width over height of the pixel rect (1 when the screen size is unknown).
    float Aspect() const;

    glm::vec3 Forward() const;
    glm::vec3 Position() const;

    glm::mat4 ViewMatrix() const;        // world to camera space (OpenGL: looks down -z)
    glm::mat4 ProjectionMatrix() const;  // camera space to clip space, depth -1..1
    CameraView MakeView() const;         // what the renderer needs for this camera

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    // The ray from the near plane through the point, away from the camera.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Everything the view and projection matrices depend on; while it holds, they are reused, so
    // converting many points a frame (world-space panels, picking) builds them once.
    struct ViewInputs {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec4 pixelRect{0.0f};
        glm::vec4 lens{0.0f};  // field of view, near, far, orthographic size
        bool orthographic = false;
        bool operator==(const ViewInputs&) const = default;
    };
    struct ViewMatrices {
        ViewInputs inputs;
        glm::mat4 view{1.0f}, projection{1.0f};
        bool valid = false;
    };
    // The matrices for the current inputs, rebuilt only when an input changed.
    const ViewMatrices& Matrices() const;
    glm::mat4 BuildViewMatrix() const;
    glm::mat4 BuildProjectionMatrix() const;

    // Camera-space point (looking down -z) of a viewport point at `distance` in front.
    glm::vec3 ViewportToCameraSpace(const glm::vec3& viewport) const;

    mutable ViewMatrices matrices_;

    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    bool ui_ = false;
    float depth_ = 0.0f;
    std::uint32_t cullingMask_ = 0xffffffffu;
    glm::vec4 clearColor_{0.96f, 0.87f, 0.74f, 1.0f};
    Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
};

// Registers "Camera" for templates; RegisterRenderComponents should call it with the others.
void RegisterCameraComponent(ComponentRegistry& registry = ComponentRegistry::Default());

}  // namespace eng
