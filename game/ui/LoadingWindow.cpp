// Loading window: progress messages to the bar fill.
#include "game/ui/LoadingWindow.h"

#include "game/core/Send.h"

// Copies the LoadingProgress message into the fill amount of the bar, listening from InitMsg until
// ClearMsg.
void LoadingWindow::InitCtrl() {
    progressFill = GetControl<eng::Image>("Root/Bar/Fill");
}

void LoadingWindow::InitMsg() {
    Send::RegisterMsg(SendType::LoadingProgress, {this, &LoadingWindow::OnLoadingProgress});
}

void LoadingWindow::ClearMsg() {
    Send::UnregisterMsg(SendType::LoadingProgress, {this, &LoadingWindow::OnLoadingProgress});
    BaseWindow::ClearMsg();
}

void LoadingWindow::OnLoadingProgress(const SendArgs& args) {
    if (args.empty()) return;
    // The pointer form of any_cast gives null instead of throwing, so a first argument of another
    // type, even a double, is ignored.
    const auto* progress = std::any_cast<float>(&args.front());
    if (!progress) return;
    progressFill.Do([&](eng::Image& fill) { fill.SetFillAmount(*progress); });
}
