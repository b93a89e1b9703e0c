// A rigid body component: makes the colliders on its own GameObject (not its children) one body.
// Dynamic bodies drive their object's transform after each physics step; kinematic bodies follow
// the transform. Velocity and the like are kept while the body has no collider yet.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Component.h"

namespace eng {

class PhysicsScene;

struct RigidBodyDesc {
    float mass = 1.0f;
    bool isKinematic = false;
    bool useGravity = true;
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
};

class RigidBody final : public Component {
public:
    explicit RigidBody(const RigidBodyDesc& desc = {});
    ~RigidBody() override;

    float Mass() const { return mass_; }
    void SetMass(float mass);  // > 0
    bool IsKinematic() const { return kinematic_; }
    // Leaving kinematic starts the body from its object's current placement.
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);

    // Linear velocity (world units per second); ignored while kinematic.
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    // Radians per second about the world axes; ignored while kinematic.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);
    void WakeUp();
    bool IsSleeping() const;

    const std::vector<Collider*>& AttachedColliders() const { return colliders_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Collider;
    friend class PhysicsScene;

    void Attach(Collider& collider);
    void Detach(Collider& collider);
    // Makes, reshapes or drops the Bullet body to match the attached colliders.
    void Rebuild();
    void SyncPose();
    // After a step: the body's placement into the transform (dynamic, awake bodies only).
    void WriteBack();
    PhysicsWorld* World() const;
    BodyMotion Motion() const { return kinematic_ ? BodyMotion::Kinematic : BodyMotion::Dynamic; }

    float mass_ = 1.0f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    std::vector<Collider*> colliders_;  // attached ones detach in their OnDisable
    std::weak_ptr<PhysicsScene> physics_;
    BodyId body_;
    std::uint64_t syncedVersion_ = ~std::uint64_t{0};
    int syncedLayer_ = -1;
    detail::BodyLink link_{nullptr, this};
};

}  // namespace eng
