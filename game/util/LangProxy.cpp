// The proxy shows texts through Util, so a key set by code and one set in a template read alike.
#include "game/util/LangProxy.h"

#include "engine/scene/GameObject.h"
#include "game/core/Send.h"
#include "game/util/Util.h"

void LangProxy::Awake() {
    eng::Text* text = gameObject().GetComponent<eng::Text>();
    txt = text;
    if (!text) return;
    if (!isDynamic) {
        langKey = key.empty() ? text->GetText() : key;
        Refresh();
    }
    Send::RegisterMsg(SendType::LangChange, BroadcastCallBack(this, &LangProxy::OnLangChange));
    listening_ = true;
}

void LangProxy::OnDestroy() {
    if (!listening_) return;
    Send::UnregisterMsg(SendType::LangChange, BroadcastCallBack(this, &LangProxy::OnLangChange));
    listening_ = false;
}

void LangProxy::OnLangChange(const SendArgs&) {
    Refresh();
}

void LangProxy::Refresh() {
    eng::Text* text = txt.Get();
    if (!text) return;
    if (langValue.empty()) {
        Util::SetText(text, langKey);
    } else {
        Util::SetTextFormat(text, langKey, langValue);
    }
}

void RegisterUtilComponents(eng::ComponentRegistry& registry) {
    registry.Register<LangProxy>("LangProxy").Field("key", &LangProxy::key);
}
