// Base of every behaviour attached to a GameObject: lifecycle hooks driven by the owning Scene
// (activation, the frame's update phases, deferred destruction). Main thread only.
#pragma once

#include <cstddef>
#include <limits>

#include "engine/scene/Object.h"

namespace eng {

class GameObject;
class Transform;

// Hook order for one component: Awake once, the first time its object is active in the hierarchy
// (at AddComponent when it already is); OnEnable/OnDisable whenever "active in hierarchy and
// enabled" changes; Start once, before its first Update; Update and LateUpdate each frame while
// active and enabled; OnDestroy once when it is deleted, if Awake ran.
// gameObject() is valid from Awake on, not in the constructor.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool IsEnabled() const { return enabled_; }
    // Enabling and disabling call OnEnable/OnDisable when the object is active in the hierarchy.
    void SetEnabled(bool enabled);
    // True while the object is active in the hierarchy and this component is enabled.
    bool IsActiveAndEnabled() const { return running_; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update(float /*dt*/) {}
    virtual void LateUpdate(float /*dt*/) {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class Transform;
    static constexpr std::size_t kNoSlot = std::numeric_limits<std::size_t>::max();

    // Brings the hook state in line with the object's activation and the enabled flag; safe to
    // call again from inside a hook (each hook fires on a change of state only).
    void Sync();
    // Runs OnDisable (if running) and OnDestroy (if awoken), once.
    void TearDown();
    bool CanTick() const { return running_ && started_ && !IsDestroying(); }

    GameObject* gameObject_ = nullptr;
    std::size_t slot_ = kNoSlot;
    std::size_t startSlot_ = kNoSlot;
    bool enabled_ = true;
    bool awoken_ = false;
    bool running_ = false;
    bool started_ = false;
    bool tornDown_ = false;
    bool isTransform_ = false;
};

}  // namespace eng
