// Liveness token of scene objects; relies on being deleted only through its owner
// (Scene/GameObject).
#include "engine/scene/Object.h"

namespace eng {

Object::~Object() {
    if (liveness_) liveness_->alive = false;
}

const std::shared_ptr<detail::Liveness>& Object::LivenessToken() const {
    if (!liveness_) liveness_ = std::make_shared<detail::Liveness>();
    return liveness_;
}

}  // namespace eng
