// Placement of a GameObject: local position, rotation and scale relative to the parent, with the
// world matrix cached and recomputed lazily after a change of this transform or any ancestor.
// Axes follow the usual game-engine convention: y up, local forward +z, right +x.
#pragma once

#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"

namespace eng {

// The fields a template (or code) gives a transform; rotation as Euler angles in degrees.
struct TransformDesc {
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
    glm::vec3 scale{1.0f};
};

class Transform : public Component {
public:
    Transform();
    ~Transform() override = default;

    void Apply(const TransformDesc& desc);
    void SetLocal(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);

    const glm::vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& position);
    const glm::quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& rotation);
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& scale);
    // Euler angles in degrees, applied z, then x, then y.
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    // World scale as seen along the local axes (sign and shear are lost).
    glm::vec3 LossyScale() const;

    const glm::mat4& LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::mat4 LocalMatrix() const;

    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    // Directions are rotated only; vectors are rotated and scaled.
    glm::vec3 TransformDirection(const glm::vec3& direction) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;
    glm::vec3 TransformVector(const glm::vec3& vector) const;
    glm::vec3 InverseTransformVector(const glm::vec3& vector) const;

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    // Turns so that Forward() points at `target` (world), keeping `worldUp` as close to Up().
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    void Translate(const glm::vec3& delta, bool worldSpace = false);

    // The parent's transform, or nullptr for a root. SetParent is GameObject::SetParent.
    Transform* Parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const;
    Transform& GetChild(std::size_t index) const;
    Transform* Find(std::string_view path) const;

    // Grows whenever the world placement changed since the last read; renderers and physics keep
    // the value they last synced at and compare. Reading it brings the world matrix up to date.
    std::uint64_t Version() const;

    // Euler angles in degrees (z, then x, then y) to a rotation and back.
    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& rotation);

protected:
    // Called when this transform replaces `previous` on its object (AddComponent of a transform
    // kind): takes over its local position, rotation and scale. A kind that computes its
    // placement from its own fields may override it.
    virtual void TakePlacementFrom(const Transform& previous);

private:
    friend class GameObject;
    void Invalidate();
    void UpdateWorld() const;

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool dirty_ = true;
    mutable std::uint64_t version_ = 0;
};

}  // namespace eng
