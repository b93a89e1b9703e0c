// Sampling writes local placement directly: an animated child is owned by its clip while the
// state plays, as authors expect from keyframed animation.
#include "engine/render/Animator.h"

#include <cmath>
#include <map>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace eng {
namespace {

// A static inside a function is built on first use, so Register also works from the static
// initialisers of other modules. The transparent comparison lets Find look up a string_view
// without making a string.
std::map<std::string, AnimationBindings::Setter, std::less<>>& Bindings() {
    static std::map<std::string, AnimationBindings::Setter, std::less<>> map;
    return map;
}

}  // namespace

// Registering a property again replaces its setter.
void AnimationBindings::Register(std::string property, Setter setter) {
    Bindings()[std::move(property)] = std::move(setter);
}

const AnimationBindings::Setter* AnimationBindings::Find(std::string_view property) {
    auto it = Bindings().find(property);
    return it == Bindings().end() ? nullptr : &it->second;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    Rebind();
}

// The triggers are a set: setting one twice before a transition takes it counts once.
void Animator::SetTrigger(std::string_view trigger) { triggers_.emplace(trigger); }
void Animator::ResetTrigger(std::string_view trigger) { triggers_.erase(std::string(trigger)); }
bool Animator::IsTriggerSet(std::string_view trigger) const {
    return triggers_.contains(std::string(trigger));
}

void Animator::Rebind() {
    triggers_.clear();
    if (!controller_ || controller_->states.empty()) return;
    Enter(controller_->defaultState);
    Apply();
}

// Applies the first frame at once, so the new pose shows before the next Advance. Unlike Rebind it
// keeps pending triggers. Events at time 0 wait for the next Advance, whose window then starts at
// 0.
bool Animator::Play(std::string_view state) {
    if (!controller_) return false;
    auto index = controller_->IndexOf(state);
    if (!index) return false;
    Enter(*index);
    Apply();
    return true;
}

std::string_view Animator::CurrentStateName() const {
    if (!controller_ || state_ >= controller_->states.size()) return {};
    return controller_->states[state_].name;
}

// Time is not wrapped here: a 2 s looping clip at 5 s gives 2.5. A state without a clip, or with
// one of length 0, counts as finished, so an exit time of up to 1 is met at once.
float Animator::NormalizedTime() const {
    if (!controller_) return 0.0f;
    const auto& clip = controller_->states[state_].clip;
    if (!clip || clip->length <= 0.0f) return 1.0f;
    return stateTime_ / clip->length;
}

void Animator::Awake() { Rebind(); }

void Animator::Update(float dt) {
    Advance(updateMode_ == UpdateMode::Unscaled ? Time::UnscaledDeltaTime() : dt);
}

void Animator::Advance(float dt) {
    if (!controller_ || !IsEnabled()) return;
    // A trigger set since the last frame is taken first; the new state then plays this frame.
    TryTransition();
    const auto& state = controller_->states[state_];
    const float before = stateTime_;
    stateTime_ += dt * state.speed;
    FireEvents(before, stateTime_);
    if (!controller_) return;  // an event handler may have cleared us
    // Runs after the events, so a state that reaches its exit time this frame still delivers them
    // before it is left. Time played past the exit is dropped, as Enter starts the next state at
    // 0.
    TryTransition();
    Apply();
}

void Animator::Enter(std::size_t state) {
    state_ = state;
    stateTime_ = 0.0f;
}

// Takes the first transition in list order that fits, at most one per call, and uses up that
// trigger alone. A transition with a trigger ignores its exit time.
bool Animator::TryTransition() {
    const auto& current = controller_->states[state_].name;
    for (const auto& t : controller_->transitions) {
        if (t.from != "*" && t.from != current) continue;
        if (!t.trigger.empty()) {
            auto it = triggers_.find(t.trigger);
            if (it == triggers_.end()) continue;
            triggers_.erase(it);
        } else if (NormalizedTime() < *t.exitTime) {
            continue;
        }
        // FromJson has checked that the target state exists, so the index is there to dereference.
        Enter(*controller_->IndexOf(t.to));
        return true;
    }
    return false;
}

// Each window leaves out its start and includes its end, so an event at 0.1 s fires in the step
// from 0 to 0.1 and not again in the step from 0.1 to 0.2. A start at 0 is included, or events at
// time 0 would be lost.
void Animator::FireEvents(float from, float to) {
    const auto& clip = controller_->states[state_].clip;
    if (!clip || clip->events.empty() || to <= from) return;
    auto receivers = gameObject().GetComponents<AnimationEventReceiver>();
    if (receivers.empty()) return;
    auto fireWindow = [&](float a, float b, bool includeStart) {
        for (const auto& e : clip->events) {
            if ((includeStart ? e.time >= a : e.time > a) && e.time <= b)
                for (auto* r : receivers) r->OnAnimationEvent(e.function, e.argument);
        }
    };
    if (!clip->loop || clip->length <= 0.0f) {
        fireWindow(from, to, from == 0.0f);
        return;
    }
    // A looping clip may wrap several times in one long frame; each pass fires its events once.
    float a = std::fmod(from, clip->length);
    // For a 1 s clip going from 0.8 to 2.3, remaining is 1.5 and the windows are 0.8 to 1, 0 to 1
    // and 0 to 0.3.
    float remaining = to - from;
    bool first = true;
    while (remaining > 0.0f) {
        const float b = std::min(clip->length, a + remaining);
        fireWindow(a, b, first ? from == 0.0f : true);
        remaining -= b - a;
        a = 0.0f;
        first = false;
    }
}

void Animator::Apply() {
    const auto& clip = controller_->states[state_].clip;
    if (!clip) return;
    float t = stateTime_;
    // Wraps a copy: stateTime_ has to keep growing for NormalizedTime and exit times.
    if (clip->loop && clip->length > 0.0f) t = std::fmod(t, clip->length);
    for (const auto& track : clip->tracks) {
        GameObject* target = track.path.empty() ? &gameObject() : gameObject().Find(track.path);
        if (!target) {
            // insert reports true just the first time, so a missing child is logged once per
            // animator and path, not every frame.
            if (warnedTracks_.insert(track.path).second)
                Log::Warning("Animator on " + gameObject().Path() + ": no child \"" + track.path +
                             "\" for a track of clip " + clip->name);
            continue;
        }
        const glm::vec4 v = track.Sample(t);
        switch (track.property) {
            case AnimationProperty::Position: target->transform().SetLocalPosition(glm::vec3(v)); break;
            case AnimationProperty::Rotation: target->transform().SetLocalEulerAngles(glm::vec3(v)); break;
            case AnimationProperty::Scale: target->transform().SetLocalScale(glm::vec3(v)); break;
            case AnimationProperty::Active:
                // A track aimed at the animator's own object is skipped here without a warning.
                if (target != &gameObject()) target->SetActive(v.x > 0.5f);
                break;
            case AnimationProperty::Named: {
                const auto* setter = AnimationBindings::Find(track.propertyName);
                // A property with no setter and a setter that returns false share one warning,
                // again logged once per path and property.
                if ((!setter || !(*setter)(*target, v)) &&
                    warnedTracks_.insert(track.path + "#" + track.propertyName).second)
                    Log::Warning("Animator on " + gameObject().Path() + ": property \"" +
                                 track.propertyName + "\" cannot be applied to " + target->Path());
                break;
            }
        }
    }
}

}  // namespace eng
