// Clip parsing reports the first bad value by JSON pointer, so an author can find it in the file.
#include "engine/render/AnimationClip.h"

#include <algorithm>

#include <glm/common.hpp>
#include <nlohmann/json.hpp>

namespace eng {
namespace {

// Carries the place and the message of the one error a parse reports, such as "door.anim.json:
// /tracks/0/keys/2: keys must be in time order". It holds a view and a reference to FromJson's
// arguments, so it must not outlive that call.
struct Reader {
    std::string_view where;
    std::string& error;

    bool Fail(const std::string& pointer, std::string_view what) {
        error = std::string(where) + ": " + pointer + ": " + std::string(what);
        return false;
    }
    // An optional text member: absent leaves `out` as it is, another type fails.
    bool Text(const nlohmann::json& object, const std::string& pointer, const char* key, std::string& out) {
        const auto it = object.find(key);
        if (it == object.end()) return true;
        if (!it->is_string()) return Fail(pointer + "/" + key, "expected a text");
        out = it->get<std::string>();
        return true;
    }
};

// No match is not an error: FromJson makes such a track a Named one and keeps the text as its
// propertyName. Case counts, so "Position" becomes a named property and does not move the object.
std::optional<AnimationProperty> PropertyFromName(std::string_view name) {
    if (name == "position") return AnimationProperty::Position;
    if (name == "rotation") return AnimationProperty::Rotation;
    if (name == "scale") return AnimationProperty::Scale;
    if (name == "active") return AnimationProperty::Active;
    return std::nullopt;
}

bool ReadKey(const nlohmann::json& key, const std::string& pointer, Reader& r, AnimationKey& out) {
    // A key is [time, v0, v1, ...] with one to four values.
    if (!key.is_array() || key.size() < 2 || key.size() > 5)
        return r.Fail(pointer, "a key is [time, value...] with one to four values");
    for (std::size_t i = 0; i < key.size(); ++i) {
        // Booleans pass so that an Active key can read [0.5, true]; the loop below stores true as
        // 1 and false as 0.
        if (key[i].is_boolean()) continue;
        if (!key[i].is_number()) return r.Fail(pointer + "/" + std::to_string(i), "expected a number");
    }
    out.time = key[0].get<float>();
    for (std::size_t i = 1; i < key.size(); ++i)
        out.value[static_cast<int>(i - 1)] = key[i].is_boolean() ? (key[i].get<bool>() ? 1.0f : 0.0f)
                                                                 : key[i].get<float>();
    // A single value fills all four components, so [0, 2] on a scale track scales evenly by 2.
    // With two or three values the rest stay at 0.
    if (key.size() == 2) out.value = glm::vec4(out.value.x, out.value.x, out.value.x, out.value.x);
    return true;
}

}  // namespace

glm::vec4 AnimationTrack::Sample(float time) const {
    if (keys.empty()) return glm::vec4(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The returns above leave a time strictly between the first and last key, so the key found
    // here has one before it. Where two inner keys share a time, the search passes both and the
    // later one counts from then on, which makes a jump.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const AnimationKey& k) { return t < k.time; });
    const auto prev = next - 1;
    if (property == AnimationProperty::Active) return prev->value;
    const float span = next->time - prev->time;
    // Keys at 1 s and 3 s sampled at 1.5 s give f = 0.25, so values 10 and 20 mix to 12.5.
    // Rotation mixes as plain degrees too: 350 to 10 passes through 180 halfway.
    const float f = span > 0.0f ? (time - prev->time) / span : 1.0f;
    return glm::mix(prev->value, next->value, f);
}

// Reads the length last, because it defaults to the latest key or event time gathered before it.
// The clip is built in a local, so a failure hands out nothing half-read.
std::optional<AnimationClip> AnimationClip::FromJson(const nlohmann::json& json,
                                                     std::string_view where, std::string& error) {
    Reader r{where, error};
    if (!json.is_object()) {
        r.Fail("", "a clip is a JSON object");
        return std::nullopt;
    }
    AnimationClip clip;
    if (!r.Text(json, "", "name", clip.name)) return std::nullopt;
    if (json.contains("loop")) {
        // Fail sets the message and the comma drops its bool, since this function returns an
        // optional.
        if (!json["loop"].is_boolean()) return r.Fail("/loop", "expected true or false"), std::nullopt;
        clip.loop = json["loop"].get<bool>();
    }
    const nlohmann::json empty = nlohmann::json::array();
    const auto& tracks = json.contains("tracks") ? json["tracks"] : empty;
    if (!tracks.is_array()) return r.Fail("/tracks", "expected an array"), std::nullopt;
    float lastKey = 0.0f;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const std::string at = "/tracks/" + std::to_string(i);
        const auto& t = tracks[i];
        if (!t.is_object() || !t.contains("property") || !t["property"].is_string())
            return r.Fail(at, "a track needs a \"property\" name"), std::nullopt;
        AnimationTrack track;
        if (!r.Text(t, at, "path", track.path)) return std::nullopt;
        const auto name = t["property"].get<std::string>();
        if (auto known = PropertyFromName(name)) {
            track.property = *known;
        } else {
            track.property = AnimationProperty::Named;
            track.propertyName = name;
        }
        if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty())
            return r.Fail(at + "/keys", "a track needs at least one key"), std::nullopt;
        for (std::size_t k = 0; k < t["keys"].size(); ++k) {
            AnimationKey key;
            if (!ReadKey(t["keys"][k], at + "/keys/" + std::to_string(k), r, key)) return std::nullopt;
            // Equal times are let through; only a step back fails, because the binary search in
            // Sample needs sorted keys.
            if (!track.keys.empty() && key.time < track.keys.back().time)
                return r.Fail(at + "/keys/" + std::to_string(k), "keys must be in time order"), std::nullopt;
            track.keys.push_back(key);
        }
        lastKey = std::max(lastKey, track.keys.back().time);
        clip.tracks.push_back(std::move(track));
    }
    const auto& events = json.contains("events") ? json["events"] : empty;
    if (!events.is_array()) return r.Fail("/events", "expected an array"), std::nullopt;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const std::string at = "/events/" + std::to_string(i);
        const auto& e = events[i];
        if (!e.is_object() || !e.contains("time") || !e["time"].is_number() || !e.contains("function") ||
            !e["function"].is_string())
            return r.Fail(at, "an event needs a numeric \"time\" and a \"function\" name"), std::nullopt;
        // An argument that is missing or not a string becomes an empty one without an error.
        AnimationEvent event{e["time"].get<float>(), e["function"].get<std::string>(),
                             e.contains("argument") && e["argument"].is_string()
                                 ? e["argument"].get<std::string>()
                                 : std::string()};
        lastKey = std::max(lastKey, event.time);
        clip.events.push_back(std::move(event));
    }
    // Stable, so events at the same time are delivered in the order the file lists them.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    if (json.contains("length")) {
        if (!json["length"].is_number() || json["length"].get<float>() < 0.0f)
            return r.Fail("/length", "expected a length in seconds, 0 or more"), std::nullopt;
        clip.length = json["length"].get<float>();
    } else {
        // With the last key at 1.5 s and an event at 2 s the clip lasts 2 s. Without tracks and
        // events it lasts 0, which Animator::NormalizedTime treats as already finished.
        clip.length = lastKey;
    }
    return clip;
}

}  // namespace eng
