// The log lines go to the platform information log, as the catcher's own lines do.
#include "game/progress/CrashCallBack.h"

#include <utility>

#include "engine/core/Log.h"
#include "game/progress/LocalSave.h"

namespace {
// A function-local static is built on the first call, so SetCatcher can run from any start-up code
// without depending on initialisation order.
std::shared_ptr<ICrashCatcher>& CatcherSlot() {
    static std::shared_ptr<ICrashCatcher> catcher;
    return catcher;
}
}  // namespace

void CrashCallBack::SetCatcher(std::shared_ptr<ICrashCatcher> catcher) {
    CatcherSlot() = std::move(catcher);
}

CrashCallBack::~CrashCallBack() {
    // catcher_ is this object's own share, so Release reaches the catcher that got Init even if
    // SetCatcher has since replaced the slot.
    if (catcher_) catcher_->Release(*this);
}

void CrashCallBack::Awake() {
    eng::Log::Info("【CrashCallBack :Try InitCarshCallBack");
    // A repeated Awake does not Init twice; if the slot was empty the first time, a later Awake
    // tries again.
    if (catcher_) return;
    catcher_ = CatcherSlot();
    if (catcher_) catcher_->Init(*this);
}

void CrashCallBack::CarshInitCallBack() {
    eng::Log::Info("【CrashCallBack :InitCarshCallBack");
}

void CrashCallBack::CarshCallBack() {
    LocalSave::SaveAll();
    eng::Log::Info("【CrashCallBack :CarshCallBack");
}

void CrashCallBack::CarshHandle() {
    LocalSave::SaveAll();
    eng::Log::Info("【CrashCallBack :CarshHandle");
}

bool CrashCallBack::Invoke(std::string_view operation) {
    // Names match exactly, with case: "carshhandle" falls through to the warning and saves
    // nothing.
    if (operation == "CarshInitCallBack") {
        CarshInitCallBack();
    } else if (operation == "CarshCallBack") {
        CarshCallBack();
    } else if (operation == "CarshHandle") {
        CarshHandle();
    } else {
        eng::Log::Warning("【CrashCallBack : no operation named " + std::string(operation));
        return false;
    }
    return true;
}
