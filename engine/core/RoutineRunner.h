// Runs routines across frames: starts them, resumes each when its wait is over, and stops them by
// handle, by name, or when their owner's lifetime token expires. Relies on Routine.h; main thread.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"

namespace eng {

// Names one started routine. A plain value; stays safe after the routine ended (it just no longer
// runs). co_await on a handle waits until that routine has ended or was stopped; it must belong to
// the same runner as the awaiting routine (a handle of another runner counts as ended).
class RoutineHandle : public detail::RoutineAwaitableTag {
public:
    RoutineHandle() = default;
    std::uint64_t Id() const { return id_; }
    // True for a handle that was ever returned by Start (not whether it still runs).
    explicit operator bool() const { return id_ != 0; }
    // By id only: a defaulted comparison would also compare the tag base, which has none (clang
    // then deletes the operator).
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) { return a.id_ == b.id_; }

    bool await_ready() const noexcept { return id_ == 0; }
    bool await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}

private:
    friend class RoutineRunner;
    explicit RoutineHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t id_ = 0;
};

// Whose routine it is: the routine ends once the owner's alive flag drops. Binds to a plain
// object's RoutineOwner, or to any shared token with a `bool alive` member (the scene objects'
// liveness tokens), so core needs no knowledge of the scene. Default: no owner, never ends.
class RoutineLifetime {
public:
    RoutineLifetime() = default;
    explicit RoutineLifetime(std::shared_ptr<const bool> alive) : alive_(std::move(alive)) {}
    template <class Token>
    requires requires(const Token& t) {
        { t.alive } -> std::convertible_to<bool>;
    }
    RoutineLifetime(const std::shared_ptr<Token>& token)
        : alive_(token ? std::shared_ptr<const bool>(token, &token->alive) : nullptr) {}

    bool IsBound() const { return static_cast<bool>(alive_); }
    bool IsAlive() const { return !alive_ || *alive_; }
    // Same owner: both bound to one flag.
    bool IsSameOwner(const RoutineLifetime& other) const {
        return alive_ && alive_.get() == other.alive_.get();
    }

private:
    std::shared_ptr<const bool> alive_;
};

// Gives a plain object a lifetime that routines can be tied to; its routines end when it is
// destroyed. A copy gets a lifetime of its own, so copying an object does not share its routines.
class RoutineOwner {
public:
    RoutineOwner() : alive_(std::make_shared<bool>(true)) {}
    RoutineOwner(const RoutineOwner&) : RoutineOwner() {}
    RoutineOwner& operator=(const RoutineOwner&) { return *this; }
    ~RoutineOwner() { *alive_ = false; }
    RoutineLifetime Lifetime() const { return RoutineLifetime(alive_); }

private:
    std::shared_ptr<bool> alive_;
};

class RoutineRunner {
public:
    RoutineRunner();
    // Destroys every routine frame still alive.
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // The process-wide runner; the app loop ticks it in its Routines phase.
    static RoutineRunner& Main();

    // Runs `routine` at once up to its first wait and returns its handle. `name` is for the log and
    // for Stop(name). With a bound `owner`, the routine ends silently once the owner is gone
    // (checked every frame before it would resume; StopOwnedBy ends it at once).
    RoutineHandle Start(Routine routine, std::string name = {}, RoutineLifetime owner = {});

    // Stopping destroys the routine's coroutine frame (its locals' destructors run). A routine that
    // stops itself ends at its next suspension. Returns whether / how many routines were stopped.
    bool Stop(RoutineHandle handle);
    std::size_t Stop(std::string_view name);
    std::size_t StopOwnedBy(const RoutineLifetime& owner);
    void StopAll();

    bool IsRunning(RoutineHandle handle) const;
    std::size_t Count() const;

    // A frame in two steps, so that routines started early in a frame (in Update) count their
    // waits from that frame's time: BeginFrame advances the clocks at the start of the frame,
    // ResumeDue resumes, in start order, every routine whose wait is over. A routine that
    // suspended during the current frame first resumes in the next one.
    void BeginFrame(float scaledDelta, float unscaledDelta);
    void ResumeDue();
    // Both steps at once, for a runner that its owner ticks by hand.
    void Tick(float scaledDelta, float unscaledDelta) {
        BeginFrame(scaledDelta, unscaledDelta);
        ResumeDue();
    }

    double ScaledTime() const { return scaledTime_; }
    double UnscaledTime() const { return unscaledTime_; }
    std::int64_t Frame() const { return frame_; }

private:
    struct Entry;

    void Resume(Entry& entry);
    bool IsWaitOver(Entry& entry);
    void Finish(Entry& entry);
    void Compact();
    template <class Pred>
    std::size_t StopWhere(Pred pred);
    Entry* Find(std::uint64_t id) const;

    std::vector<std::unique_ptr<Entry>> entries_;
    double scaledTime_ = 0.0;
    double unscaledTime_ = 0.0;
    std::int64_t frame_ = 0;
    int tickDepth_ = 0;
};

}  // namespace eng
