// PhysicsWorld on Bullet: one btDiscreteDynamicsWorld; every body is a btRigidBody over a compound
// of its shapes (so shape centres and scale work the same for every kind), or over its one convex
// shape itself when that sits at the body's origin.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/Log.h"

namespace eng {

namespace {

// Bullet's scalar may be float or double depending on how it was built, so the way back to glm
// casts each component explicitly.
btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
// The component order differs: Bullet's constructor takes x, y, z, w and glm's takes w, x, y, z.
// Mixing them up still compiles but gives a wrong rotation.
glm::quat ToGlm(const btQuaternion& q) {
    return {static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
            static_cast<float>(q.z())};
}

// Bullet breaks on zero scale (degenerate shapes, NaN inertia); keep a sliver instead.
glm::vec3 SafeScale(const glm::vec3& s) {
    // Keeps the sign, so mirrored objects stay mirrored: 0 becomes 0.0001, -0.00002 becomes
    // -0.0001, and NaN or infinity becomes 1.
    auto fix = [](float v) {
        if (!std::isfinite(v)) return 1.0f;
        const float a = std::max(std::abs(v), 1e-4f);
        return v < 0.0f ? -a : a;
    };
    return {fix(s.x), fix(s.y), fix(s.z)};
}

// Hull points get a thin margin only: rays and bounds then match the points closely.
constexpr btScalar kHullMargin = 0.01f;

// The Bullet array stores raw pointers into the two vectors, so they must not be resized once it
// exists. The struct is held by unique_ptr to keep its address when the owning Body moves.
struct MeshBuffers {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
};

std::string LayerText(int layer) { return std::to_string(layer); }

}  // namespace

// Bodies live in reusable slots, and a BodyId is a slot index plus a generation. Bullet objects
// carry the slot index as their user index, which leads a ray hit back to its Body. Slots may move
// when the vector grows, so a Body pointer must not be kept across CreateBody.
struct PhysicsWorld::Impl {
    struct Body {
        // Survives DestroyBody and grows with each reuse of the slot, so an old handle to the same
        // index no longer matches.
        std::uint32_t generation = 0;
        bool alive = false;
        BodyMotion motion = BodyMotion::Static;
        float mass = 1.0f;
        bool trigger = false;
        bool useGravity = true;
        int layer = 0;
        void* user = nullptr;
        glm::vec3 scale{1.0f};
        // Runs parallel to children: kinds[i] describes children[i].
        std::vector<ShapeKind> kinds;
        // Declaration order is destruction order in reverse: the body goes before its shapes,
        // the shapes before the mesh buffers they point into.
        std::vector<std::unique_ptr<MeshBuffers>> meshes;
        std::vector<std::unique_ptr<btCollisionShape>> children;
        std::unique_ptr<btCompoundShape> compound;
        // What the body collides with: the compound, or its only child when that is one convex
        // shape at the body's origin. A pile of single spheres (the jar's stars and coins) then
        // meets as sphere pairs, not as pairs of compounds, each with an algorithm of its own
        // per child pair: a third of the cost of a frame that fills the jar.
        btCollisionShape* collision = nullptr;
        std::unique_ptr<btRigidBody> rigid;
    };

    // Bullet's default pools (4096 contact manifolds and collision algorithms, about 4 MB) are
    // sized for large worlds; a level has a few dozen bodies, the jar's stars and coins at most a
    // couple of hundred in contact. A full pool is not an error: Bullet then allocates each one
    // on its own.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 512;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
        return info;
    }
    // Declaration order matters: the world holds pointers to the four objects above it, so it has
    // to be constructed after them and destroyed before them.
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Includes free slots, so loops over it must check alive. It never shrinks; aliveCount holds
    // the number of real bodies.
    std::vector<Body> bodies;
    std::vector<std::uint32_t> freeSlots;
    std::size_t aliveCount = 0;
    // For each layer, the bits of the layers it collides with. Kept symmetric: bit b of entry a
    // always equals bit a of entry b.
    std::uint32_t layerMasks[kLayerCount];

    Impl() {
        std::fill(std::begin(layerMasks), std::end(layerMasks), kAllLayers);
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        // Static bodies get their bounds refreshed when they are moved, not every step.
        world.setForceUpdateAllAabbs(false);
    }

    // The bodies vector is destroyed before the world, since it is declared later. Taking the
    // bodies out first keeps the world's destructor from walking over freed ones.
    ~Impl() {
        for (auto& b : bodies)
            if (b.alive) world.removeRigidBody(b.rigid.get());
    }

