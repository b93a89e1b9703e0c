// The platform's in-app rating prompt, as ToolMgr::ShowRate reaches it. The boot installs the one
// the platform has (on the desktop the game's own five-star card); tests install a recorder.
#pragma once

class IRatePrompt {
public:
    virtual ~IRatePrompt() = default;
    // Shows the prompt and returns at once: the answer never holds up the game.
    virtual void Show() = 0;
};
