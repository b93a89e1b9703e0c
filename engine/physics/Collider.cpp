// Collider components: binding to a rigid body or to a body of their own, and shape changes.
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cassert>

#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace eng {

Collider::~Collider() {
    // OnDisable has run by now unless the object never woke; either way leave nothing behind.
    Unbind();
}

// An equal value returns early because ShapeChanged makes Bullet shapes anew, which costs far more
// than the comparison.
void Collider::SetCenter(const glm::vec3& center) {
    if (center_ == center) return;
    center_ = center;
    ShapeChanged();
}

void Collider::SetTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    // While the collider is disabled only the flag is stored; OnEnable calls Bind, which reads it
    // then.
    if (!IsActiveAndEnabled()) return;
    // A trigger never joins a rigid body, so the binding itself may change.
    Unbind();
    // Turning an attached collider into a trigger takes its shape out of the rigid body and gives
    // it a body of its own. Turning it back lets it join an enabled rigid body again.
    Bind();
}

// Syncs the pose first, so a transform moved since the last step is already reflected. Either kind
// of body is asked for one shape only, so the other shapes of a compound do not widen the result.
Aabb Collider::Bounds() const {
    if (rigidBody_) {
        rigidBody_->SyncPose();
        const auto& list = rigidBody_->colliders_;
        // The position in colliders_ doubles as the shape index in the physics body, so both lists
        // must keep the same order.
        const auto it = std::find(list.begin(), list.end(), this);
        PhysicsWorld* world = rigidBody_->World();
        if (!world || it == list.end()) return {};
        return world->GetShapeBounds(rigidBody_->body_, static_cast<int>(it - list.begin()));
    }
    auto physics = physics_.lock();
    if (!physics || !body_.IsValid()) return {};
    // The sync changes only the physics copy and the version markers, not the collider's own
    // settings, so Bounds can stay const for callers.
    const_cast<Collider*>(this)->SyncPose();
    return physics->World().GetShapeBounds(body_, 0);
}

void Collider::OnEnable() { Bind(); }
void Collider::OnDisable() { Unbind(); }

// An attached collider has the whole rigid body rebuilt, since its shape is one of several there.
// With no body at all nothing happens: Bind reads the current Shape() later.
void Collider::ShapeChanged() {
    if (rigidBody_) {
        rigidBody_->Rebuild();
        return;
    }
    auto physics = physics_.lock();
    if (physics && body_.IsValid()) physics->World().SetShapes(body_, {Shape()});
}

void Collider::Bind() {
    RigidBody* body = gameObject().GetComponent<RigidBody>();
    if (!trigger_ && body && body->IsActiveAndEnabled()) {
        body->Attach(*this);
    } else {
        CreateOwnBody();
    }
}

void Collider::Unbind() {
    if (rigidBody_) {
        rigidBody_->Detach(*this);
    } else {
        DestroyOwnBody();
    }
}

void Collider::CreateOwnBody() {
    // A second call must not create another body, because the first handle would be overwritten
    // and its body never destroyed.
    if (body_.IsValid()) return;
    auto physics = PhysicsScene::Active();
    Transform& t = transform();
    BodyDesc desc;
    desc.shapes.push_back(Shape());
    // Triggers follow moving objects; other loose colliders are scenery, placed when moved.
    desc.motion = trigger_ ? BodyMotion::Kinematic : BodyMotion::Static;
    desc.trigger = trigger_;
    desc.layer = gameObject().Layer();
    desc.position = t.Position();
    desc.rotation = t.Rotation();
    desc.scale = t.LossyScale();
    // The world keeps this raw address and ray casts read it back, so the body must be destroyed
    // before the collider is.
    desc.user = &link_;
    body_ = physics->World().CreateBody(desc);
    if (!body_.IsValid()) return;  // the world logged the fault with the shape
    // Records what the body was created with, so the first SyncPose does not write the same pose
    // and layer again.
    syncedVersion_ = t.Version();
    syncedLayer_ = desc.layer;
    physics_ = physics;
    physics->colliders_.push_back(this);
}

void Collider::DestroyOwnBody() {
    if (!body_.IsValid()) return;
    // If the scene has already gone, its world took the body along, and only the handle and the
    // weak link are left to clear.
    if (auto physics = physics_.lock()) {
        physics->World().DestroyBody(body_);
        auto& list = physics->colliders_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    body_ = {};
    physics_.reset();
}

// Compares version numbers instead of poses, so a collider that did not move costs two comparisons
// per sync. The layer belongs to the object and not to its transform, hence its separate check.
void Collider::SyncPose() {
    auto physics = physics_.lock();
    if (!physics || !body_.IsValid()) return;
    const Transform& t = transform();
    const std::uint64_t version = t.Version();
    if (version != syncedVersion_) {
        physics->World().SetPose(body_, t.Position(), t.Rotation());
        physics->World().SetScale(body_, t.LossyScale());
        syncedVersion_ = version;
    }
    const int layer = gameObject().Layer();
    if (layer != syncedLayer_) {
        physics->World().SetLayer(body_, layer);
        syncedLayer_ = layer;
    }
}

// ---- shapes ---------------------------------------------------------------------------------

void BoxCollider::SetSize(const glm::vec3& size) {
    if (size_ == size) return;
    size_ = size;
    ShapeChanged();
}

ShapeDesc BoxCollider::Shape() const { return ShapeDesc::Box(size_, Center()); }

void SphereCollider::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

ShapeDesc SphereCollider::Shape() const { return ShapeDesc::Sphere(radius_, Center()); }

void CapsuleCollider::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (height_ == height) return;
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    if (direction_ == direction) return;
    direction_ = direction;
    ShapeChanged();
}

ShapeDesc CapsuleCollider::Shape() const {
    return ShapeDesc::Capsule(radius_, height_, direction_, Center());
}

MeshCollider::MeshCollider(const MeshColliderDesc& desc)
    : Collider(glm::vec3(0.0f), desc.isTrigger), convex_(desc.convex) {
    // Both branches copy the arrays, so later edits to the mesh asset or the description do not
    // reach this collider.
    if (desc.mesh) {
        vertices_ = desc.mesh->positions;
        indices_ = desc.mesh->indices;
    } else {
        vertices_ = desc.vertices;
        indices_ = desc.indices;
    }
}

MeshCollider::MeshCollider(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices,
                           bool convex)
    : vertices_(std::move(vertices)), indices_(std::move(indices)), convex_(convex) {}

// Rebuilds on every call; unlike the other setters it does not compare old and new values first.
void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ShapeChanged();
}

void MeshCollider::SetMesh(const Mesh& mesh) { SetMesh(mesh.positions, mesh.indices); }

void MeshCollider::SetConvex(bool convex) {
    if (convex_ == convex) return;
    convex_ = convex;
    ShapeChanged();
}

ShapeDesc MeshCollider::Shape() const {
    ShapeDesc s = convex_ ? ShapeDesc::ConvexHull(vertices_)
                          : ShapeDesc::TriangleMesh(vertices_, indices_);
    // Neither factory call above takes a centre, so it is filled in here.
    s.center = Center();
    return s;
}

}  // namespace eng
