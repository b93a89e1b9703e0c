// Component hook state machine; relies on GameObject for activation and on Scene for queues.
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace eng {

Component::~Component() {
    if (gameObject_) gameObject_->scene().Unregister(*this);
}

Transform& Component::transform() const {
    return gameObject_->transform();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (gameObject_) Sync();
}

void Component::Sync() {
    if (tornDown_ || !gameObject_) return;
    if (!gameObject_->IsActiveInHierarchy()) {
        if (running_) {
            running_ = false;
            OnDisable();
        }
        return;
    }
    if (!awoken_) {
        awoken_ = true;
        Awake();
        // Awake may have deactivated the object or disabled this component; that nested call
        // already settled the state, so only go on when it still says "run".
        if (tornDown_ || !gameObject_->IsActiveInHierarchy()) return;
    }
    const bool want = enabled_ && !IsDestroying();
    if (want && !running_) {
        running_ = true;
        if (!started_ && !isTransform_) gameObject_->scene().QueueStart(*this);
        OnEnable();
    } else if (!want && running_) {
        running_ = false;
        OnDisable();
    }
}

void Component::TearDown() {
    if (tornDown_) return;
    tornDown_ = true;
    if (running_) {
        running_ = false;
        OnDisable();
    }
    if (awoken_) OnDestroy();
}

}  // namespace eng
