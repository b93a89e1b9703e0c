// The routine runner for plain objects (views, windows, effects): their routines across frames run
// on eng::RoutineRunner::Main(), the runner ToolMgr's delayed calls share, tied to this component.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Routine.h"
#include "engine/core/RoutineRunner.h"
#include "game/core/SingletonComponent.h"

class CoDelegator : public SingletonComponent<CoDelegator> {
public:
    // Runs `routine` at once up to its first wait and returns its handle; `name` is for Stop by
    // name and the log. The routine ends when this component is destroyed, or, when `owner` is
    // bound, when that plain object's lifetime ends instead.
    eng::RoutineHandle StartCoroutine(eng::Routine routine, std::string name = {},
                                      eng::RoutineLifetime owner = {});
    // Stops a routine by its handle (its locals are destroyed now); false when it was not running.
    bool StopCoroutine(eng::RoutineHandle handle);
    // Stops every running routine of that name on the shared runner; returns how many.
    std::size_t StopCoroutine(std::string_view name);
    bool IsRunning(eng::RoutineHandle handle) const;

    // The same on Instance(), for callers that hold no reference.
    static eng::RoutineHandle Start(eng::Routine routine, std::string name = {},
                                    eng::RoutineLifetime owner = {}) {
        return Instance().StartCoroutine(std::move(routine), std::move(name), std::move(owner));
    }
    static bool Stop(eng::RoutineHandle handle) { return Instance().StopCoroutine(handle); }
    static std::size_t Stop(std::string_view name) { return Instance().StopCoroutine(name); }

protected:
    void OnDestroy() override;
};
