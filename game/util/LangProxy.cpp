// The proxy shows texts through Util, so a key set by code and one set in a template read alike.
#include "game/util/LangProxy.h"

#include "engine/scene/GameObject.h"
#include "game/core/Send.h"
#include "game/util/RefLanguage.h"
#include "game/util/Util.h"

void LangProxy::Awake() {
    eng::Text* text = gameObject().GetComponent<eng::Text>();
    txt = text;
    if (!text) return;
    if (!isDynamic) {
        // A table cell holds a line break as backslash + "n": a template text with line breaks
        // is looked up in that form.
        langKey = key.empty() ? RefLanguage::AsCell(text->GetText()) : key;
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
    // Code that wrote the control directly (a number, a name) owns its text now: showing the key
    // again would put back what the template said.
    if (eng::Text* text = txt.Get(); text && text->GetText() != shownText) return;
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