    // Every public call with a handle goes through here. A handle that is invalid, out of range,
    // or from an earlier use of the slot gives nullptr, which callers treat as "do nothing" or
    // answer with a default.
    Body* Find(BodyId id) {
        if (!id.IsValid() || id.index >= bodies.size()) return nullptr;
        Body& b = bodies[id.index];
        return b.alive && b.generation == id.generation ? &b : nullptr;
    }
    const Body* Find(BodyId id) const { return const_cast<Impl*>(this)->Find(id); }

    const Body* FromObject(const btCollisionObject* obj) const {
        // Bullet's default user index is -1, so an object that was never given a slot is rejected
        // here.
        const int index = obj->getUserIndex();
        if (index < 0 || static_cast<std::size_t>(index) >= bodies.size()) return nullptr;
        const Body& b = bodies[static_cast<std::size_t>(index)];
        return b.alive ? &b : nullptr;
    }

    // Builds the Bullet shapes; false (and logs) when a shape is malformed.
    static bool BuildShapes(Body& b, const std::vector<ShapeDesc>& shapes) {
        if (shapes.empty()) {
            Log::Error("PhysicsWorld: a body needs at least one shape");
            return false;
        }
        // All shapes are checked before anything is built, so one bad shape leaves the body's
        // present shapes untouched.
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            const std::string fault = ValidateShape(shapes[i]);
            if (!fault.empty()) {
                Log::Error("PhysicsWorld: shape " + std::to_string(i) + " (" +
                           ToString(shapes[i].kind) + "): " + fault);
                return false;
            }
        }
        // The new shapes are collected in locals and moved into the body at the end, because a
        // live rigid body still uses the old ones until then.
        std::vector<std::unique_ptr<MeshBuffers>> meshes;
        std::vector<std::unique_ptr<btCollisionShape>> children;
        std::vector<ShapeKind> kinds;
        // The first argument turns on Bullet's bounding-box tree over the children: 8 shapes are
        // tested one by one, 9 or more go through the tree.
        auto compound = std::make_unique<btCompoundShape>(shapes.size() > 8,
                                                          static_cast<int>(shapes.size()));
        for (const ShapeDesc& s : shapes) {
            std::unique_ptr<btCollisionShape> shape;
            switch (s.kind) {
                case ShapeKind::Box:
                    // Bullet takes half extents: size (2, 1, 4) becomes (1, 0.5, 2). The floor
                    // keeps a very thin side from collapsing to zero.
                    shape = std::make_unique<btBoxShape>(ToBt(glm::max(s.size * 0.5f,
                                                                       glm::vec3(1e-4f))));
                    break;
                case ShapeKind::Sphere:
                    shape = std::make_unique<btSphereShape>(s.radius);
                    break;
                case ShapeKind::Capsule: {
                    // Bullet measures a capsule between the centres of its caps, while height here
                    // includes them. Height 2 with radius 0.5 gives a cylinder of 1; height 0.8
                    // with radius 0.5 would give -0.2 and is held at 0, which is a plain sphere.
                    const float cylinder = std::max(0.0f, s.height - 2.0f * s.radius);
                    if (s.direction == 0)
                        shape = std::make_unique<btCapsuleShapeX>(s.radius, cylinder);
                    else if (s.direction == 2)
                        shape = std::make_unique<btCapsuleShapeZ>(s.radius, cylinder);
                    else
                        shape = std::make_unique<btCapsuleShape>(s.radius, cylinder);
                    break;
                }
                case ShapeKind::ConvexHull: {
                    auto hull = std::make_unique<btConvexHullShape>();
                    // Passing false puts off the bounds update, which would otherwise run for
                    // every point; recalcLocalAabb does it once for all.
                    for (const auto& p : s.points) hull->addPoint(ToBt(p), false);
                    hull->recalcLocalAabb();
                    hull->setMargin(kHullMargin);
                    shape = std::move(hull);
                    break;
                }
                case ShapeKind::TriangleMesh: {
                    auto mesh = std::make_unique<MeshBuffers>();
                    mesh->vertices.reserve(s.points.size() * 3);
                    for (const auto& p : s.points) {
                        mesh->vertices.push_back(p.x);
                        mesh->vertices.push_back(p.y);
                        mesh->vertices.push_back(p.z);
                    }
                    // Three indices make a triangle, so 36 indices are passed on as 12 triangles.
                    // The array made next refers to this memory and does not copy it.
                    mesh->indices.assign(s.indices.begin(), s.indices.end());
                    mesh->array = std::make_unique<btTriangleIndexVertexArray>(
                        static_cast<int>(mesh->indices.size() / 3), mesh->indices.data(),
                        static_cast<int>(3 * sizeof(int)), static_cast<int>(s.points.size()),
                        mesh->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
                    shape = std::make_unique<btBvhTriangleMeshShape>(mesh->array.get(), true);
                    // The body has to own the buffers as long as the shape. Moving the unique_ptr
                    // leaves the addresses that the shape uses unchanged.
                    meshes.push_back(std::move(mesh));
                    break;
                }
            }
            btTransform local = btTransform::getIdentity();
            local.setOrigin(ToBt(s.center));
            // Children are added in the order of the descriptions, so child index, kinds index and
            // the shape number in a PhysicsHit are all the same.
            compound->addChildShape(local, shape.get());
            children.push_back(std::move(shape));
            kinds.push_back(s.kind);
        }
        // The compound passes its scaling on to its children, a direct child included.
        compound->setLocalScaling(ToBt(b.scale));
        // A single sphere centred on the origin is used directly; the same sphere at (0, 1, 0)
        // needs the compound to hold its offset. The compound is built in both cases, because
        // scaling and shape bounds go through it.
        const bool direct = children.size() == 1 && kinds[0] != ShapeKind::TriangleMesh &&
                            compound->getChildTransform(0).getOrigin().isZero();
        btCollisionShape* collision = direct ? children[0].get() : compound.get();
        // Release the old shapes only after the new ones exist (the rigid body swaps to them).
        if (b.rigid) b.rigid->setCollisionShape(collision);
        // The order of these moves matters: each assignment frees the old value, so the compound
        // goes before the children it points to, and they go before their mesh buffers.
        b.collision = collision;
        b.compound = std::move(compound);
        b.children = std::move(children);
        b.meshes = std::move(meshes);
        b.kinds = std::move(kinds);
        return true;
    }

