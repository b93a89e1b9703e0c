// Loading of clips and controllers; every refusal is logged with the file and the JSON pointer.
#include "engine/render/AnimatorController.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace eng {
namespace {

// Parses without exceptions: bad JSON comes back as a discarded value, which is logged here. A
// source that cannot be read gives nullopt with no message from this function.
std::optional<nlohmann::json> ParseFile(const AssetSource& source) {
    auto text = source.ReadText();
    if (!text) return std::nullopt;
    auto json = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
        Log::Error(source.file.string() + ": not valid JSON");
        return std::nullopt;
    }
    return json;
}

}  // namespace

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    auto index = IndexOf(name);
    return index ? &states[*index] : nullptr;
}

// A linear search for the first match; FromJson refuses duplicate names, so there is no second one
// to miss.
std::optional<std::size_t> AnimatorController::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return i;
    return std::nullopt;
}

// States are read first, because the default and the transitions are checked against their names.
// On failure it returns null with `error` set, and the partly built controller is dropped.
std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const nlohmann::json& json,
                                                                       std::string_view where,
                                                                       AssetDatabase& assets,
                                                                       std::string& error) {
    auto fail = [&](const std::string& pointer, std::string_view what) {
        error = std::string(where) + ": " + pointer + ": " + std::string(what);
        return nullptr;
    };
    // At least one state is required, so the initial defaultState of 0 is a valid index and an
    // Animator has a state to enter.
    if (!json.is_object() || !json.contains("states") || !json["states"].is_array() ||
        json["states"].empty())
        return fail("/states", "a controller needs a non-empty \"states\" array");
    auto controller = std::make_shared<AnimatorController>();
    const auto& states = json["states"];
    for (std::size_t i = 0; i < states.size(); ++i) {
        const std::string at = "/states/" + std::to_string(i);
        const auto& s = states[i];
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
            return fail(at, "a state needs a \"name\"");
        AnimatorState state;
        state.name = s["name"].get<std::string>();
        // Checked before the state is added, or it would match itself.
        if (controller->IndexOf(state.name)) return fail(at + "/name", "duplicate state name");
        if (s.contains("speed")) {
            if (!s["speed"].is_number()) return fail(at + "/speed", "expected a number");
            state.speed = s["speed"].get<float>();
        }
        if (s.contains("clip")) {
            const auto& c = s["clip"];
            // A string is an asset path. Anything else goes to the clip parser, which refuses what
            // is not an object.
            if (c.is_string()) {
                state.clip = assets.Load<AnimationClip>(c.get<std::string>());
                if (!state.clip) return fail(at + "/clip", "clip \"" + c.get<std::string>() + "\" not found");
            } else {
                std::string clipError;
                // The place of the clip becomes part of `where`, because the clip's own pointers
                // start at the clip. An error then reads "door.animator.json /states/1/clip:
                // /tracks/0: ...".
                auto clip = AnimationClip::FromJson(c, std::string(where) + " " + at + "/clip", clipError);
                if (!clip) {
                    // Passed on as it is: the message already names the file and pointer, which
                    // fail would put in front a second time.
                    error = clipError;
                    return nullptr;
                }
                state.clip = std::make_shared<const AnimationClip>(std::move(*clip));
            }
        }
        controller->states.push_back(std::move(state));
    }
    // Without this member the first state is the default.
    if (json.contains("default")) {
        if (!json["default"].is_string()) return fail("/default", "expected a state name");
        auto index = controller->IndexOf(json["default"].get<std::string>());
        if (!index) return fail("/default", "no state of that name");
        controller->defaultState = *index;
    }
    if (json.contains("transitions")) {
        const auto& transitions = json["transitions"];
        if (!transitions.is_array()) return fail("/transitions", "expected an array");
        for (std::size_t i = 0; i < transitions.size(); ++i) {
            const std::string at = "/transitions/" + std::to_string(i);
            const auto& t = transitions[i];
            if (!t.is_object() || !t.contains("from") || !t["from"].is_string() || !t.contains("to") ||
                !t["to"].is_string())
                return fail(at, "a transition needs \"from\" and \"to\" state names");
            AnimatorTransition transition{t["from"].get<std::string>(), t["to"].get<std::string>(), {}, {}};
            // "*" is accepted as a source but not as a target, since a transition has to lead to
            // one known state.
            if (transition.from != "*" && !controller->IndexOf(transition.from))
                return fail(at + "/from", "no state of that name");
            // Animator::TryTransition dereferences the index of this name without a check and
            // relies on this refusal.
            if (!controller->IndexOf(transition.to)) return fail(at + "/to", "no state of that name");
            if (t.contains("trigger")) {
                if (!t["trigger"].is_string()) return fail(at + "/trigger", "expected a trigger name");
                transition.trigger = t["trigger"].get<std::string>();
            }
            if (t.contains("exitTime")) {
                if (!t["exitTime"].is_number()) return fail(at + "/exitTime", "expected a number");
                // The range is not limited. State time runs on past the end of a clip, so 2 on a
                // 1.5 s clip is reached after 3 s at speed 1. With a clip of length 0 the played
                // fraction stays at 1, and a value above that is not reached.
                transition.exitTime = t["exitTime"].get<float>();
            }
            // An empty trigger text counts as none. TryTransition reads exitTime unchecked when
            // there is no trigger, so one of the two must be present.
            if (transition.trigger.empty() && !transition.exitTime)
                return fail(at, "a transition needs a \"trigger\" or an \"exitTime\"");
            controller->transitions.push_back(std::move(transition));
        }
    }
    return controller;
}

std::shared_ptr<const AnimationClip> AssetTraits<AnimationClip>::Load(const AssetSource& source) {
    auto json = ParseFile(source);
    if (!json) return nullptr;
    std::string error;
    auto clip = AnimationClip::FromJson(*json, source.file.string(), error);
    if (!clip) {
        Log::Error(error);
        return nullptr;
    }
    // A clip file without a name takes its asset path, so the Animator's warnings can say which
    // clip they mean. Clips written inline in a controller do not pass through here.
    if (clip->name.empty()) clip->name = source.path;
    return std::make_shared<const AnimationClip>(std::move(*clip));
}

std::shared_ptr<const AnimatorController> AssetTraits<AnimatorController>::Load(
    const AssetSource& source) {
    auto json = ParseFile(source);
    if (!json) return nullptr;
    std::string error;
    // Hands on the source's own database, so clips given by path are loaded while the controller
    // loads, and a missing one fails the whole controller.
    auto controller = AnimatorController::FromJson(*json, source.file.string(), source.database, error);
    if (!controller) Log::Error(error);
    return controller;
}

}  // namespace eng
