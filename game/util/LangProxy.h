// Keeps a text control in the current language: its key (and format arguments) shown again on
// every LangChange. Attached by Util::SetText or a template. Relies on RefLanguage and Send.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Text.h"
#include "game/core/BroadcastCallBack.h"

class LangProxy : public eng::Component {
public:
    std::string key;                     // set on the control in a template (or scene)
    std::string langKey;                 // the key in use
    std::vector<std::string> langValue;  // format arguments; empty for plain text
    bool isDynamic = false;              // true once code has set the text
    std::string shownText;               // what Util last put on the control
    eng::WeakRef<eng::Text> txt;

    // Shows langKey (formatted with langValue, when it holds arguments) on the control. On a
    // language change only while the control still shows what Util put there: a text set
    // directly on the control is left alone.
    void Refresh();

protected:
    // Finds the text control; unless code already set the text, takes `key` (or the control's
    // current text) as the key and shows it; then listens for LangChange.
    void Awake() override;
    void OnDestroy() override;

private:
    void OnLangChange(const SendArgs& args);
    bool listening_ = false;
};

// Registers the game's utility components ("LangProxy" with its field "key") with a registry.
void RegisterUtilComponents(eng::ComponentRegistry& registry = eng::ComponentRegistry::Default());
