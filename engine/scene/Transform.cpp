// Transform maths and the lazily refreshed world cache; the hierarchy itself lives in GameObject.
#include "engine/scene/Transform.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/scene/GameObject.h"

namespace eng {

// Stores a placement relative to the parent and derives the world matrix and rotation from it on
// demand. Setters change the local fields and call Invalidate, which marks this transform and its
// descendants dirty. World getters go through UpdateWorld, which refreshes ancestors before this
// transform, so even const reads may write the mutable caches. World setters first convert their
// argument into the parent's space and then use the local setters.
glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
    // The matrix is Ry * Rx * Rz, so a vector is turned about z first, then x, then y.
    const glm::vec3 r = glm::radians(degrees);
    return glm::normalize(glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z)));
}

// Several angle triples describe one rotation, so the angles may differ from those that were set.
// x comes back between -90 and 90: a pitch of 120 returns as 60, with y and z each half a turn.
glm::vec3 Transform::QuatToEuler(const glm::quat& rotation) {
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(rotation), y, x, z);
    return glm::degrees(glm::vec3(x, y, z));
}

Transform::Transform() {
    isTransform_ = true;
}

void Transform::Apply(const TransformDesc& desc) {
    localPosition_ = desc.position;
    localRotation_ = EulerToQuat(desc.rotation);
    localScale_ = desc.scale;
    Invalidate();
}

// Stores the rotation as given, unlike SetLocalRotation, so the caller must pass a unit
// quaternion.
void Transform::SetLocal(const glm::vec3& position, const glm::quat& rotation,
                         const glm::vec3& scale) {
    localPosition_ = position;
    localRotation_ = rotation;
    localScale_ = scale;
    Invalidate();
}

void Transform::SetLocalPosition(const glm::vec3& position) {
    localPosition_ = position;
    Invalidate();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    // LocalMatrix and the world rotation expect unit length; other lengths would distort the
    // matrix.
    localRotation_ = glm::normalize(rotation);
    Invalidate();
}

void Transform::SetLocalScale(const glm::vec3& scale) {
    localScale_ = scale;
    Invalidate();
}

glm::vec3 Transform::LocalEulerAngles() const {
    return QuatToEuler(localRotation_);
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorldMatrix()[3]);
}

void Transform::SetPosition(const glm::vec3& position) {
    const Transform* parent = Parent();
    SetLocalPosition(parent ? glm::vec3(parent->WorldToLocalMatrix() * glm::vec4(position, 1.0f))
                            : position);
}

glm::quat Transform::Rotation() const {
    UpdateWorld();
    return worldRotation_;
}

// UpdateWorld computes world = parent * local, so the parent's rotation is undone from the left.
// With a parent turned 90 degrees about y, a wanted world turn of 120 about y is stored as 30.
void Transform::SetRotation(const glm::quat& rotation) {
    const Transform* parent = Parent();
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
}

glm::vec3 Transform::EulerAngles() const {
    return QuatToEuler(Rotation());
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

// Measures the matrix columns, which are the local axes in world space: scale 3 under a parent
// scaled by 2 gives 6, and so does -3.
glm::vec3 Transform::LossyScale() const {
    const glm::mat4& m = LocalToWorldMatrix();
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
            glm::length(glm::vec3(m[2]))};
}

// Scaling the columns of the rotation equals rotation times scale, so a point is scaled, then
// rotated, then moved.
glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::mat4_cast(localRotation_);
    m[0] *= localScale_.x;
    m[1] *= localScale_.y;
    m[2] *= localScale_.z;
    m[3] = glm::vec4(localPosition_, 1.0f);
    return m;
}

const glm::mat4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return world_;
}

// Inverted anew on each call, so keep the result when converting many points. An axis scaled to
// zero leaves no inverse.
glm::mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const {
    return Rotation() * direction;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const {
    return glm::inverse(Rotation()) * direction;
}

glm::vec3 Transform::TransformVector(const glm::vec3& vector) const {
    // The w of 0 leaves out the translation.
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(vector, 0.0f));
}

glm::vec3 Transform::InverseTransformVector(const glm::vec3& vector) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(vector, 0.0f));
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 from = Position();
    const glm::vec3 direction = target - from;
    // A target closer than 1e-6 gives no direction, so the rotation is kept.
    if (glm::dot(direction, direction) < 1e-12f) return;
    // quatLookAtLH gives +z toward the direction, matching Forward().
    SetRotation(glm::quatLookAtLH(glm::normalize(direction), worldUp));
}

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
    if (worldSpace) {
        SetPosition(Position() + delta);
    } else {
        // The step follows this transform's own axes but ignores its scale: (0, 0, 1) after a 90
        // degree turn about y moves it by (1, 0, 0) in the parent's space.
        SetLocalPosition(localPosition_ + localRotation_ * delta);
    }
}

Transform* Transform::Parent() const {
    const GameObject* parent = gameObject().Parent();
    return parent ? &parent->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    gameObject().SetParent(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}

std::size_t Transform::ChildCount() const {
    return gameObject().ChildCount();
}

Transform& Transform::GetChild(std::size_t index) const {
    return gameObject().GetChild(index).transform();
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* found = gameObject().Find(path);
    return found ? &found->transform() : nullptr;
}

// The counter moves only in UpdateWorld, so the refresh must come first. Several changes between
// two reads count once.
std::uint64_t Transform::Version() const {
    UpdateWorld();
    return version_;
}

void Transform::Invalidate() {
    // A dirty transform's descendants are dirty too (world caches are refreshed root first), so
    // the walk can stop at the first dirty one.
    if (dirty_) return;
    dirty_ = true;
    if (!gameObject_) return;
    for (const auto& child : gameObject_->Children()) child->transform().Invalidate();
}

// Asking the parent for its matrix refreshes it first, recursively up to the nearest clean
// ancestor. That order keeps the rule Invalidate relies on: a clean transform has no dirty
// ancestor.
void Transform::UpdateWorld() const {
    if (!dirty_) return;
    const Transform* parent = gameObject_ ? Parent() : nullptr;
    if (parent) {
        world_ = parent->LocalToWorldMatrix() * LocalMatrix();
        // Kept apart from the matrix, whose axes also carry scale and possibly shear.
        worldRotation_ = parent->Rotation() * localRotation_;
    } else {
        world_ = LocalMatrix();
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
    ++version_;
}

void Transform::TakePlacementFrom(const Transform& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
    // Continues the old count, so whoever synced at 7 sees 8 after the next refresh instead of a
    // restarted number.
    version_ = other.version_;
    // A new transform starts dirty, and Invalidate would return at once without reaching the
    // children. Clearing the flag first makes it walk them.
    dirty_ = false;
    Invalidate();
}

}  // namespace eng
