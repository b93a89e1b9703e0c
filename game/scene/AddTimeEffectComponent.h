// The added-time flight of the main window: grows, plays its animation and particles, and on the
// animation's event shrinks and flies to the time display, then calls back. Also the relay that
// carries an animation event from the animator's object to such a receiver.
#pragma once

#include <functional>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/TweenHandle.h"

// Receives the event of a model animation, relayed from the animated object.
class IAnimationInter {
public:
    virtual ~IAnimationInter() = default;
    virtual void OnModelAnimationEvent(eng::Transform& transform, std::string_view arg) = 0;
};

// On the animator's object: forwards every animation event to `target` (a component that
// implements IAnimationInter), with the relay's own transform.
class ModelAnimationRelay : public eng::Component, public eng::AnimationEventReceiver {
public:
    eng::WeakRef<eng::Component> target;
    void OnAnimationEvent(std::string_view function, std::string_view argument) override;
};

class AddTimeEffectComponent : public eng::Component, public IAnimationInter {
public:
    // Stores the end point and callback; grows to 1.2 over 0.2 s, then plays animation and effect.
    void ShowEffect(const glm::vec3& endPos, std::function<void()> endCallBack);
    // Stops the effect; shrinks to 0.8 over 0.2 s, flies to endPos over 0.5 s, calls back.
    void OnModelAnimationEvent(eng::Transform& transform, std::string_view arg) override;

    glm::vec3 endPos{0.0f};

protected:
    void Awake() override;

private:
    eng::WeakRef<eng::ParticleSystem> effect;
    eng::WeakRef<eng::Animator> planAniamtion;
    std::function<void()> endCallBack;
    eng::SequenceHandle tween_;
};
