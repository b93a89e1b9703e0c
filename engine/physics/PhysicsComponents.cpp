// Template registration of the colliders and the rigid body; field names match the Desc members.
#include "engine/physics/PhysicsComponents.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"

namespace eng {

// Each Field call ties a name used in templates to a member of the description the component is
// constructed from. The strings are therefore part of the template format: renaming one breaks
// templates that use it, while renaming the C++ member does not.
void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<BoxCollider, BoxColliderDesc>("BoxCollider")
        .Field("center", &BoxColliderDesc::center)
        .Field("size", &BoxColliderDesc::size)
        .Field("isTrigger", &BoxColliderDesc::isTrigger);
    registry.Register<SphereCollider, SphereColliderDesc>("SphereCollider")
        .Field("center", &SphereColliderDesc::center)
        .Field("radius", &SphereColliderDesc::radius)
        .Field("isTrigger", &SphereColliderDesc::isTrigger);
    registry.Register<CapsuleCollider, CapsuleColliderDesc>("CapsuleCollider")
        .Field("center", &CapsuleColliderDesc::center)
        .Field("radius", &CapsuleColliderDesc::radius)
        .Field("height", &CapsuleColliderDesc::height)
        .Field("direction", &CapsuleColliderDesc::direction)
        .Field("isTrigger", &CapsuleColliderDesc::isTrigger);
    // There is no "center" here because MeshColliderDesc has none. When "mesh" is set, the
    // collider's constructor takes its triangles from there and ignores "vertices" and "indices".
    registry.Register<MeshCollider, MeshColliderDesc>("MeshCollider")
        .Field("mesh", &MeshColliderDesc::mesh)
        .Field("vertices", &MeshColliderDesc::vertices)
        .Field("indices", &MeshColliderDesc::indices)
        .Field("convex", &MeshColliderDesc::convex)
        .Field("isTrigger", &MeshColliderDesc::isTrigger);
    // These values are the body's starting state; the shapes come from colliders on the same
    // object.
    registry.Register<RigidBody, RigidBodyDesc>("RigidBody")
        .Field("mass", &RigidBodyDesc::mass)
        .Field("isKinematic", &RigidBodyDesc::isKinematic)
        .Field("useGravity", &RigidBodyDesc::useGravity)
        .Field("velocity", &RigidBodyDesc::velocity)
        .Field("angularVelocity", &RigidBodyDesc::angularVelocity);
}

}  // namespace eng
