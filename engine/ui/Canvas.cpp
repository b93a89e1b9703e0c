// Canvas placement, the ordering walk and draw data. Relies on Camera for the camera mode, on
// CanvasScaler for the interface frame and on UIDrawSources to reach the renderer.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIComponentKind.h"

namespace eng {

namespace {

std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> list;
    return list;
}

// The renderer asks one source for all canvases; it exists while any canvas is enabled.
class CanvasDrawSource final : public UIDrawSource {
public:
    void BuildUI(UIDrawList& list, glm::ivec2 size) override { Canvas::BuildAll(list, size); }
};
// Members are destroyed in reverse order, so the registration goes first, while the source it was
// made with still exists. Keep this declaration order.
struct DrawSourceSlot {
    CanvasDrawSource source;
    UIDrawSources::Registration registration;
};
std::unique_ptr<DrawSourceSlot>& DrawSource() {
    // The renderer's source list must outlive this slot, whose registration leaves it at exit:
    // statics die in reverse order of construction, so make sure the list is built first.
    [[maybe_unused]] static const std::size_t sourcesFirst = UIDrawSources::Count();
    static std::unique_ptr<DrawSourceSlot> slot;
    return slot;
}

// Rectangles are held as min x, min y, max x, max y. Disjoint inputs give a min beyond the max:
// (0,0,10,10) with (20,0,30,10) yields (20,0,10,10).
glm::vec4 Intersect(const glm::vec4& a, const glm::vec4& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
}

Canvas* EnabledCanvasOn(const GameObject& object) {
    for (const auto& component : object.Components()) {
        if (KindOf(*component) != UIComponentKind::Canvas) continue;
        auto* canvas = static_cast<Canvas*>(component.get());
        if (canvas->IsEnabled()) return canvas;
    }
    return nullptr;
}

}  // namespace

// State of one ordering walk. Visit copies it for each object, so changes to owner, group and clip
// reach only that object's subtree and not its siblings.
struct Canvas::Walk {
    Canvas* sorting = nullptr;
    Canvas* owner = nullptr;
    const Camera* camera = nullptr;
    // World canvases: world to clip space and the camera's pixel rectangle.
    bool world = false;
    glm::mat4 viewProjection{1.0f};
    Rect pixels{};
    UIDrawList* out = nullptr;
    // A pointer, so that all copies of the walk share one counter and depths run on across the
    // whole tree.
    int* depth = nullptr;
    CanvasGroup::Effect group;
    glm::vec4 clip = kNoClip;
};

Canvas::Canvas(const CanvasDesc& desc) : desc_(desc) {}

Canvas::~Canvas() {
    // Removing again is harmless if OnDisable has already done it; it ensures the shared list
    // holds no pointer to a dead canvas.
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<Canvas*>& Canvas::All() {
    return Enabled();
}

void Canvas::Awake() {
    if (!RectTransform::Of(&transform())) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    Enabled().push_back(this);
    // The first enabled canvas creates the slot. It lives on the heap, so the registered source
    // keeps its address when the owning pointer is moved.
    if (!DrawSource()) {
        auto slot = std::make_unique<DrawSourceSlot>();
        slot->registration = UIDrawSources::Register(slot->source);
        DrawSource() = std::move(slot);
    }
    Settle();
}

void Canvas::Update(float) {
    Settle();
}

void Canvas::Settle() {
    // Checked anew on each call because re-parenting, or enabling a canvas above, can change
    // whether this one is a root.
    if (IsRootCanvas())
        PlaceRoot(glm::vec2(Camera::ScreenSize()));
    else if (tookScreen_)
        RestoreOwnPlacement();
}

void Canvas::RestoreOwnPlacement() {
    // Clearing the flag makes PlaceRoot save the placement afresh if this canvas becomes a root
    // again.
    tookScreen_ = false;
    auto* rect = RectTransform::Of(&transform());
    if (!rect) return;
    rect->SetAnchors(own_.anchorMin, own_.anchorMax);
    rect->SetPivot(own_.pivot);
    rect->SetSizeDelta(own_.sizeDelta);
    rect->SetAnchoredPosition(own_.anchoredPosition);
    // x and y are read back after the anchored position is set, since they follow from it and the
    // present parent. Only z, rotation and scale come straight from the saved values.
    const glm::vec3 at = rect->LocalPosition();
    rect->SetLocal({at.x, at.y, own_.z}, own_.rotation, own_.scale);
}

void Canvas::OnDisable() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Dropping the slot with the last enabled canvas ends its registration with the renderer; the
    // next OnEnable builds a new one.
    if (list.empty()) DrawSource().reset();
    graphics_.clear();
}

