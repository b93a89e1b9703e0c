// The state machine an Animator plays: named states, each with a clip and a speed, and
// transitions taken on a named trigger or when the current state's clip reaches an exit time.
// Loaded from "<path>.animator.json" through the asset database; immutable and shared.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/render/AnimationClip.h"

namespace eng {

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be null: an empty state
    float speed = 1.0f;
};

struct AnimatorTransition {
    std::string from;  // a state name, or "*" for any state
    std::string to;
    // Taken when this trigger is set (triggers stay set until a transition consumes them)...
    std::string trigger;
    // ...or, without a trigger, once the state has played this fraction of its clip (1 = the end).
    std::optional<float> exitTime;
};

struct AnimatorController {
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::size_t defaultState = 0;

    const AnimatorState* FindState(std::string_view name) const;
    std::optional<std::size_t> IndexOf(std::string_view name) const;

    // Clips are given inline ({"clip": {...}}) or by asset path ({"clip": "Anim/lock_use"},
    // loaded from "<path>.anim.json" through `assets`). Errors name `where` and a JSON pointer.
    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& json,
                                                              std::string_view where,
                                                              AssetDatabase& assets,
                                                              std::string& error);
};

template <>
struct AssetTraits<AnimationClip> {
    static std::vector<std::string> Extensions() { return {".anim.json"}; }
    static std::shared_ptr<const AnimationClip> Load(const AssetSource& source);
};

template <>
struct AssetTraits<AnimatorController> {
    static std::vector<std::string> Extensions() { return {".animator.json"}; }
    static std::shared_ptr<const AnimatorController> Load(const AssetSource& source);
};

}  // namespace eng
