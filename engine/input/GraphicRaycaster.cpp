// The standard UI hit test; see GraphicRaycaster.h. Relies on Camera for the viewport and ray,
// and on Physics for blocking objects.
#include "engine/input/GraphicRaycaster.h"

#include <algorithm>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace eng {

// Finds the UI graphics under the pointer and reports them as raycast results, topmost first.
// Raycast rejects points outside the viewport, asks for the distance limit, collects the
// candidates and lets SelectGraphics filter and sort them. It then drops graphics that face away,
// are edge-on, lie behind the ray or reach the limit. Without an event camera the canvas is an
// overlay: each distance is 0 and no physics test is made by default. PassesGraphicTests runs the
// graphic's own RaycastGraphic last, after the general tests have passed.
bool BaseGraphicRaycaster::PassesGraphicTests(const IRaycastGraphic& graphic,
                                              const glm::vec2& screen,
                                              const Camera* eventCamera) {
    if (!graphic.IsRaycastTarget() || graphic.IsCulled() || graphic.GraphicDepth() == -1)
        return false;
    if (!graphic.ContainsScreenPoint(screen, eventCamera)) return false;
    if (eventCamera &&
        eventCamera->WorldToScreenPoint(graphic.GraphicObject().transform().Position()).z >
            eventCamera->FarClipPlane())
        return false;
    return graphic.RaycastGraphic(screen, eventCamera);
}

float BaseGraphicRaycaster::HitDistanceLimit(const PointerEventData& data) const {
    // The largest float stands for no limit, so the distance test in Raycast then rejects no
    // ordinary hit.
    float limit = std::numeric_limits<float>::max();
    const Camera* cam = EventCamera();
    if (blocking_ == BlockingObjects::None || !cam) return limit;
    const Ray ray = cam->ScreenPointToRay(data.position);
    const float reach = cam->FarClipPlane() - cam->NearClipPlane();
    if (auto hit = Physics::Raycast(ray.origin, ray.direction, reach, blockingMask_))
        limit = hit->distance;
    return limit;
}

void BaseGraphicRaycaster::SelectGraphics(const glm::vec2& screen, const Camera* eventCamera,
                                          const std::vector<IRaycastGraphic*>& candidates,
                                          std::vector<IRaycastGraphic*>& hits) const {
    for (IRaycastGraphic* g : candidates)
        if (PassesGraphicTests(*g, screen, eventCamera)) hits.push_back(g);
    // The stable sort keeps canvas order among equal depths: depths 2, 5, 5 come out as the first
    // 5, the second 5, then 2.
    std::stable_sort(hits.begin(), hits.end(), [](const IRaycastGraphic* a,
                                                  const IRaycastGraphic* b) {
        return a->GraphicDepth() > b->GraphicDepth();
    });
}

void BaseGraphicRaycaster::Raycast(const PointerEventData& data,
                                   std::vector<RaycastResult>& results) {
    const Camera* cam = EventCamera();
    // Reject points outside the camera's viewport (the whole screen for an overlay).
    glm::vec2 viewport;
    if (cam) {
        viewport = glm::vec2(cam->ScreenToViewportPoint({data.position, 0.0f}));
    } else {
        const glm::vec2 size = Camera::ScreenSize();
        viewport = data.position / size;
    }
    if (viewport.x < 0.0f || viewport.x > 1.0f || viewport.y < 0.0f || viewport.y > 1.0f) return;

    const float limit = HitDistanceLimit(data);
    // The scratch lists are members and still hold the previous call's graphics, so they must be
    // emptied before both fill steps, which append.
    candidates_.clear();
    hits_.clear();
    CollectGraphics(candidates_);
    SelectGraphics(data.position, cam, candidates_, hits_);

    const Ray ray = cam ? cam->ScreenPointToRay(data.position) : Ray{};
    float index = 0.0f;
    for (IRaycastGraphic* g : hits_) {
        GameObject& object = g->GraphicObject();
        const Transform& t = object.transform();
        const glm::vec3 forward = t.Forward();
        if (ignoreReversedGraphics_) {
            // A graphic faces the viewer when its forward points away from the viewer: along +z
            // for an overlay, away from the camera's near plane otherwise.
            const bool facing =
                cam ? glm::dot(t.Position() - cam->Position() -
                                   cam->Forward() * cam->NearClipPlane(),
                               forward) >= 0.0f
                    : glm::dot(glm::vec3(0, 0, 1), forward) > 0.0f;
            if (!facing) continue;
        }
        float distance = 0.0f;
        if (cam) {
            const float facing = glm::dot(forward, ray.direction);
            if (std::abs(facing) < 1e-6f) continue;  // seen edge-on
            // Distance along the ray to the graphic's plane. For a plane at z = 10 with forward
            // (0, 0, 1), a ray from the origin along (0, 0.6, 0.8) gives 10 / 0.8 = 12.5. The
            // edge-on check above keeps the divisor away from zero.
            distance = glm::dot(forward, t.Position() - ray.origin) / facing;
            if (distance < 0.0f) continue;
        }
        // A graphic exactly at the limit loses to the blocking object.
        if (distance >= limit) continue;
        RaycastResult r;
        r.gameObject = &object;
        r.module = this;
        r.distance = distance;
        // Counts reported hits only, so skipped graphics leave no gaps in the numbering.
        r.index = index++;
        r.depth = g->GraphicDepth();
        r.sortingLayer = SortingLayer();
        r.sortingOrder = SortingOrder();
        r.displayIndex = DisplayIndex();
        r.screenPosition = data.position;
        r.worldPosition = cam ? ray.GetPoint(distance) : t.Position();
        r.worldNormal = -forward;
        results.push_back(std::move(r));
    }
}

}  // namespace eng
