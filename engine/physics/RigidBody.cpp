// RigidBody: one Bullet body over the colliders of its object, synced with its transform.
#include "engine/physics/RigidBody.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace eng {

// Keeps one physics-world body in step with a set of colliders and a transform. OnEnable gathers
// the enabled non-trigger colliders and calls Rebuild, which Attach and Detach also use and which
// alone creates the body. SyncPose pushes transform changes into the body, WriteBack copies the
// simulated pose out, and syncedVersion_ stops the two from echoing each other. Setters store
// their value as well as passing it on through World(), so what is set without a body goes into
// the next one.
RigidBody::RigidBody(const RigidBodyDesc& desc)
    : mass_(desc.mass > 0.0f ? desc.mass : 1.0f),
      kinematic_(desc.isKinematic),
      useGravity_(desc.useGravity),
      velocity_(desc.velocity),
      angularVelocity_(desc.angularVelocity) {}

// OnDisable destroys the body, which was given a pointer to link_, and clears rigidBody_ in the
// colliders, so neither is left pointing at a dead component.
RigidBody::~RigidBody() {
    if (IsActiveAndEnabled()) OnDisable();
}

void RigidBody::SetMass(float mass) {
    // Negated so that NaN, which fails every comparison, is refused along with zero and negative
    // values; mass_ then keeps its old value.
    if (!(mass > 0.0f)) {
        Log::Warning("RigidBody on " + gameObject().Path() + ": mass must be above 0");
        return;
    }
    mass_ = mass;
    if (PhysicsWorld* world = World()) world->SetMass(body_, mass);
}

void RigidBody::SetKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    PhysicsWorld* world = World();
    // Start the change from where the object is now (a tween may have moved it this frame).
    if (world) SyncPose();
    kinematic_ = kinematic;
    if (!world) return;
    // Motion() reads kinematic_, so the field has to change before this call.
    world->SetMotion(body_, Motion());
    // A body with a mesh collider cannot become dynamic; report what the world kept.
    kinematic_ = world->GetMotion(body_) == BodyMotion::Kinematic;
}

void RigidBody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    if (PhysicsWorld* world = World()) world->SetUseGravity(body_, useGravity);
}

// While a body exists the world's value counts, and velocity_ is only the last one set or saved.
// Without a body a kinematic component reports zero, though velocity_ is kept and still handed to
// the next body.
glm::vec3 RigidBody::Velocity() const {
    if (PhysicsWorld* world = World()) return world->GetLinearVelocity(body_);
    return kinematic_ ? glm::vec3(0.0f) : velocity_;
}

void RigidBody::SetVelocity(const glm::vec3& velocity) {
    velocity_ = velocity;
    if (PhysicsWorld* world = World()) world->SetLinearVelocity(body_, velocity);
}

glm::vec3 RigidBody::AngularVelocity() const {
    if (PhysicsWorld* world = World()) return world->GetAngularVelocity(body_);
    return kinematic_ ? glm::vec3(0.0f) : angularVelocity_;
}

void RigidBody::SetAngularVelocity(const glm::vec3& velocity) {
    angularVelocity_ = velocity;
    if (PhysicsWorld* world = World()) world->SetAngularVelocity(body_, velocity);
}

void RigidBody::WakeUp() {
    if (PhysicsWorld* world = World()) world->WakeUp(body_);
}

bool RigidBody::IsSleeping() const {
    PhysicsWorld* world = World();
    return world && world->IsSleeping(body_);
}

void RigidBody::OnEnable() {
    auto physics = PhysicsScene::Active();
    // Must be set before Rebuild, which returns at once when it cannot lock physics_.
    physics_ = physics;
    physics->rigidBodies_.push_back(this);
    for (Collider* c : gameObject().GetComponents<Collider>()) {
        if (c->IsTrigger() || !c->IsActiveAndEnabled()) continue;
        // The collider's own body goes first; otherwise it would be in the world twice, alone and
        // as part of this body.
        c->DestroyOwnBody();
        c->rigidBody_ = this;
        colliders_.push_back(c);
    }
    Rebuild();
}

