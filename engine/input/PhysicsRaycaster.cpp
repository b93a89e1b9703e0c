// Pointer rays through a camera against the physics colliders.
#include "engine/input/PhysicsRaycaster.h"

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace eng {

Camera* PhysicsRaycaster::EventCamera() const { return gameObject().GetComponent<Camera>(); }

void PhysicsRaycaster::Raycast(const PointerEventData& data,
                               std::vector<RaycastResult>& results) {
    Camera* cam = EventCamera();
    if (!cam || !cam->IsActiveAndEnabled()) return;
    if (!cam->PixelRect().Contains(data.position)) return;
    const Ray ray = cam->ScreenPointToRay(data.position);
    const float reach = cam->FarClipPlane() - cam->NearClipPlane();
    const auto hits =
        Physics::RaycastAll(ray.origin, ray.direction, reach, eventMask_ & cam->CullingMask());
    float index = 0.0f;
    for (const RaycastHit& hit : hits) {
        GameObject* object = hit.gameObject();
        if (!object) continue;
        RaycastResult r;
        r.gameObject = object;
        r.module = this;
        // The physics ray starts on the near plane; pointer data measures from there too.
        r.distance = hit.distance;
        r.index = index++;
        r.worldPosition = hit.point;
        r.worldNormal = hit.normal;
        r.screenPosition = data.position;
        results.push_back(std::move(r));
    }
}

}  // namespace eng
