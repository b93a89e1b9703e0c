// Routines: C++20 coroutines that run across frames on a RoutineRunner. A routine suspends on one
// of the awaitables below and the runner resumes it in the frame its wait ends. Main thread only.
#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace eng {

class RoutineRunner;

namespace detail {

enum class RoutineWait : std::uint8_t {
    None,
    NextFrame,
    ScaledUntil,
    UnscaledUntil,
    Condition,
    Other
};

// What one started routine is waiting for; shared by every nested routine of its chain.
struct RoutineWaitState {
    RoutineRunner* runner = nullptr;
    std::coroutine_handle<> resume;  // the innermost suspended coroutine of the chain
    RoutineWait kind = RoutineWait::None;
    double until = 0.0;
    std::int64_t frame = 0;
    std::function<bool()> condition;
    std::uint64_t other = 0;
};

struct RoutineAwaitableTag {};

}  // namespace detail

// Marks the types a routine may co_await; anything else is a compile error, so the runner always
// knows what a suspended routine waits for.
template <class T>
concept RoutineAwaitable = std::derived_from<std::remove_cvref_t<T>, detail::RoutineAwaitableTag>;

// A routine's coroutine type. Lazy: nothing runs until a RoutineRunner starts it, or another
// routine co_awaits it (then it runs nested, as part of the awaiting routine). Move-only; owning:
// destroying it destroys the coroutine frame.
class [[nodiscard]] Routine : public detail::RoutineAwaitableTag {
public:
    struct promise_type {
        detail::RoutineWaitState* wait = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct Final {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(
                    std::coroutine_handle<promise_type> h) noexcept {
                    if (auto next = h.promise().continuation) return next;
                    return std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return Final{};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        template <RoutineAwaitable A>
        A&& await_transform(A&& awaitable) noexcept {
            return std::forward<A>(awaitable);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool IsValid() const { return static_cast<bool>(handle_); }
    bool IsDone() const { return !handle_ || handle_.done(); }

    // co_await on a routine runs it nested: it starts at once, the awaiting routine continues when
    // it ends, and an exception it did not catch is rethrown into the awaiting routine.
    bool await_ready() const noexcept { return IsDone(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        handle_.promise().wait = parent.promise().wait;
        handle_.promise().continuation = parent;
        return handle_;
    }
    void await_resume() const;

    // For RoutineRunner: releases ownership of the frame.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

namespace detail {

// Records the wait on the chain's state; the runner resumes `h` when the wait is over.
void SuspendRoutine(std::coroutine_handle<Routine::promise_type> h, RoutineWait kind);

struct RoutineAwaitBase : RoutineAwaitableTag {
    void await_resume() const noexcept {}
};

}  // namespace detail

// Waits until the next frame's routine pass.
struct NextFrame : detail::RoutineAwaitBase {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
};

// Waits `seconds` of scaled time (time scale 0 holds it). Always at least until the next frame.
struct WaitSeconds : detail::RoutineAwaitBase {
    explicit WaitSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
};

// Waits `seconds` of unscaled time (runs on while the game is paused). At least one frame.
struct WaitUnscaledSeconds : detail::RoutineAwaitBase {
    explicit WaitUnscaledSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
};

// Goes on at once when `condition` already holds, else checks it once per frame.
struct WaitUntil : detail::RoutineAwaitBase {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const { return !condition || condition(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
};

// Goes on once `condition` no longer holds (checked at once, then once per frame).
struct WaitWhile : WaitUntil {
    explicit WaitWhile(std::function<bool()> c)
        : WaitUntil(c ? std::function<bool()>([c = std::move(c)] { return !c(); })
                      : std::function<bool()>()) {}
};

}  // namespace eng
