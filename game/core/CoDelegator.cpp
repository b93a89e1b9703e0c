// Routines started here carry this component's liveness, so they stop with it, unless the caller
// ties them to a plain object's lifetime instead.
#include "game/core/CoDelegator.h"

#include <utility>

eng::RoutineHandle CoDelegator::StartCoroutine(eng::Routine routine, std::string name,
                                               eng::RoutineLifetime owner) {
    eng::RoutineRunner& runner = eng::RoutineRunner::Main();
    if (!owner.IsBound()) return runner.Start(std::move(routine), std::move(name), LivenessToken());
    return runner.Start(std::move(routine), std::move(name), std::move(owner));
}

bool CoDelegator::StopCoroutine(eng::RoutineHandle handle) {
    return eng::RoutineRunner::Main().Stop(handle);
}

std::size_t CoDelegator::StopCoroutine(std::string_view name) {
    return eng::RoutineRunner::Main().Stop(name);
}

bool CoDelegator::IsRunning(eng::RoutineHandle handle) const {
    return eng::RoutineRunner::Main().IsRunning(handle);
}

void CoDelegator::OnDestroy() {
    eng::RoutineRunner::Main().StopOwnedBy(eng::RoutineLifetime(LivenessToken()));
}
