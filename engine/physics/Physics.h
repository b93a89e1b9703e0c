// The scene side of physics: a PhysicsScene pairs a PhysicsWorld with the colliders and rigid
// bodies fed into it, keeps their poses in step with their transforms, and answers ray casts in
// terms of colliders. `Physics` is the shorthand for the active one. Main thread only.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/AppLoop.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"

namespace eng {

class Collider;
class RigidBody;

class PhysicsScene {
public:
    PhysicsScene() = default;
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // The scene colliders join when they are enabled: the one made active, else a process-wide
    // default. Components keep a weak link, so a scene may go before its components do.
    static std::shared_ptr<PhysicsScene> Active();
    // nullptr returns to the default scene.
    static void SetActive(std::shared_ptr<PhysicsScene> scene);

    PhysicsWorld& World() { return world_; }
    const PhysicsWorld& World() const { return world_; }

    // Moves every body whose transform changed since the last sync (the scene does this itself
    // before each step and ray cast).
    void SyncTransforms();
    // One fixed sub-step: sync, step, then dynamic bodies drive their transforms.
    void Simulate(float dt = PhysicsWorld::kFixedStep);

    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      std::uint32_t layerMask = kAllLayers,
                                      bool hitTriggers = true);
    // Nearest first, one hit per collider.
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                       float maxDistance = std::numeric_limits<float>::infinity(),
                                       std::uint32_t layerMask = kAllLayers,
                                       bool hitTriggers = true);

    std::size_t ColliderBodyCount() const { return colliders_.size(); }
    std::size_t RigidBodyCount() const { return rigidBodies_.size(); }

private:
    friend class Collider;
    friend class RigidBody;

    std::optional<RaycastHit> ToHit(const PhysicsHit& hit) const;

    PhysicsWorld world_;
    // Components register while they own a body and unregister in their OnDisable.
    std::vector<Collider*> colliders_;
    std::vector<RigidBody*> rigidBodies_;
};

// Shorthands for PhysicsScene::Active().
class Physics {
public:
    static std::optional<RaycastHit> Raycast(
        const glm::vec3& origin, const glm::vec3& direction,
        float maxDistance = std::numeric_limits<float>::infinity(),
        std::uint32_t layerMask = kAllLayers, bool hitTriggers = true);
    static std::vector<RaycastHit> RaycastAll(
        const glm::vec3& origin, const glm::vec3& direction,
        float maxDistance = std::numeric_limits<float>::infinity(),
        std::uint32_t layerMask = kAllLayers, bool hitTriggers = true);
    // The same along a camera ray (Camera::ScreenPointToRay).
    static std::optional<RaycastHit> Raycast(
        const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
        std::uint32_t layerMask = kAllLayers, bool hitTriggers = true) {
        return Raycast(ray.origin, ray.direction, maxDistance, layerMask, hitTriggers);
    }
    static std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
        std::uint32_t layerMask = kAllLayers, bool hitTriggers = true) {
        return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, hitTriggers);
    }
    static void Simulate(float dt = PhysicsWorld::kFixedStep);
    static void SyncTransforms();
    static void SetGravity(const glm::vec3& gravity);
    static glm::vec3 Gravity();
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);

    // Hooks the active scene's Simulate into the loop's fixed-step phase; unhook with the id.
    static AppLoop::HookId Attach(AppLoop& loop);
};

}  // namespace eng
