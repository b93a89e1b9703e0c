// A canvas: the root of a tree of UI graphics that it lays out on the screen (overlay, or in
// front of a camera) or in the world, orders (hierarchy order gives each graphic its depth) and
// turns into draw data for the renderer. A canvas inside another one belongs to its sorting unless
// it overrides sorting; then it draws, and is hit-tested, on its own sorting order. A canvas that
// was a screen root and then lands below another canvas (templates instantiate before they are
// parented) gets its own rectangle back. Main thread only.
#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/input/GraphicRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/render/UIDrawList.h"
#include "engine/render/UIDrawSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

namespace eng {

class Graphic;
class RectTransform;

enum class RenderMode {
    ScreenSpaceOverlay,  // world units are pixels; no camera
    ScreenSpaceCamera,   // a plane facing the camera at planeDistance; overlay while no camera
    // Its own rectangle, in its own units, placed in the world by its transform (the scale maps
    // units to world units); seen through worldCamera, else the main camera, depth-tested
    // against the scene. Its hits compete with 3D colliders by distance.
    WorldSpace,
};

struct CanvasDesc {
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    WeakRef<Camera> worldCamera;
    float planeDistance = 100.0f;
    int sortingOrder = 0;
    bool overrideSorting = false;  // nested canvases only; a root canvas always sorts itself
};

class Canvas final : public Component {
public:
    explicit Canvas(const CanvasDesc& desc = {});
    ~Canvas() override;

    RenderMode Mode() const { return desc_.renderMode; }
    void SetRenderMode(RenderMode mode) { desc_.renderMode = mode; }
    Camera* WorldCamera() const { return desc_.worldCamera.Get(); }
    void SetWorldCamera(Camera* camera) { desc_.worldCamera = camera; }
    float PlaneDistance() const { return desc_.planeDistance; }
    void SetPlaneDistance(float distance) { desc_.planeDistance = distance; }
    int SortingOrder() const { return desc_.sortingOrder; }
    void SetSortingOrder(int order) { desc_.sortingOrder = order; }
    bool OverrideSorting() const { return desc_.overrideSorting; }
    void SetOverrideSorting(bool override) { desc_.overrideSorting = override; }

    // No canvas above it (among active ancestors).
    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    // The canvas whose sorting this one draws in: itself when root or overriding.
    Canvas* SortingCanvas();
    // The sorting order it draws and is hit-tested at.
    int EffectiveSortingOrder();
    // The camera the canvas is seen through, or nullptr for overlay (its root's camera; for a
    // world canvas without one, the main camera).
    Camera* EventCamera();
    // Whether its root canvas is placed in the world.
    bool IsWorldSpace();
    // Pixels per interface unit of the root canvas (its CanvasScaler, else 1) after the last
    // placement.
    float ScaleFactor();

    // Places the root canvas for a `screen` of pixels (a screen canvas's rectangle becomes the
    // interface frame; a world canvas keeps its own) and walks the sorting canvas's tree: depth, clip, culling and group alpha for every active
    // graphic, and each canvas's graphic list. With `out`, appends the draw data too (one
    // UIDrawList canvas at EffectiveSortingOrder(), or a world one at its distance from the
    // camera). A world canvas with no camera to be seen through draws and holds nothing. Ray
    // casters and the renderer call it.
    void Rebuild(glm::ivec2 screen, UIDrawList* out = nullptr);
    // Rebuild at Camera::ScreenSize() without draw data (ray casters call it before hit tests).
    void Refresh();

    // Graphics that belong to this canvas (this one is their nearest canvas), in hierarchy order,
    // as of the last rebuild of its sorting canvas; those deleted since are left out.
    std::vector<Graphic*> Graphics() const;
    void AppendGraphics(std::vector<IRaycastGraphic*>& out) const;

    // Enabled canvases in the order they were enabled.
    static const std::vector<Canvas*>& All();
    // Appends every sorting canvas's draw data (the renderer's UI draw source calls this).
    static void BuildAll(UIDrawList& list, glm::ivec2 screen);

    // The density text is rasterised at: that of the graphic at its scale in the canvas at rest
    // (1) rather than mid-animation. A window scaling in would otherwise have its text rasterised
    // anew at every size it passes through (dozens a window, each filling the glyph atlas and
    // sending it to the GPU again). Smaller than 1, the text is rasterised at full size and drawn
    // smaller; larger, at the next half step up. `onScreen` is the density on the screen now.
    static float RasterPixelsPerUnit(float onScreen, float graphicScale, float canvasScale);

protected:
    // Gives the object a RectTransform when it has a plain one.
    void Awake() override;
    // A root canvas takes its place on the screen when enabled and again each frame, so positions
    // of interface elements are right before anything is drawn or hit.
    void OnEnable() override;
    void Update(float dt) override;
    void OnDisable() override;

private:
    struct Walk;
    // The rectangle a canvas had before it took the screen as a root.
    struct OwnPlacement {
        glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, sizeDelta{0.0f}, anchoredPosition{0.0f};
        float z = 0.0f;
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    void PlaceRoot(glm::vec2 screen);
    // Root: placed on the screen; below another canvas: its own rectangle back if it had been.
    void Settle();
    void RestoreOwnPlacement();
    void Visit(GameObject& object, Walk& walk);
    void Emit(Graphic& graphic, Walk& walk);

    CanvasDesc desc_;
    float scaleFactor_ = 1.0f;
    bool tookScreen_ = false;
    OwnPlacement own_;
    std::vector<WeakRef<Graphic>> graphics_;
    UIDrawList scratch_;
};

}  // namespace eng
