// Collider components: the shape of a GameObject for ray casts and contacts. A collider on an
// object with an enabled RigidBody is one shape of that body; otherwise it is a body of its own
// that follows its object's transform. Triggers are always bodies of their own. The physics
// scene is the one active when the collider is enabled (Physics.h).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Aabb.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeDesc.h"
#include "engine/scene/Component.h"

namespace eng {

class Collider;
class Mesh;
class PhysicsScene;
class RigidBody;

// Descriptions the colliders are made from (in code and by templates); zero-initialised means
// the defaults below.
struct BoxColliderDesc {
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    bool isTrigger = false;
};
struct SphereColliderDesc {
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    bool isTrigger = false;
};
struct CapsuleColliderDesc {
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;  // full length including both caps
    int direction = 1;    // 0 = x, 1 = y, 2 = z
    bool isTrigger = false;
};
// The triangles come from `mesh` when it is set (a render mesh asset: its positions and
// indices), else from `vertices` and `indices`.
struct MeshColliderDesc {
    std::shared_ptr<const Mesh> mesh;
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    bool convex = false;
    bool isTrigger = false;
};

namespace detail {
// What a Bullet body's user pointer leads to: a collider's own body or a rigid body's compound.
struct BodyLink {
    Collider* collider = nullptr;
    RigidBody* rigidBody = nullptr;
};
}  // namespace detail

class Collider : public Component {
public:
    ~Collider() override;

    // Offset of the shape in the object's local space (scaled with the object).
    const glm::vec3& Center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    // A trigger takes no contact but ray casts hit it.
    bool IsTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);

    // The rigid body this collider is a shape of, or nullptr.
    RigidBody* AttachedRigidBody() const { return rigidBody_; }
    // World-space bounds as of the object's current transform; empty while not enabled.
    Aabb Bounds() const;
    bool BoundsContain(const glm::vec3& point) const { return Bounds().Contains(point); }

    // The shape in the object's local space, centre included.
    virtual ShapeDesc Shape() const = 0;

protected:
    Collider() = default;
    Collider(const glm::vec3& center, bool trigger) : center_(center), trigger_(trigger) {}
    void OnEnable() override;
    void OnDisable() override;
    // Derived setters call this after a change of shape.
    void ShapeChanged();

private:
    friend class RigidBody;
    friend class PhysicsScene;

    void Bind();
    void Unbind();
    void CreateOwnBody();
    void DestroyOwnBody();
    // Copies the transform into the own body when it moved since the last sync.
    void SyncPose();

    glm::vec3 center_{0.0f};
    bool trigger_ = false;
    RigidBody* rigidBody_ = nullptr;  // set while attached; the body detaches before it goes
    std::weak_ptr<PhysicsScene> physics_;
    BodyId body_;
    std::uint64_t syncedVersion_ = ~std::uint64_t{0};
    int syncedLayer_ = -1;
    detail::BodyLink link_{this, nullptr};
};

class BoxCollider final : public Collider {
public:
    explicit BoxCollider(const BoxColliderDesc& desc = {})
        : Collider(desc.center, desc.isTrigger), size_(desc.size) {}
    explicit BoxCollider(const glm::vec3& size) : size_(size) {}
    const glm::vec3& Size() const { return size_; }
    void SetSize(const glm::vec3& size);
    ShapeDesc Shape() const override;

private:
    glm::vec3 size_;
};

class SphereCollider final : public Collider {
public:
    explicit SphereCollider(const SphereColliderDesc& desc = {})
        : Collider(desc.center, desc.isTrigger), radius_(desc.radius) {}
    explicit SphereCollider(float radius) : radius_(radius) {}
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    ShapeDesc Shape() const override;

private:
    float radius_;
};

// Height is the full length including both caps; direction 0 = x, 1 = y, 2 = z.
class CapsuleCollider final : public Collider {
public:
    explicit CapsuleCollider(const CapsuleColliderDesc& desc = {})
        : Collider(desc.center, desc.isTrigger),
          radius_(desc.radius),
          height_(desc.height),
          direction_(desc.direction) {}
    CapsuleCollider(float radius, float height, int direction = 1)
        : radius_(radius), height_(height), direction_(direction) {}
    float Radius() const { return radius_; }
    float Height() const { return height_; }
    int Direction() const { return direction_; }
    void SetRadius(float radius);
    void SetHeight(float height);
    void SetDirection(int direction);
    ShapeDesc Shape() const override;

private:
    float radius_, height_;
    int direction_;
};

// A mesh given as plain vertex and index arrays (local space). Convex: the hull of the vertices,
// usable by moving bodies. Not convex: the triangles themselves, for static scenery such as the
// inside of a jar.
class MeshCollider final : public Collider {
public:
    explicit MeshCollider(const MeshColliderDesc& desc = {});
    MeshCollider(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices,
                 bool convex = false);
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
    // Copies the mesh's positions and triangle indices (every sub-mesh).
    void SetMesh(const Mesh& mesh);
    bool IsConvex() const { return convex_; }
    void SetConvex(bool convex);
    const std::vector<glm::vec3>& Vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    ShapeDesc Shape() const override;

private:
    std::vector<glm::vec3> vertices_;
    std::vector<std::uint32_t> indices_;
    bool convex_ = false;
};

}  // namespace eng