    static bool HasMesh(const Body& b) {
        return std::find(b.kinds.begin(), b.kinds.end(), ShapeKind::TriangleMesh) != b.kinds.end();
    }

    // The lone shape is asked directly because Bullet's compound only approximates inertia from
    // its bounding box. A sphere of mass 1 and radius 0.5 gets its exact 2/5 * 1 * 0.25 = 0.1 per
    // axis this way.
    btVector3 Inertia(const Body& b) const {
        btVector3 inertia(0, 0, 0);
        if (b.children.size() == 1 && b.compound->getChildTransform(0).getOrigin().isZero())
            b.children[0]->calculateLocalInertia(b.mass, inertia);
        else
            b.compound->calculateLocalInertia(b.mass, inertia);
        return inertia;
    }

    // Puts the body into the world with flags, mass and filter matching its settings. Bullet
    // reads most of them only when a body is added, so every change goes through here. A dynamic
    // body keeps its velocities; the others are stopped.
    void Insert(Body& b) {
        btRigidBody& r = *b.rigid;
        // Bullet files a body by its flags and filter when it is added, so it has to come out
        // before those change.
        if (r.isInWorld()) world.removeRigidBody(&r);
        // Clears only the three flags decided here and keeps the others that Bullet or the
        // constructor has set.
        int flags = r.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                              btCollisionObject::CF_KINEMATIC_OBJECT |
                                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        switch (b.motion) {
            case BodyMotion::Static:
                flags |= btCollisionObject::CF_STATIC_OBJECT;
                r.setMassProps(0, btVector3(0, 0, 0));
                r.setLinearVelocity(btVector3(0, 0, 0));
                r.setAngularVelocity(btVector3(0, 0, 0));
                r.forceActivationState(ISLAND_SLEEPING);
                break;
            case BodyMotion::Kinematic:
                flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
                r.setMassProps(0, btVector3(0, 0, 0));
                r.setLinearVelocity(btVector3(0, 0, 0));
                r.setAngularVelocity(btVector3(0, 0, 0));
                // A kinematic body is moved from outside, so Bullet must not put it to sleep for
                // lack of velocity.
                r.forceActivationState(DISABLE_DEACTIVATION);
                break;
            case BodyMotion::Dynamic:
                // Inertia depends on the shapes and their scale, so it is worked out again on
                // every insert and not stored.
                r.setMassProps(b.mass, Inertia(b));
                r.forceActivationState(ACTIVE_TAG);
                r.setDeactivationTime(0);
                break;
        }
        // Must follow setMassProps, which sets or clears the static flag itself according to the
        // mass. A kinematic body with mass 0 would otherwise end up marked static.
        r.setCollisionFlags(flags);
        const bool gravity = b.motion == BodyMotion::Dynamic && b.useGravity;
        // Set before the body is added, because addRigidBody hands the world's gravity to every
        // dynamic body without this flag.
        r.setFlags(gravity ? (r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                           : (r.getFlags() | BT_DISABLE_WORLD_GRAVITY));
        r.updateInertiaTensor();
        // The group is the body's own layer bit, so layer 3 gives 8, and the mask is that layer's
        // row. Bullet's filter lets a pair through only if each group is in the other's mask. The
        // shift relies on layer being in range, which CreateBody and SetLayer check.
        world.addRigidBody(&r, static_cast<int>(1u << b.layer),
                           static_cast<int>(layerMasks[b.layer]));
        // The flag only stops Bullet from setting gravity. A body that had it before still holds
        // the old value and would keep falling, so it is cleared here.
        if (!gravity) r.setGravity(btVector3(0, 0, 0));
        // Automatic refresh is off for bodies at rest, so the broadphase gets the new bounds now.
        world.updateSingleAabb(&r);
    }

    // Shared by both ray casts. With layerMask 0b0101 a body on layer 0 or 2 can be hit and one on
    // layer 1 cannot; triggers also need hitTriggers.
    bool Accepts(const btCollisionObject* obj, const RaycastFilter& filter) const {
        const Body* b = FromObject(obj);
        if (!b) return false;
        if ((filter.layerMask & (1u << b->layer)) == 0) return false;
        return filter.hitTriggers || !b->trigger;
    }

    // Which shape of a body a ray hit. The compound reports a child index for convex children;
    // a mesh child reports its triangle instead, so several meshes are told apart by re-casting.
    int ResolveShape(const Body& b, const btCollisionWorld::LocalShapeInfo* info,
                     const btVector3& from, const btVector3& to, btScalar fraction) const {
        if (b.children.size() == 1) return 0;
        if (info && info->m_shapePart == -1) return info->m_triangleIndex;
        int best = -1;
        btScalar bestGap = BT_LARGE_FLOAT;
        for (std::size_t i = 0; i < b.children.size(); ++i) {
            if (b.kinds[i] != ShapeKind::TriangleMesh) continue;
            btTransform fromT = btTransform::getIdentity(), toT = btTransform::getIdentity();
            fromT.setOrigin(from);
            toT.setOrigin(to);
            // Each mesh child is cast again alone, and the one whose nearest hit lies closest to
            // the reported fraction wins. For a report of 0.40, meshes hit at 0.40 and 0.55 have
            // gaps of 0 and 0.15, so the first is chosen.
            btCollisionWorld::ClosestRayResultCallback probe(from, to);
            probe.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
            const btTransform childWorld =
                b.rigid->getWorldTransform() * b.compound->getChildTransform(static_cast<int>(i));
            btCollisionWorld::rayTestSingle(fromT, toT, b.rigid.get(), b.children[i].get(),
                                            childWorld, probe);
            if (!probe.hasHit()) continue;
            const btScalar gap = std::abs(probe.m_closestHitFraction - fraction);
            if (gap < bestGap) {
                bestGap = gap;
                best = static_cast<int>(i);
            }
        }
        // If no mesh was hit again, shape 0 is returned so that the caller still gets a valid
        // index.
        return best < 0 ? 0 : best;
    }

    BodyId IdOf(const Body& b) const {
        // Works by pointer distance, so the argument must be an element of the bodies vector and
        // not a copy of one.
        return {static_cast<std::uint32_t>(&b - bodies.data()), b.generation};
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    // Checked first because the layer is later used as a shift count and an array index.
    if (desc.layer < 0 || desc.layer >= kLayerCount) {
        Log::Error("PhysicsWorld: layer " + LayerText(desc.layer) + " is outside 0.." +
                   std::to_string(kLayerCount - 1));
        return {};
    }
    // Everything that can fail runs on this local, so a rejected description takes no slot and
    // returns an invalid id.
    Impl::Body fresh;
    fresh.scale = SafeScale(desc.scale);
    if (!Impl::BuildShapes(fresh, desc.shapes)) return {};
    fresh.motion = desc.motion;
    fresh.mass = desc.mass > 0.0f && std::isfinite(desc.mass) ? desc.mass : 1.0f;
    if (desc.motion == BodyMotion::Dynamic && !(desc.mass > 0.0f))
        Log::Warning("PhysicsWorld: a dynamic body needs a mass above 0; using 1");
    // Demoted after the shapes are built, since only then are their kinds known. The starting
    // velocities are then ignored as well, because they are applied by the final motion.
    if (fresh.motion == BodyMotion::Dynamic && Impl::HasMesh(fresh)) {
        Log::Warning("PhysicsWorld: a triangle mesh cannot move under physics; body made kinematic");
        fresh.motion = BodyMotion::Kinematic;
    }
    fresh.trigger = desc.trigger;
    fresh.useGravity = desc.useGravity;
    fresh.layer = desc.layer;
    fresh.user = desc.user;

    std::uint32_t index;
    if (!impl_->freeSlots.empty()) {
        index = impl_->freeSlots.back();
        impl_->freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(impl_->bodies.size());
        impl_->bodies.emplace_back();
    }
    Impl::Body& b = impl_->bodies[index];
    // Skips 0 on wrap-around: a slot's first body gets generation 1, and the one after 0xffffffff
    // gets 1 again.
    fresh.generation = b.generation + 1 == 0 ? 1 : b.generation + 1;
    // Moving the Body keeps the collision pointer valid, because the shapes themselves are on the
    // heap and only their owners move.
    b = std::move(fresh);
    b.alive = true;

    btTransform pose(ToBt(glm::normalize(desc.rotation)), ToBt(desc.position));
    // Mass and inertia start at 0 here; Insert sets the real ones from the motion type.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b.collision);
    info.m_startWorldTransform = pose;
    info.m_friction = desc.friction;
    info.m_restitution = desc.restitution;
    info.m_linearDamping = desc.linearDamping;
    info.m_angularDamping = desc.angularDamping;
    b.rigid = std::make_unique<btRigidBody>(info);
    // Has to be in place before any ray cast, since FromObject finds the Body through it.
    b.rigid->setUserIndex(static_cast<int>(index));
    impl_->Insert(b);
    if (b.motion == BodyMotion::Dynamic) {
        b.rigid->setLinearVelocity(ToBt(desc.linearVelocity));
        b.rigid->setAngularVelocity(ToBt(desc.angularVelocity));
    }
    ++impl_->aliveCount;
    return {index, b.generation};
}

void PhysicsWorld::DestroyBody(BodyId id) {
    Impl::Body* b = impl_->Find(id);
    if (!b) return;
    impl_->world.removeRigidBody(b->rigid.get());
    // Body first, then its shapes, then the mesh data they point into.
    b->rigid.reset();
    b->collision = nullptr;
    b->compound.reset();
    b->children.clear();
    b->meshes.clear();
    // Resetting the slot would also reset the generation, and the next body here could then match
    // old handles. It is saved and put back for CreateBody to raise.
    const std::uint32_t generation = b->generation;
    *b = Impl::Body{};
    b->generation = generation;
    impl_->freeSlots.push_back(id.index);
    --impl_->aliveCount;
}

bool PhysicsWorld::IsAlive(BodyId id) const { return impl_->Find(id) != nullptr; }
std::size_t PhysicsWorld::BodyCount() const { return impl_->aliveCount; }

// Adding the components up tests them in one go, because a NaN or an infinity makes the sum
// non-finite; even infinity plus minus infinity gives NaN. The length check keeps a near-zero
// quaternion from being normalised by a division by almost nothing.
void PhysicsWorld::SetPose(BodyId id, const glm::vec3& position, const glm::quat& rotation) {
    Impl::Body* b = impl_->Find(id);
    if (!b) return;
    // A NaN pose would poison the broadphase and every body that touches this one.
    if (!std::isfinite(position.x + position.y + position.z) ||
        !std::isfinite(rotation.x + rotation.y + rotation.z + rotation.w) ||
        glm::length(rotation) < 1e-6f) {
        Log::Warning("PhysicsWorld: a body was given a non-finite pose; it stays where it was");
        return;
    }
    const btTransform pose(ToBt(glm::normalize(rotation)), ToBt(position));
    b->rigid->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the gap between this transform and the
    // current one. Setting both leaves no gap, so the move counts as a jump and not as a fast
    // push.
    b->rigid->setInterpolationWorldTransform(pose);
    // A sleeping body would otherwise hang at its new place without falling.
    if (b->motion == BodyMotion::Dynamic) b->rigid->activate(true);
    impl_->world.updateSingleAabb(b->rigid.get());
}

BodyPose PhysicsWorld::GetPose(BodyId id) const {
    const Impl::Body* b = impl_->Find(id);
    if (!b) return {};
    const btTransform& t = b->rigid->getWorldTransform();
    return {ToGlm(t.getOrigin()), ToGlm(t.getRotation())};
}

void PhysicsWorld::SetScale(BodyId id, const glm::vec3& scale) {
    Impl::Body* b = impl_->Find(id);
    if (!b) return;
    const glm::vec3 safe = SafeScale(scale);
    // Compares cleaned values, so a scale of 0 set twice is 0.0001 both times and the second call
    // does nothing.
    if (safe == b->scale) return;
    b->scale = safe;
    // Scales the existing shapes in place, offsets included, so the body's collision pointer
    // remains valid and nothing is rebuilt.
    b->compound->setLocalScaling(ToBt(safe));
    impl_->Insert(*b);  // mass properties follow the new size
}

void PhysicsWorld::SetShapes(BodyId id, const std::vector<ShapeDesc>& shapes) {
    Impl::Body* b = impl_->Find(id);
    if (!b) return;
    // On failure the body keeps its old shapes, and the fault has already been logged.
    if (!Impl::BuildShapes(*b, shapes)) return;
    if (b->motion == BodyMotion::Dynamic && Impl::HasMesh(*b)) {
        Log::Warning("PhysicsWorld: a triangle mesh cannot move under physics; body made kinematic");
        // A body demoted here stays kinematic even if later shapes contain no mesh, until
        // SetMotion makes it dynamic again.
        b->motion = BodyMotion::Kinematic;
    }
    impl_->Insert(*b);
}

void PhysicsWorld::SetMotion(BodyId id, BodyMotion motion) {
    Impl::Body* b = impl_->Find(id);
    if (!b || b->motion == motion) return;
    // A refused change keeps the present motion, unlike CreateBody and SetShapes, which fall back
    // to kinematic.
    if (motion == BodyMotion::Dynamic && Impl::HasMesh(*b)) {
        Log::Warning("PhysicsWorld: a triangle mesh cannot move under physics; body stays as it is");
        return;
    }
    b->motion = motion;
    impl_->Insert(*b);
}

BodyMotion PhysicsWorld::GetMotion(BodyId id) const {
    const Impl::Body* b = impl_->Find(id);
    return b ? b->motion : BodyMotion::Static;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    Impl::Body* b = impl_->Find(id);
    if (!b) return;
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // too.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Warning("PhysicsWorld: mass must be above 0; kept " + std::to_string(b->mass));
        return;
    }
    // Stored for every motion type; a static or kinematic body takes it up when SetMotion makes it
    // dynamic and Insert runs.
    b->mass = mass;
    if (b->motion == BodyMotion::Dynamic) {
        b->rigid->setMassProps(mass, impl_->Inertia(*b));
        b->rigid->updateInertiaTensor();
    }
}

void PhysicsWorld::SetTrigger(BodyId id, bool trigger) {
    Impl::Body* b = impl_->Find(id);
    if (!b || b->trigger == trigger) return;
    b->trigger = trigger;
    impl_->Insert(*b);
}

bool PhysicsWorld::IsTrigger(BodyId id) const {
    const Impl::Body* b = impl_->Find(id);
    return b && b->trigger;
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
    Impl::Body* b = impl_->Find(id);
    if (!b || b->useGravity == useGravity) return;
    b->useGravity = useGravity;
    impl_->Insert(*b);
}

void PhysicsWorld::SetLayer(BodyId id, int layer) {
    Impl::Body* b = impl_->Find(id);
    // The current layer is always in range, so an equal one needs no further check.
    if (!b || b->layer == layer) return;
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("PhysicsWorld: layer " + LayerText(layer) + " is outside 0.." +
                   std::to_string(kLayerCount - 1));
        return;
    }
    b->layer = layer;
    impl_->Insert(*b);
}

