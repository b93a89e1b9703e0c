// Control helpers for views and windows: sprites, localised texts, child controls, components,
// pointer listeners, look rotations, activation. Relies on engine/scene, ui and input.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/input/EventTrigger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class Util {
public:
    // Puts the sprite "Atlas/<atlasName>/<spriteName>" on the image (nothing, after logging
    // "Sprite is null <atlas>/<sprite>", when it is missing); with setNative the image takes the
    // sprite's own size. A null image does nothing.
    static void SetSprite(eng::Image* image, std::string_view spriteName,
                          std::string_view atlasName = "UI", bool setNative = false);
    // Shows the text for `key` in the current language and keeps the key (in the control's
    // LangProxy) so the text follows language changes. A null control does nothing.
    static void SetText(eng::Text* text, std::string_view key);
    // The same, formatted with `args` ("{0}", "{1}", ...), which are kept too.
    static void SetTextFormat(eng::Text* text, std::string_view key, std::vector<std::string> args);

    // The T of the child at the slash-separated path under `obj`; null without such a child.
    template <class T>
    static T* GetChildControl(const eng::GameObject* obj, std::string_view path) {
        if (!obj) return nullptr;
        const eng::GameObject* child = obj->Find(path);
        return child ? child->GetComponent<T>() : nullptr;
    }
    template <class T>
    static T* GetChildControl(const eng::Transform* obj, std::string_view path) {
        return obj ? GetChildControl<T>(&obj->gameObject(), path) : nullptr;
    }

    // The object's T, added when it has none.
    template <class T>
    static T& AddMissingComponent(eng::GameObject& go) {
        if (T* found = go.GetComponent<T>()) return *found;
        return go.AddComponent<T>();
    }

    // Adds `action` to the trigger's entry for `eventType` (creating the entry); the id removes
    // it again. A null trigger adds nothing and gives 0.
    static eng::EventTrigger::ListenerId AddListener(eng::EventTrigger* eventTrigger,
                                                     eng::EventTriggerType eventType,
                                                     eng::EventTrigger::Listener action);
    // Removes the listener with that id from the entry; false when it is not there.
    static bool RemoveListener(eng::EventTrigger* eventTrigger, eng::EventTriggerType eventType,
                               eng::EventTrigger::ListenerId action);

    // The rotation that looks from the object's position toward targetPos with the world's up as
    // up; the identity when the two positions coincide (each coordinate approximately equal).
    static glm::quat GetLookTarget(const eng::Transform& selfTransform, const glm::vec3& targetPos);
    // Activates or deactivates `go` only when its own active flag differs (so no activation hooks
    // run for a no-op). A null object does nothing.
    static void SetExpandActive(eng::GameObject* go, bool isActive);
};
