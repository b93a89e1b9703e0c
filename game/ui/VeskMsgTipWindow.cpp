// The tip window: shown, 1.5 s (or a tap) later the "Close" animation, 0.5 s after that closed.
#include "game/ui/VeskMsgTipWindow.h"

#include "engine/core/Routine.h"
#include "game/core/CoDelegator.h"
#include "game/ui/WindowMgr.h"
#include "game/util/Util.h"

// Runs the tip as a frame timer with two ways to finish. Opening zeroes curTime and cancels a
// leftover close; Update counts up to closeTime, fires the animation and starts CoClose, which
// closes the window through WindowMgr. A tap only moves curTime to the limit, so it ends in the
// same branch of Update as the timeout.
void VeskMsgTipWindow::InitCtrl() {
    txtTitle = GetControl<eng::Text>("Root/imgBG/txtTitle");
    m_anim = GetControl<eng::Animator>("Root/imgBG");
    btnClose = GetControl<eng::Button>("Root/btnClose");
}

void VeskMsgTipWindow::ShowTip(std::string_view titleStr, std::vector<std::string> objs) {
    Util::SetTextFormat(txtTitle.Get(), titleStr, std::move(objs));
    WindowMgr::Instance().OpenWindow<VeskMsgTipWindow>();
}

void VeskMsgTipWindow::OnPreOpen() {
    curTime = 0.0f;
}

void VeskMsgTipWindow::OnOpen() {
    m_anim.Do([](eng::Animator& a) { a.Rebind(); });
    // A close still pending from the previous showing would otherwise shut the reopened tip early.
    if (coDelay) {
        CoDelegator::Stop(coDelay);
        coDelay = {};
    }
}

void VeskMsgTipWindow::InitMsg() {
    clicks_.Add(btnClose, [this] { OnCloseClick(); });
}

void VeskMsgTipWindow::ClearMsg() {
    clicks_.RemoveAll();
    BaseWindow::ClearMsg();
}

bool VeskMsgTipWindow::IsClosing() const {
    return coDelay && CoDelegator::Instance().IsRunning(coDelay);
}

void VeskMsgTipWindow::Update(float dt) {
    if (IsClosing()) return;
    curTime += dt;
    if (curTime < closeTime) return;
    curTime = 0.0f;
    m_anim.Do([](eng::Animator& a) { a.SetTrigger("Close"); });
    // Holding the handle makes IsClosing true, which keeps later frames and taps from starting a
    // second close.
    coDelay = CoDelegator::Start(CoClose(), "TipClose", routines_.Lifetime());
}

void VeskMsgTipWindow::OnCloseClick() {
    if (!IsClosing()) curTime = closeTime;
}

eng::Routine VeskMsgTipWindow::CoClose() {
    co_await eng::WaitSeconds(CloseAnimSeconds);
    // Dropped before closing, so the next OnOpen finds no handle of this ending routine to stop.
    coDelay = {};
    WindowMgr::Instance().CloseWindow<VeskMsgTipWindow>();
}