int PhysicsWorld::GetLayer(BodyId id) const {
    const Impl::Body* b = impl_->Find(id);
    return b ? b->layer : 0;
}

// Ignored unless the body is dynamic, since the other kinds are kept at zero velocity. The wake-up
// is needed because Bullet does not move sleeping bodies.
void PhysicsWorld::SetLinearVelocity(BodyId id, const glm::vec3& velocity) {
    Impl::Body* b = impl_->Find(id);
    if (!b || b->motion != BodyMotion::Dynamic) return;
    b->rigid->setLinearVelocity(ToBt(velocity));
    b->rigid->activate(true);
}

glm::vec3 PhysicsWorld::GetLinearVelocity(BodyId id) const {
    const Impl::Body* b = impl_->Find(id);
    return b ? ToGlm(b->rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(BodyId id, const glm::vec3& velocity) {
    Impl::Body* b = impl_->Find(id);
    if (!b || b->motion != BodyMotion::Dynamic) return;
    b->rigid->setAngularVelocity(ToBt(velocity));
    b->rigid->activate(true);
}

glm::vec3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
    const Impl::Body* b = impl_->Find(id);
    return b ? ToGlm(b->rigid->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::WakeUp(BodyId id) {
    Impl::Body* b = impl_->Find(id);
    if (b && b->motion == BodyMotion::Dynamic) b->rigid->activate(true);
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
    const Impl::Body* b = impl_->Find(id);
    // Static bodies are held in Bullet's sleeping state by Insert, so without the motion test they
    // would all count as asleep.
    return b && b->motion == BodyMotion::Dynamic && !b->rigid->isActive();
}

void* PhysicsWorld::GetUser(BodyId id) const {
    const Impl::Body* b = impl_->Find(id);
    return b ? b->user : nullptr;
}

Aabb PhysicsWorld::GetBounds(BodyId id) const {
    const Impl::Body* b = impl_->Find(id);
    if (!b) return {};
    btVector3 lo, hi;
    // Computed from the current transform and not read from the broadphase, and it includes
    // Bullet's collision margin.
    b->collision->getAabb(b->rigid->getWorldTransform(), lo, hi);
    return {ToGlm(lo), ToGlm(hi)};
}

// The child transform comes from the compound even if the body collides with its only child
// directly, so one formula serves both cases. A dead handle or a bad index gives an empty box.
Aabb PhysicsWorld::GetShapeBounds(BodyId id, int shape) const {
    const Impl::Body* b = impl_->Find(id);
    if (!b || shape < 0 || static_cast<std::size_t>(shape) >= b->children.size()) return {};
    btVector3 lo, hi;
    b->children[static_cast<std::size_t>(shape)]->getAabb(
        b->rigid->getWorldTransform() * b->compound->getChildTransform(shape), lo, hi);
    return {ToGlm(lo), ToGlm(hi)};
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    impl_->world.setGravity(ToBt(gravity));
    // Bullet's own setGravity passes the new value only to bodies that are awake. This loop
    // reaches the sleeping ones too and wakes them, so a resting pile reacts to the change.
    for (auto& b : impl_->bodies) {
        if (!b.alive || b.motion != BodyMotion::Dynamic || !b.useGravity) continue;
        b.rigid->setGravity(ToBt(gravity));
        b.rigid->activate(true);
    }
}

glm::vec3 PhysicsWorld::GetGravity() const { return ToGlm(impl_->world.getGravity()); }

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    assert(a >= 0 && a < kLayerCount && b >= 0 && b < kLayerCount &&
           "SetLayerCollision takes layers 0..31");
    // Returns early when nothing changes, because the loop below takes bodies out of the world and
    // adds them again.
    if (GetLayerCollision(a, b) == collide) return;
    if (collide) {
        impl_->layerMasks[a] |= 1u << b;
        impl_->layerMasks[b] |= 1u << a;
    } else {
        // Both rows change to stay symmetric: for layers 2 and 5, row 2 loses bit 5 and row 5
        // loses bit 2.
        impl_->layerMasks[a] &= ~(1u << b);
        impl_->layerMasks[b] &= ~(1u << a);
    }
    for (auto& body : impl_->bodies) {
        // Bullet copies the mask when a body is added, so bodies already on either layer have to
        // be inserted again to get the new one.
        if (body.alive && (body.layer == a || body.layer == b)) impl_->Insert(body);
    }
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    // Reading one row is enough because SetLayerCollision keeps the table symmetric.
    return (impl_->layerMasks[a] & (1u << b)) != 0;
}

void PhysicsWorld::Step(float dt) {
    // A zero, negative, NaN or infinite step leaves the world as it was.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    // maxSubSteps 0: exactly one step of dt; the app loop owns the fixed-step accumulator.
    impl_->world.stepSimulation(dt, 0);
}

namespace {

// The exact GJK ray test: the default sub-simplex one is off by several millimetres on slanted
// rays, which shows when a dragged piece is placed at the hit point.
constexpr unsigned kRayFlags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

struct Segment {
    btVector3 from, to;
    float length = 0.0f;
};

// Turns a ray into the two end points that Bullet wants. The direction may have any length: (0, 0,
// 2) with maxDistance 10 ends 10 units along z, not 20. An infinite distance is cut to
// kMaxRayLength, and a zero direction or a distance that is zero, negative or NaN gives no
// segment.
std::optional<Segment> MakeSegment(const glm::vec3& origin, const glm::vec3& direction,
                                   const RaycastFilter& filter) {
    const float dirLength = glm::length(direction);
    if (!(dirLength > 0.0f) || !std::isfinite(dirLength)) return std::nullopt;
    float length = std::min(filter.maxDistance, PhysicsWorld::kMaxRayLength);
    if (!(length > 0.0f)) return std::nullopt;
    const glm::vec3 dir = direction / dirLength;
    return Segment{ToBt(origin), ToBt(origin + dir * length), length};
}

}  // namespace

std::optional<PhysicsHit> PhysicsWorld::Raycast(const glm::vec3& origin,
                                                const glm::vec3& direction,
                                                const RaycastFilter& filter) const {
    const auto seg = MakeSegment(origin, direction, filter);
    if (!seg) return std::nullopt;

    struct Closest : btCollisionWorld::ClosestRayResultCallback {
        const Impl* impl;
        const RaycastFilter* filter;
        btCollisionWorld::LocalShapeInfo info{};
        bool hasInfo = false;
        Closest(const Impl* i, const RaycastFilter* f, const btVector3& a, const btVector3& b)
            : ClosestRayResultCallback(a, b), impl(i), filter(f) {}
        // Replaces Bullet's group and mask test, so a ray follows its own filter and not the layer
        // collision table.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return impl->Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                                 *filter);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool worldNormal) override {
            hasInfo = r.m_localShapeInfo != nullptr;
            // Copied because Bullet's shape info lives only for the duration of this callback,
            // while ResolveShape needs it after the ray test. Each accepted hit is nearer than the
            // last, so the final copy belongs to the closest one.
            if (hasInfo) info = *r.m_localShapeInfo;
            return ClosestRayResultCallback::addSingleResult(r, worldNormal);
        }
    } cb(impl_.get(), &filter, seg->from, seg->to);
    cb.m_flags |= kRayFlags;
    impl_->world.rayTest(seg->from, seg->to, cb);
    if (!cb.hasHit()) return std::nullopt;
    const Impl::Body* b = impl_->FromObject(cb.m_collisionObject);
    if (!b) return std::nullopt;
    PhysicsHit hit;
    hit.body = impl_->IdOf(*b);
    hit.shape = impl_->ResolveShape(*b, cb.hasInfo ? &cb.info : nullptr, seg->from, seg->to,
                                    cb.m_closestHitFraction);
    hit.user = b->user;
    hit.point = ToGlm(cb.m_hitPointWorld);
    hit.normal = ToGlm(cb.m_hitNormalWorld.normalized());
    // The fraction runs from 0 to 1 along the segment: 0.25 of a 40 unit ray is a distance of 10.
    hit.distance = static_cast<float>(cb.m_closestHitFraction) * seg->length;
    return hit;
}

std::vector<PhysicsHit> PhysicsWorld::RaycastAll(const glm::vec3& origin,
                                                 const glm::vec3& direction,
                                                 const RaycastFilter& filter) const {
    const auto seg = MakeSegment(origin, direction, filter);
    if (!seg) return {};

    struct All : btCollisionWorld::RayResultCallback {
        const Impl* impl;
        const RaycastFilter* filter;
        Segment seg;
        // Keyed by body slot and shape number. A ray can cross many triangles of one mesh, and the
        // map reduces them to a single hit per shape.
        std::map<std::pair<std::uint32_t, int>, PhysicsHit> nearest;
        All(const Impl* i, const RaycastFilter* f, const Segment& s)
            : impl(i), filter(f), seg(s) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return impl->Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                                 *filter);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool worldNormal) override {
            const Impl::Body* b = impl->FromObject(r.m_collisionObject);
            if (!b) return m_closestHitFraction;
            m_collisionObject = r.m_collisionObject;
            const int shape =
                impl->ResolveShape(*b, r.m_localShapeInfo, seg.from, seg.to, r.m_hitFraction);
            // Bullet says whether the normal is already in world space; if not, the body's
            // rotation turns it. Only the basis is used, since a direction must not be shifted by
            // the position.
            const btVector3 normal =
                worldNormal ? r.m_hitNormalLocal
                            : r.m_collisionObject->getWorldTransform().getBasis() *
                                  r.m_hitNormalLocal;
            const auto key = std::make_pair(static_cast<std::uint32_t>(r.m_collisionObject
                                                                           ->getUserIndex()),
                                            shape);
            const float distance = static_cast<float>(r.m_hitFraction) * seg.length;
            auto it = nearest.find(key);
            // Triangles are not reported in order of distance, so a later hit replaces the stored
            // one only if it is nearer.
            if (it != nearest.end() && it->second.distance <= distance) return m_closestHitFraction;
            PhysicsHit hit;
            hit.body = impl->IdOf(*b);
            hit.shape = shape;
            hit.user = b->user;
            hit.point = ToGlm(seg.from.lerp(seg.to, r.m_hitFraction));
            hit.normal = ToGlm(normal.normalized());
            hit.distance = distance;
            nearest[key] = hit;
            return m_closestHitFraction;  // keep going: every hit counts
        }
    } cb(impl_.get(), &filter, *seg);
    cb.m_flags |= kRayFlags;
    impl_->world.rayTest(seg->from, seg->to, cb);

    std::vector<PhysicsHit> hits;
    hits.reserve(cb.nearest.size());
    for (auto& [key, hit] : cb.nearest) hits.push_back(hit);
    // The map hands out hits by body slot and shape, and the stable sort keeps that order for
    // equal distances, so ties come out the same way each time.
    std::stable_sort(hits.begin(), hits.end(), [](const PhysicsHit& a, const PhysicsHit& b) {
        return a.distance < b.distance;
    });
    return hits;
}

}  // namespace eng
