// Keyframed animation data: tracks that drive a property of an object under the animator (local
// position, rotation, scale, active flag, or a named property that another module binds, such as
// a graphic's colour or an image's fill), plus timed events. Immutable once loaded; shared.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

namespace eng {

enum class AnimationProperty { Position, Rotation, Scale, Active, Named };

struct AnimationKey {
    float time = 0.0f;
    glm::vec4 value{0.0f};
};

struct AnimationTrack {
    // Child path from the animator's object ("" = the object itself), as GameObject::Find takes.
    std::string path;
    AnimationProperty property = AnimationProperty::Position;
    // For Named tracks, the bound property ("color", "fill", ...): see AnimationBindings.
    std::string propertyName;
    // Sorted by time. Rotation keys are Euler angles in degrees; Active keys use x (> 0.5 = on).
    std::vector<AnimationKey> keys;

    // Linear between keys (Active steps), held before the first and after the last key.
    glm::vec4 Sample(float time) const;
};

struct AnimationEvent {
    float time = 0.0f;
    // Delivered to AnimationEventReceiver components on the animator's object.
    std::string function;
    std::string argument;
};

struct AnimationClip {
    std::string name;
    float length = 0.0f;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // sorted by time

    // Reads a clip from JSON (format in docs/assets.md). On failure returns nullopt and sets
    // `error` to a message naming `where` (the file) and the JSON pointer of the bad value.
    static std::optional<AnimationClip> FromJson(const nlohmann::json& json, std::string_view where,
                                                 std::string& error);
};

}  // namespace eng
