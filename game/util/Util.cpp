// Sprites go through LocalAssetMgr (its loader logs too); texts through RefLanguage.
#include "game/util/Util.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "game/util/LangProxy.h"
#include "game/util/LocalAssetMgr.h"
#include "game/util/RefLanguage.h"

void Util::SetSprite(eng::Image* image, std::string_view spriteName, std::string_view atlasName,
                     bool setNative) {
    if (!image) return;
    std::shared_ptr<const eng::Sprite> sprite =
        LocalAssetMgr::Instance().Load_UISprite(atlasName, spriteName);
    if (!sprite) {
        eng::Log::Error("Sprite is null " + std::string(atlasName) + "/" + std::string(spriteName));
    }
    image->SetSprite(std::move(sprite));
    if (setNative) image->SetNativeSize();
}

void Util::SetText(eng::Text* text, std::string_view key) {
    if (!text) return;
    // The key may be the proxy's own langKey (its refresh on a language change): copied before
    // langKey is replaced, or it would be read from the freed text.
    std::string owned(key);
    LangProxy& proxy = AddMissingComponent<LangProxy>(text->gameObject());
    proxy.txt = text;
    proxy.langKey = owned;
    // A plain text replaces earlier format arguments, or a language change would bring them back.
    proxy.langValue.clear();
    proxy.isDynamic = true;
    proxy.shownText = RefLanguage::GetValue(owned);
    text->SetText(proxy.shownText);
}

void Util::SetTextFormat(eng::Text* text, std::string_view key, std::vector<std::string> args) {
    if (!text) return;
    std::string owned(key);  // as in SetText: the key may be the proxy's own
    LangProxy& proxy = AddMissingComponent<LangProxy>(text->gameObject());
    proxy.txt = text;
    proxy.langKey = owned;
    proxy.isDynamic = true;
    proxy.shownText = RefLanguage::GetValueParam(owned, args);
    text->SetText(proxy.shownText);
    proxy.langValue = std::move(args);
}

eng::EventTrigger::ListenerId Util::AddListener(eng::EventTrigger* eventTrigger,
                                                eng::EventTriggerType eventType,
                                                eng::EventTrigger::Listener action) {
    if (!eventTrigger) return 0;
    return eventTrigger->AddListener(eventType, std::move(action));
}

bool Util::RemoveListener(eng::EventTrigger* eventTrigger, eng::EventTriggerType eventType,
                          eng::EventTrigger::ListenerId action) {
    return eventTrigger && eventTrigger->RemoveListener(eventType, action);
}

namespace {

// Equal within a relative single-precision tolerance, as a float comparison for "the same spot".
bool Approximately(float a, float b) {
    return std::fabs(b - a) <=
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), FLT_EPSILON * 8);
}

}  // namespace

glm::quat Util::GetLookTarget(const eng::Transform& selfTransform, const glm::vec3& targetPos) {
    const glm::vec3 from = selfTransform.Position();
    if (Approximately(from.x, targetPos.x) && Approximately(from.y, targetPos.y) &&
        Approximately(from.z, targetPos.z)) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    const glm::vec3 direction = glm::normalize(targetPos - from);
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // Straight up or down has no horizontal heading; keep the world's forward as the up hint.
    const bool vertical = std::fabs(glm::dot(direction, up)) > 0.99999f;
    return glm::quatLookAtLH(direction, vertical ? glm::vec3(0.0f, 0.0f, 1.0f) : up);
}

void Util::SetExpandActive(eng::GameObject* go, bool isActive) {
    if (go && go->IsActiveSelf() != isActive) go->SetActive(isActive);
}
