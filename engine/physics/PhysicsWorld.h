// The rigid-body world: bodies made of shapes, stepped at a fixed step by the app loop, and ray
// casts against them. Wraps Bullet, which nothing outside engine/physics sees. Main thread only.
// Bodies are reached by small ids with a generation, so a stale id is refused, not dereferenced.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Aabb.h"
#include "engine/physics/ShapeDesc.h"

namespace eng {

inline constexpr int kLayerCount = 32;
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

enum class BodyMotion {
    Static,     // never moves by itself; may be placed by SetPose
    Kinematic,  // moved only by SetPose, pushes dynamic bodies out of its way
    Dynamic,    // moved by gravity, velocity and contacts
};

struct BodyId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 is never handed out
    bool IsValid() const { return generation != 0; }
    friend bool operator==(const BodyId&, const BodyId&) = default;
};

struct BodyDesc {
    std::vector<ShapeDesc> shapes;  // at least one
    BodyMotion motion = BodyMotion::Static;
    float mass = 1.0f;         // dynamic bodies only; > 0
    bool trigger = false;      // takes no contact, but ray casts hit it
    bool useGravity = true;
    int layer = 0;             // 0 .. kLayerCount - 1
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};     // scales shapes and their centres
    glm::vec3 linearVelocity{0.0f};
    glm::vec3 angularVelocity{0.0f};  // radians per second
    float friction = 0.5f;
    float restitution = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    void* user = nullptr;  // not owned; the creator keeps it alive as long as the body
};

struct PhysicsHit {
    BodyId body;
    int shape = 0;  // index into the body's shapes
    void* user = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;  // from the ray origin, in world units
};

struct RaycastFilter {
    float maxDistance = std::numeric_limits<float>::infinity();
    std::uint32_t layerMask = kAllLayers;  // bit n set: bodies on layer n can be hit
    bool hitTriggers = true;
};

struct BodyPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class PhysicsWorld {
public:
    static constexpr float kFixedStep = 0.02f;
    // Rays longer than this are cut here; Bullet loses precision on huge segments.
    static constexpr float kMaxRayLength = 10000.0f;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Invalid id, with an error naming the fault, when a shape is malformed. A dynamic body with
    // a triangle mesh becomes kinematic (Bullet cannot move concave meshes), with a warning.
    BodyId CreateBody(const BodyDesc& desc);
    void DestroyBody(BodyId id);  // stale or invalid ids are ignored
    bool IsAlive(BodyId id) const;
    std::size_t BodyCount() const;

    // Calls on a dead id do nothing and getters return defaults.
    void SetPose(BodyId id, const glm::vec3& position, const glm::quat& rotation);
    BodyPose GetPose(BodyId id) const;
    void SetScale(BodyId id, const glm::vec3& scale);
    void SetShapes(BodyId id, const std::vector<ShapeDesc>& shapes);  // false shapes keep the old
    void SetMotion(BodyId id, BodyMotion motion);
    BodyMotion GetMotion(BodyId id) const;
    void SetMass(BodyId id, float mass);
    void SetTrigger(BodyId id, bool trigger);
    bool IsTrigger(BodyId id) const;
    void SetUseGravity(BodyId id, bool useGravity);
    void SetLayer(BodyId id, int layer);
    int GetLayer(BodyId id) const;
    void SetLinearVelocity(BodyId id, const glm::vec3& velocity);
    glm::vec3 GetLinearVelocity(BodyId id) const;
    void SetAngularVelocity(BodyId id, const glm::vec3& velocity);
    glm::vec3 GetAngularVelocity(BodyId id) const;
    void WakeUp(BodyId id);
    bool IsSleeping(BodyId id) const;
    void* GetUser(BodyId id) const;

    // World bounds of the whole body, or of one of its shapes.
    Aabb GetBounds(BodyId id) const;
    Aabb GetShapeBounds(BodyId id, int shape) const;

    void SetGravity(const glm::vec3& gravity);
    glm::vec3 GetGravity() const;
    // Whether bodies on layers a and b touch (symmetric; all pairs do by default).
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;

    // Advances the world by dt seconds in one step (the app loop calls it per fixed sub-step).
    void Step(float dt = kFixedStep);

    // The nearest hit along the ray, or nothing. `direction` need not be unit length.
    std::optional<PhysicsHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      const RaycastFilter& filter = {}) const;
    // Every shape the ray crosses, nearest first, one hit per shape (its nearest).
    std::vector<PhysicsHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                       const RaycastFilter& filter = {}) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
