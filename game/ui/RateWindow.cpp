// The rate window.
#include "game/ui/RateWindow.h"

#include "engine/store/Store.h"
#include "game/util/ToolMgr.h"

// Asks the player for a rating and remembers in the store that the question was shown. InitCtrl
// reads the stored mark, OnPreOpen sets it, and both buttons end in CloseThis.
void RateWindow::InitCtrl() {
    btnYes = GetControl<eng::Button>("Root/BG/btnYes");
    btnNo = GetControl<eng::Button>("Root/BG/btnNo");
    m_IsShow = eng::Store::Main().GetInt(ISSHOW, 0) == 1;
}

void RateWindow::OpenThis() {
    WindowMgr::Instance().OpenWindow<RateWindow>();
}

void RateWindow::OnPreOpen() {
    m_IsShow = true;
    // Written on opening, before any answer, so a player who presses "No" also counts as having
    // been asked.
    eng::Store::Main().SetInt(ISSHOW, 1);
    LogTool::Log(*this, "IsShow:" + std::string(m_IsShow ? "True" : "False"));
}

void RateWindow::InitMsg() {
    clicks_.Add(btnYes, [this] { OnYesClick(); });
    clicks_.Add(btnNo, [this] { OnNoClick(); });
}

void RateWindow::ClearMsg() {
    clicks_.RemoveAll();
    BaseWindow::ClearMsg();
}

void RateWindow::OnYesClick() {
    ToolMgr::ShowRate();
    CloseThis();
}

void RateWindow::OnNoClick() {
    CloseThis();
}

void RateWindow::CloseThis() {
    WindowMgr::Instance().CloseWindow<RateWindow>();
}
