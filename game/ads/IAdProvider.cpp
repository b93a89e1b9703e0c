// The providers' shared parts: the delayed failure report and the command-line names.
#include "game/ads/IAdProvider.h"

#include "engine/core/Routine.h"

namespace VeskGames {

// The provider is passed as a parameter, not captured: the lambda object dies with this statement,
// while a parameter is copied into the coroutine frame and survives the wait.
void IAdProvider::FailNextFrame() {
    eng::RoutineRunner::Main().Start(
        [](const IAdProvider* self) -> eng::Routine {
            co_await eng::NextFrame();
            self->NotifyFailedToShow();
        }(this),
        "AdFailedToShow", routines_.Lifetime());
}

// The match is exact and case-sensitive, so "Local" or an empty text gives nullopt. Keep the names
// in step with ToString.
std::optional<AdProviderKind> ParseAdProviderKind(std::string_view text) {
    if (text == "local") return AdProviderKind::Local;
    if (text == "none") return AdProviderKind::None;
    if (text == "fail") return AdProviderKind::Fail;
    return std::nullopt;
}

std::string_view ToString(AdProviderKind kind) {
    switch (kind) {
        case AdProviderKind::Local: return "local";
        case AdProviderKind::None: return "none";
        case AdProviderKind::Fail: return "fail";
    }
    return "local";
}

}  // namespace VeskGames
