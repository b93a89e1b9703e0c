// PhysicsScene bookkeeping, sync and ray casts; the Physics shorthands. Relies on Collider and
// RigidBody registering themselves while they own bodies.
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"

namespace eng {

namespace {
std::shared_ptr<PhysicsScene>& ActiveSlot() {
    static std::shared_ptr<PhysicsScene> active;
    return active;
}
// Function-local statics are made on first use, so the default scene exists only once something
// asks for it while no scene has been made active.
std::shared_ptr<PhysicsScene>& DefaultSlot() {
    static std::shared_ptr<PhysicsScene> fallback = std::make_shared<PhysicsScene>();
    return fallback;
}
}  // namespace

std::shared_ptr<PhysicsScene> PhysicsScene::Active() {
    return ActiveSlot() ? ActiveSlot() : DefaultSlot();
}

void PhysicsScene::SetActive(std::shared_ptr<PhysicsScene> scene) { ActiveSlot() = std::move(scene); }

void PhysicsScene::SyncTransforms() {
    for (Collider* c : colliders_) c->SyncPose();
    for (RigidBody* r : rigidBodies_) r->SyncPose();
}

// The sync must come first: WriteBack copies simulated poses over the transforms, so a move made
// in code since the last step has to reach the bodies before that.
void PhysicsScene::Simulate(float dt) {
    SyncTransforms();
    world_.Step(dt);
    for (RigidBody* r : rigidBodies_) r->WriteBack();
}

// Turns a world hit, which knows only a body and a shape number, into a collider. Returns nothing
// when no collider can be found for it.
std::optional<RaycastHit> PhysicsScene::ToHit(const PhysicsHit& hit) const {
    const auto* link = static_cast<const detail::BodyLink*>(hit.user);
    if (!link) return std::nullopt;
    Collider* collider = link->collider;
    // A rigid body's link names no collider, so the shape number picks one: shape 2 is the third
    // attached collider. This holds only while shapes are built in the order of that list.
    if (!collider && link->rigidBody) {
        const auto& shapes = link->rigidBody->AttachedColliders();
        if (hit.shape >= 0 && static_cast<std::size_t>(hit.shape) < shapes.size())
            collider = shapes[static_cast<std::size_t>(hit.shape)];
    }
    if (!collider) return std::nullopt;
    return RaycastHit{collider, hit.point, hit.normal, hit.distance};
}

std::optional<RaycastHit> PhysicsScene::Raycast(const glm::vec3& origin,
                                                const glm::vec3& direction, float maxDistance,
                                                std::uint32_t layerMask, bool hitTriggers) {
    SyncTransforms();
    const auto hit = world_.Raycast(origin, direction, {maxDistance, layerMask, hitTriggers});
    // Only the nearest world hit is looked at. If it maps to no collider the result is empty, not
    // the next hit behind it.
    return hit ? ToHit(*hit) : std::nullopt;
}

std::vector<RaycastHit> PhysicsScene::RaycastAll(const glm::vec3& origin,
                                                 const glm::vec3& direction, float maxDistance,
                                                 std::uint32_t layerMask, bool hitTriggers) {
    // Without this sync the ray would meet bodies where they stood at the last step, not where
    // their transforms are now.
    SyncTransforms();
    std::vector<RaycastHit> out;
    for (const auto& hit :
         world_.RaycastAll(origin, direction, {maxDistance, layerMask, hitTriggers})) {
        if (auto h = ToHit(hit)) out.push_back(std::move(*h));
    }
    return out;
}

std::optional<RaycastHit> Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                           float maxDistance, std::uint32_t layerMask,
                                           bool hitTriggers) {
    return PhysicsScene::Active()->Raycast(origin, direction, maxDistance, layerMask, hitTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, std::uint32_t layerMask,
                                            bool hitTriggers) {
    return PhysicsScene::Active()->RaycastAll(origin, direction, maxDistance, layerMask,
                                              hitTriggers);
}

void Physics::Simulate(float dt) { PhysicsScene::Active()->Simulate(dt); }
void Physics::SyncTransforms() { PhysicsScene::Active()->SyncTransforms(); }
void Physics::SetGravity(const glm::vec3& gravity) {
    PhysicsScene::Active()->World().SetGravity(gravity);
}
glm::vec3 Physics::Gravity() { return PhysicsScene::Active()->World().GetGravity(); }
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    // The flag is inverted here: ignore = true becomes collide = false in the world's layer table.
    PhysicsScene::Active()->World().SetLayerCollision(a, b, !ignore);
}

AppLoop::HookId Physics::Attach(AppLoop& loop) {
    // The hook looks up the active scene at each step, so a later SetActive changes which scene is
    // simulated without hooking again.
    return loop.HookFixed("physics", [](float step) { Physics::Simulate(step); });
}

GameObject* RaycastHit::gameObject() const {
    Collider* c = collider.Get();
    return c ? &c->gameObject() : nullptr;
}

// Null both when the collider is gone and when it has a body of its own, as triggers do.
RigidBody* RaycastHit::rigidBody() const {
    Collider* c = collider.Get();
    return c ? c->AttachedRigidBody() : nullptr;
}

}  // namespace eng
