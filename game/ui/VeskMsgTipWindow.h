// A short self-closing message box: a localised, formatted text that shows for 1.5 s (or until
// tapped), plays its "Close" animation and closes 0.5 s later. The ad gateway shows "Please wait,
// AD not ready" in it. Template "ui/Win_VeskMsgTipWindow". Frame time is scaled game time; the
// close routine runs on the process-wide runner, so it finishes even if the tip is hidden first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/RoutineRunner.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/ClickListeners.h"

class VeskMsgTipWindow : public BaseWindowWrapper<VeskMsgTipWindow> {
public:
    static constexpr float CloseAnimSeconds = 0.5f;

    WindowCtrl<eng::Text> txtTitle;
    WindowCtrl<eng::Animator> m_anim;
    WindowCtrl<eng::Button> btnClose;
    float curTime = 0.0f;
    float closeTime = 1.5f;
    eng::RoutineHandle coDelay;  // the pending close, or none

    // Shows the language text of `titleStr` (the key itself without a row) formatted with `objs`
    // and opens the tip; an open tip only changes its text.
    void ShowTip(std::string_view titleStr, std::vector<std::string> objs = {});
    // The tap: starts the close on the next frame, unless it is already closing.
    void OnCloseClick();
    bool IsClosing() const;

protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Update(float dt) override;

private:
    eng::Routine CoClose();

    ClickListeners clicks_;
    eng::RoutineOwner routines_;
};