bool Canvas::IsRootCanvas() const {
    for (const GameObject* node = gameObject().Parent(); node; node = node->Parent())
        if (EnabledCanvasOn(*node)) return false;
    return true;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    // Does not stop at the first hit: the last enabled canvas met on the way up is the outermost,
    // hence the root.
    for (const GameObject* node = gameObject().Parent(); node; node = node->Parent())
        if (Canvas* c = EnabledCanvasOn(*node)) root = c;
    return root;
}

// Finds the nearest enabled canvas above that overrides sorting or is a root, passing over plain
// nested ones. With A as root, B inside it and C inside B, C sorts with A; if B overrides sorting,
// C sorts with B.
Canvas* Canvas::SortingCanvas() {
    if (desc_.overrideSorting) return this;
    for (const GameObject* node = gameObject().Parent(); node; node = node->Parent()) {
        Canvas* c = EnabledCanvasOn(*node);
        if (c && (c->desc_.overrideSorting || c->IsRootCanvas())) return c;
    }
    return this;
}

int Canvas::EffectiveSortingOrder() {
    return SortingCanvas()->desc_.sortingOrder;
}

Camera* Canvas::EventCamera() {
    Canvas* root = RootCanvas();
    if (root->desc_.renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    Camera* camera = root->desc_.worldCamera.Get();
    if (camera && camera->IsActiveAndEnabled()) return camera;
    // A screen canvas without a usable camera gets nullptr and is then placed like an overlay;
    // only a world canvas falls back to the main camera.
    return root->desc_.renderMode == RenderMode::WorldSpace ? Camera::Main() : nullptr;
}

bool Canvas::IsWorldSpace() {
    return RootCanvas()->desc_.renderMode == RenderMode::WorldSpace;
}

float Canvas::ScaleFactor() {
    return RootCanvas()->scaleFactor_;
}

// Computes the scale factor, gives a screen canvas its frame and lays out the children, then sets
// the world position, rotation and scale. It expects to run on the root canvas.
void Canvas::PlaceRoot(glm::vec2 screen) {
    auto* rect = RectTransform::Of(&transform());
    if (desc_.renderMode == RenderMode::WorldSpace) {
        // Its rectangle and transform are its own; only the children follow it.
        scaleFactor_ = 1.0f;
        if (tookScreen_) RestoreOwnPlacement();
        if (rect) rect->LayoutChildren();
        return;
    }
    auto* scaler = gameObject().GetComponent<CanvasScaler>();
    scaleFactor_ = scaler && scaler->IsEnabled() ? scaler->ScaleFactor(screen) : 1.0f;
    if (!rect) return;
    // Saved on the first pass only. Later passes would store the screen frame over the canvas's
    // own rectangle.
    if (!tookScreen_) {
        // Kept for the day it lands below another canvas.
        own_.anchorMin = rect->AnchorMin();
        own_.anchorMax = rect->AnchorMax();
        own_.pivot = rect->Pivot();
        own_.sizeDelta = rect->SizeDelta();
        own_.anchoredPosition = rect->AnchoredPosition();
        own_.z = rect->LocalPosition().z;
        own_.rotation = rect->LocalRotation();
        own_.scale = rect->LocalScale();
        tookScreen_ = true;
    }
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    // The size is in interface units: a 1500 x 2668 screen at scale 2 gives a 750 x 1334 frame.
    rect->SetSizeDelta(screen / scaleFactor_);
    // Rectangles re-parented or resized since the last pass follow their anchors before anything
    // is drawn or hit.
    rect->LayoutChildren();

    // The overlay case: one world unit is one pixel, so the centred pivot sits at half the screen
    // size.
    glm::vec3 position{screen * 0.5f, 0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float worldScale = scaleFactor_;
    if (Camera* camera = EventCamera()) {
        const Transform& eye = camera->transform();
        const Rect pixels = camera->PixelRect();
        const float d = desc_.planeDistance;
        // World height visible at the plane, divided by the pixel height. Orthographic size 5 over
        // 1000 pixels gives 10 / 1000 = 0.01. A 90 degree field of view at distance 100 gives 2 *
        // 100 * tan(45) / 1000 = 0.2, so at scale factor 2 an interface unit is 0.4 world units. A
        // camera without height uses 1 to avoid dividing by zero.
        const float unitsPerPixel =
            pixels.height <= 0.0f ? 1.0f
            : camera->IsOrthographic()
                ? 2.0f * camera->OrthographicSize() / pixels.height
                : 2.0f * d * std::tan(glm::radians(camera->FieldOfView()) * 0.5f) / pixels.height;
        position = eye.Position() + eye.Forward() * d;
        rotation = eye.Rotation();
        worldScale = unitsPerPixel * scaleFactor_;
    }
    Transform& t = transform();
    // The tolerance keeps float noise from rewriting the transform on each pass.
    if (glm::any(glm::greaterThan(glm::abs(t.Position() - position), glm::vec3(1e-4f))))
        t.SetPosition(position);
    if (t.Rotation() != rotation) t.SetRotation(rotation);
    // Dividing by the parent's world scale makes the canvas itself end up at worldScale: 3 under a
    // parent scaled by 2 becomes a local 1.5. The lower bound prevents division by zero.
    glm::vec3 local(worldScale);
    if (const Transform* parent = t.Parent())
        local /= glm::max(parent->LossyScale(), glm::vec3(1e-12f));
    if (t.LocalScale() != local) t.SetLocalScale(local);
}

std::vector<Graphic*> Canvas::Graphics() const {
    std::vector<Graphic*> out;
    out.reserve(graphics_.size());
    for (const WeakRef<Graphic>& g : graphics_)
        if (Graphic* graphic = g.Get()) out.push_back(graphic);
    return out;
}

void Canvas::AppendGraphics(std::vector<IRaycastGraphic*>& out) const {
    for (const WeakRef<Graphic>& g : graphics_)
        if (Graphic* graphic = g.Get()) out.push_back(graphic);
}

void Canvas::Refresh() {
    Rebuild(Camera::ScreenSize(), nullptr);
}

// Whichever canvas it is called on, it walks the whole tree of that canvas's sorting canvas.
// Placement comes first, because mask clips and graphic corners are read from the transforms it
// sets.
void Canvas::Rebuild(glm::ivec2 screen, UIDrawList* out) {
    Canvas* root = RootCanvas();
    // Done before the root is placed, so that its layout pass already sees this canvas's own
    // rectangle.
    if (root != this && tookScreen_) RestoreOwnPlacement();
    root->PlaceRoot(glm::vec2(screen));
    Canvas* sorting = SortingCanvas();
    Walk walk;
    int depth = 0;
    walk.sorting = sorting;
    walk.owner = sorting;
    walk.camera = EventCamera();
    walk.out = out;
    walk.depth = &depth;
    walk.world = root->desc_.renderMode == RenderMode::WorldSpace;
    if (walk.world) {
        // Emptied before the early return, so a world canvas that has lost its camera does not
        // keep graphics from an earlier pass.
        sorting->graphics_.clear();
        if (!walk.camera) return;  // nothing to be seen through: neither drawn nor hit
        walk.viewProjection = walk.camera->ProjectionMatrix() * walk.camera->ViewMatrix();
        walk.pixels = walk.camera->PixelRect();
    }
    // The walk starts at the sorting canvas, so groups and masks above a nested one are gathered
    // here. It begins at the parent because Visit applies the object's own: a group of alpha 0.5
    // counted twice would give 0.25.
    if (const GameObject* parent = sorting->gameObject().Parent()) {
        walk.group = CanvasGroup::Of(*parent);
        for (const GameObject* node = parent; node; node = node->Parent()) {
            auto* mask = node->GetComponent<RectMask>();
            if (mask && mask->IsEnabled())
                walk.clip = Intersect(walk.clip, mask->ScreenClip(walk.camera));
        }
    }
    sorting->graphics_.clear();
    if (out && walk.world) {
        // The four corners, weighted a quarter each, average to the middle of the rectangle, which
        // need not be where its pivot is.
        glm::vec3 centre(0.0f);
        if (const auto* rect = RectTransform::Of(&sorting->transform()))
            for (const glm::vec3& corner : rect->GetWorldCorners()) centre += corner * 0.25f;
        else
            centre = sorting->transform().Position();
        out->BeginWorldCanvas(glm::distance(centre, walk.camera->Position()));
    } else if (out) {
        out->BeginCanvas(sorting->desc_.sortingOrder);
    }
    sorting->Visit(sorting->gameObject(), walk);
}

// Goes over the components twice: first for canvases and masks, then for graphics, so their order
// on the object does not matter. Children follow in index order after the object's own graphics,
// which gives them higher depths.
void Canvas::Visit(GameObject& object, Walk& walk) {
    if (!object.IsActiveInHierarchy()) return;
    Walk here = walk;
    for (const auto& component : object.Components()) {
        const UIComponentKind kind = KindOf(*component);
        if (kind == UIComponentKind::Canvas) {
            auto* canvas = static_cast<Canvas*>(component.get());
            // The sorting canvas must be skipped: it is already the owner, and if it overrides
            // sorting the next test would end the walk at its first object.
            if (!canvas->IsEnabled() || canvas == walk.sorting) continue;
            // Leaves out the whole subtree, not just this object; BuildAll rebuilds that canvas
            // separately as its own sorting canvas.
            if (canvas->desc_.overrideSorting) return;  // draws on its own order
            if (canvas->tookScreen_) canvas->RestoreOwnPlacement();
            // Graphics from here down are listed under this nested canvas, though they still share
            // the depth counter and draw order of the sorting one.
            here.owner = canvas;
            canvas->graphics_.clear();
        } else if (kind == UIComponentKind::RectMask && component->IsEnabled()) {
            here.clip = Intersect(here.clip,
                                  static_cast<RectMask*>(component.get())->ScreenClip(here.camera));
        }
    }
    here.group = CanvasGroup::Apply(object, walk.group);
    // Groups and masks on an object apply to the graphics on that same object.
    for (const auto& component : object.Components()) {
        if (KindOf(*component) != UIComponentKind::Graphic) continue;
        auto* graphic = static_cast<Graphic*>(component.get());
        if (graphic->IsActiveAndEnabled()) Emit(*graphic, here);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Visit(object.GetChild(i), here);
}

float Canvas::RasterPixelsPerUnit(float onScreen, float graphicScale, float canvasScale) {
    const float scale = canvasScale != 0.0f ? std::abs(graphicScale / canvasScale) : 1.0f;
    // Written as a negated comparison so that NaN is caught too. A scale near zero would make the
    // division below explode.
    if (!(scale > 1e-3f) || !std::isfinite(scale)) return onScreen;
    const float steps = scale <= 1.0f ? 1.0f : std::ceil(scale * 2.0f) / 2.0f;
    return onScreen / scale * steps;
}

// Numbers and lists the graphic, works out culling, then adds its quads if there is an output
// list. Depth and list entry come before the early returns, so culled and transparent graphics
// have them as well.
void Canvas::Emit(Graphic& graphic, Walk& walk) {
    graphic.depth_ = (*walk.depth)++;
    graphic.groupAlpha_ = walk.group.alpha;
    graphic.clip_ = walk.clip;
    graphic.culled_ = false;
    walk.owner->graphics_.emplace_back(&graphic);
    const RectTransform* rect = graphic.rectTransform();
    if (!rect) return;
    if (walk.clip != kNoClip) {
        // Starts inverted so the first corner sets both bounds. The test uses this screen-space
        // bounding box, and merely touching counts as outside: a graphic from x 100 to 150 is
        // culled by a clip ending at 100.
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (const glm::vec3& corner : rect->GetWorldCorners()) {
            const glm::vec2 p = RectTransform::WorldToScreenPoint(walk.camera, corner);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        graphic.culled_ = hi.x <= walk.clip.x || hi.y <= walk.clip.y || lo.x >= walk.clip.z ||
                          lo.y >= walk.clip.w;
    }
    if (!walk.out || graphic.culled_) return;
    const glm::vec4 color = graphic.DrawColor();
    if (color.a <= 0.0f) return;

    const glm::mat4& toWorld = rect->LocalToWorldMatrix();
    // World canvases keep depth and w for the depth test and perspective; false when the point
    // lies on or behind the camera's plane, where it has no place on the screen.
    const glm::mat4 toClip = walk.viewProjection * toWorld;
    // Replaces the vertex's local position with screen pixels in place, so a vertex must go
    // through it just once.
    auto project = [&](UIVertex& v) {
        if (!walk.world) {
            v.position = RectTransform::WorldToScreenPoint(
                walk.camera, glm::vec3(toWorld * glm::vec4(v.position, 0.0f, 1.0f)));
            return true;
        }
        const glm::vec4 clip = toClip * glm::vec4(v.position, 0.0f, 1.0f);
        if (clip.w <= 1e-5f) return false;
        // Dividing by w gives -1..1, which is mapped onto the camera's pixel rectangle: 0 lands at
        // 400 when that starts at 0 and is 800 wide.
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        v.position = {walk.pixels.x + (ndc.x * 0.5f + 0.5f) * walk.pixels.width,
                      walk.pixels.y + (ndc.y * 0.5f + 0.5f) * walk.pixels.height};
        v.depth = ndc.z;
        v.w = clip.w;
        return true;
    };
    UIVertex origin, unit;
    unit.position = {1.0f, 0.0f};
    const bool seen = project(origin) && project(unit);
    // Density measured along the graphic's local x axis. If either point cannot be projected there
    // is no length to measure, so 1 is used.
    const float pixelsPerUnit = seen ? glm::length(unit.position - origin.position) : 1.0f;
    // Geometry is built in local units in a buffer kept between graphics, so it must be emptied
    // first or the previous graphic's quads would be sent again.
    scratch_.Clear();
    graphic.BuildGeometry(scratch_, rect->GetRect(), color,
                          RasterPixelsPerUnit(pixelsPerUnit, rect->LossyScale().x, walk.owner->transform().LossyScale().x));
    for (const auto& canvas : scratch_.Canvases()) {
        for (UIQuad quad : canvas.quads) {
            bool inFront = true;
            // One vertex on or behind the camera's plane drops the whole quad, as it would have no
            // valid pixel position.
            for (UIVertex& v : quad.v) inFront = project(v) && inFront;
            if (!inFront) continue;
            quad.clip = walk.clip;
            walk.out->AddQuad(std::move(quad));
        }
    }
}

void Canvas::BuildAll(UIDrawList& list, glm::ivec2 screen) {
    // Copied: a rebuild never enables canvases, but keep the loop safe against it.
    const std::vector<Canvas*> canvases = Enabled();
    // Only canvases that sort themselves start a rebuild. Plain nested ones are reached through
    // their sorting canvas and would otherwise be drawn twice.
    for (Canvas* canvas : canvases)
        if (canvas->SortingCanvas() == canvas) canvas->Rebuild(screen, &list);
}

}  // namespace eng
