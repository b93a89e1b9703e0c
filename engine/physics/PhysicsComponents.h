// Registers the physics components with a component registry, so templates can name them:
// "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider", "RigidBody". Call once at
// start-up (the app and tests do).
#pragma once

#include "engine/scene/ComponentRegistry.h"

namespace eng {

void RegisterPhysicsComponents(ComponentRegistry& registry = ComponentRegistry::Default());

}  // namespace eng
