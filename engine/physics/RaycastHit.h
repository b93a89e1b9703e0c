// What a ray cast against the scene's colliders reports: the collider (a weak reference, so a
// hit kept in pointer data stays safe), the world point and normal, and the distance.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/WeakRef.h"

namespace eng {

class Collider;
class GameObject;
class RigidBody;

struct RaycastHit {
    WeakRef<Collider> collider;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;

    // nullptr once the collider is gone.
    GameObject* gameObject() const;
    RigidBody* rigidBody() const;
};

}  // namespace eng
