// Routine frame ownership and the awaitables' suspension bookkeeping; the resuming is done by
// RoutineRunner, which reads the wait state recorded here.
#include "engine/core/Routine.h"

#include <cassert>

#include "engine/core/RoutineRunner.h"

namespace eng {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::await_resume() const {
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

namespace detail {
namespace {

// A negative or NaN wait would never end (NaN compares false with every time); it waits a frame.
double SafeSeconds(double seconds) {
    return seconds > 0.0 ? seconds : 0.0;
}

}  // namespace

void SuspendRoutine(std::coroutine_handle<Routine::promise_type> h, RoutineWait kind) {
    RoutineWaitState* wait = h.promise().wait;
    assert(wait && wait->runner &&
           "a routine waited before it was started: start it with RoutineRunner::Start or "
           "co_await it from a running routine");
    wait->resume = h;
    wait->kind = kind;
    wait->frame = wait->runner->Frame();
    wait->condition = nullptr;
}

}  // namespace detail

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    detail::SuspendRoutine(h, detail::RoutineWait::NextFrame);
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    detail::SuspendRoutine(h, detail::RoutineWait::ScaledUntil);
    h.promise().wait->until = h.promise().wait->runner->ScaledTime() + detail::SafeSeconds(seconds);
}

void WaitUnscaledSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    detail::SuspendRoutine(h, detail::RoutineWait::UnscaledUntil);
    h.promise().wait->until =
        h.promise().wait->runner->UnscaledTime() + detail::SafeSeconds(seconds);
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    detail::SuspendRoutine(h, detail::RoutineWait::Condition);
    h.promise().wait->condition = std::move(condition);
}

}  // namespace eng
