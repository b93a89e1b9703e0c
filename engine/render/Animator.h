// Plays an AnimatorController on a GameObject: samples the current state's clip onto the objects
// under it each frame, takes transitions on triggers and exit times, and delivers clip events.
// Runs in the scene's Update phase, on scaled time or, for UI, on unscaled time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/render/AnimatorController.h"
#include "engine/scene/Component.h"

namespace eng {

class GameObject;

// Components that want clip events derive from this; the animator calls every receiver on its own
// object, in component order, with the event's function name and argument.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(std::string_view function, std::string_view argument) = 0;
};

// Setters for named tracks ("color", "fill", ...). The module that owns a property registers how
// to apply it, so the animator needs no knowledge of UI or material types. A setter returns false
// when the object has nothing to apply the value to.
class AnimationBindings {
public:
    using Setter = std::function<bool(GameObject& target, const glm::vec4& value)>;
    static void Register(std::string property, Setter setter);
    static const Setter* Find(std::string_view property);
};

// What templates and code make an animator from.
struct AnimatorDesc {
    std::shared_ptr<const AnimatorController> controller;
    bool unscaledTime = false;  // UI that animates while the game is paused
};

class Animator : public Component {
public:
    enum class UpdateMode { Scaled, Unscaled };

    Animator() = default;
    explicit Animator(AnimatorDesc desc)
        : controller_(std::move(desc.controller)),
          updateMode_(desc.unscaledTime ? UpdateMode::Unscaled : UpdateMode::Scaled) {}

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller_.get(); }
    void SetUpdateMode(UpdateMode mode) { updateMode_ = mode; }

    // Triggers stay set until a transition from the current state consumes them.
    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    bool IsTriggerSet(std::string_view trigger) const;

    // Back to the default state at time 0, triggers cleared, first frame applied.
    void Rebind();
    // Jumps to a state by name at time 0; false (nothing changes) when there is none.
    bool Play(std::string_view state);

    std::string_view CurrentStateName() const;
    float StateTime() const { return stateTime_; }
    // Played fraction of the current clip (may exceed 1 for a clip that does not loop).
    float NormalizedTime() const;

    // Advances by `dt` seconds; Update calls it with the frame's delta. Public for tools and tests.
    void Advance(float dt);

protected:
    void Awake() override;
    void Update(float dt) override;

private:
    void Enter(std::size_t state);
    void Apply();
    void FireEvents(float from, float to);
    bool TryTransition();

    std::shared_ptr<const AnimatorController> controller_;
    std::size_t state_ = 0;
    float stateTime_ = 0.0f;
    UpdateMode updateMode_ = UpdateMode::Scaled;
    std::unordered_set<std::string> triggers_;
    std::unordered_set<std::string> warnedTracks_;
};

}  // namespace eng