void RigidBody::OnDisable() {
    // If the physics scene is already gone there is no body to destroy or list to leave, and the
    // velocities stay as last stored.
    if (auto physics = physics_.lock()) {
        if (body_.IsValid()) {
            // Keep the motion for a later enable.
            velocity_ = physics->World().GetLinearVelocity(body_);
            angularVelocity_ = physics->World().GetAngularVelocity(body_);
            physics->World().DestroyBody(body_);
        }
        auto& list = physics->rigidBodies_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    body_ = {};
    physics_.reset();
    // Loose again: enabled colliders become bodies of their own.
    std::vector<Collider*> released;
    // Emptied before the loop, so this component no longer lists any collider by the time
    // CreateOwnBody runs.
    released.swap(colliders_);
    for (Collider* c : released) {
        c->rigidBody_ = nullptr;
        if (c->IsActiveAndEnabled()) c->CreateOwnBody();
    }
}

void RigidBody::Attach(Collider& collider) {
    // A second attach of the same collider is ignored; it would add its shape to the body twice.
    if (std::find(colliders_.begin(), colliders_.end(), &collider) != colliders_.end()) return;
    collider.rigidBody_ = this;
    colliders_.push_back(&collider);
    Rebuild();
}

void RigidBody::Detach(Collider& collider) {
    // Cleared before the search, so the back pointer goes even when the collider is not in the
    // list.
    collider.rigidBody_ = nullptr;
    const auto it = std::find(colliders_.begin(), colliders_.end(), &collider);
    if (it == colliders_.end()) return;
    colliders_.erase(it);
    Rebuild();
}

void RigidBody::Rebuild() {
    auto physics = physics_.lock();
    if (!physics) return;
    PhysicsWorld& world = physics->World();
    // Without colliders there is no body. The velocities are saved before it is destroyed, so a
    // collider attached later resumes the motion.
    if (colliders_.empty()) {
        if (body_.IsValid()) {
            velocity_ = world.GetLinearVelocity(body_);
            angularVelocity_ = world.GetAngularVelocity(body_);
            world.DestroyBody(body_);
            body_ = {};
        }
        return;
    }
    std::vector<ShapeDesc> shapes;
    shapes.reserve(colliders_.size());
    for (const Collider* c : colliders_) shapes.push_back(c->Shape());
    // An existing body only gets new shapes and keeps its id; pose, mass and velocities are not
    // passed again.
    if (body_.IsValid()) {
        world.SetShapes(body_, shapes);
        return;
    }
    const Transform& t = transform();
    BodyDesc desc;
    desc.shapes = std::move(shapes);
    desc.motion = Motion();
    desc.mass = mass_;
    desc.useGravity = useGravity_;
    desc.layer = gameObject().Layer();
    desc.position = t.Position();
    desc.rotation = t.Rotation();
    desc.scale = t.LossyScale();
    desc.linearVelocity = velocity_;
    desc.angularVelocity = angularVelocity_;
    // Points into this component, which must therefore stay at the same address for as long as the
    // body exists.
    desc.user = &link_;
    body_ = world.CreateBody(desc);
    // The colliders stay attached after a failure, so the next Attach or Detach tries again.
    if (!body_.IsValid()) {
        Log::Error("RigidBody on " + gameObject().Path() + ": its colliders make no valid body");
        return;
    }
    // A mesh collider may have forced the body kinematic; mirror what the world decided.
    kinematic_ = world.GetMotion(body_) == BodyMotion::Kinematic;
    syncedVersion_ = t.Version();
    syncedLayer_ = desc.layer;
}

PhysicsWorld* RigidBody::World() const {
    if (!body_.IsValid()) return nullptr;
    auto physics = physics_.lock();
    return physics ? &physics->World() : nullptr;
}

void RigidBody::SyncPose() {
    PhysicsWorld* world = World();
    if (!world) return;
    const Transform& t = transform();
    const std::uint64_t version = t.Version();
    // The pose is sent only if the transform's version moved since the last sync, so an untouched
    // object does not have its simulated pose overwritten.
    if (version != syncedVersion_) {
        world->SetPose(body_, t.Position(), t.Rotation());
        world->SetScale(body_, t.LossyScale());
        syncedVersion_ = version;
    }
    const int layer = gameObject().Layer();
    if (layer != syncedLayer_) {
        world->SetLayer(body_, layer);
        syncedLayer_ = layer;
    }
}

void RigidBody::WriteBack() {
    PhysicsWorld* world = World();
    if (!world || kinematic_ || world->IsSleeping(body_)) return;
    const BodyPose pose = world->GetPose(body_);
    Transform& t = transform();
    t.SetPosition(pose.position);
    t.SetRotation(pose.rotation);
    // Setting the transform may change its version; recording it here keeps the next SyncPose from
    // sending the body its own pose back.
    syncedVersion_ = t.Version();
}

}  // namespace eng
