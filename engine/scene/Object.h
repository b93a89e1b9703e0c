// Base of everything that lives in a scene (GameObject, Component): it carries the liveness token
// that weak references watch, so a reference kept across frames turns null instead of dangling.
#pragma once

#include <memory>

namespace eng {

namespace detail {
// Shared between an object and its weak references; `alive` drops when the object is deleted.
struct Liveness {
    bool alive = true;
};
}  // namespace detail

class Object {
public:
    Object() = default;
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // True from the Destroy() call until the object is deleted at the end of the frame; such an
    // object no longer receives per-frame hooks.
    bool IsDestroying() const { return destroying_; }

    // The token weak references share; made on first use so objects nobody watches pay nothing.
    const std::shared_ptr<detail::Liveness>& LivenessToken() const;

private:
    friend class Scene;
    friend class GameObject;
    bool destroying_ = false;
    mutable std::shared_ptr<detail::Liveness> liveness_;
};

}  // namespace eng
