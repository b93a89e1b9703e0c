// Routine bookkeeping. Entries live in stable heap cells because the coroutine promises point at
// their wait state; dead entries are erased only when no routine of this runner is executing.
#include "engine/core/RoutineRunner.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"

namespace eng {
namespace {

// Frame deltas are floats (0.02f is a little under 0.02), so their sum falls short of the exact
// total; without this slack a 1 s wait at 0.02 s frames could take a 51st frame.
constexpr double kTimeSlack = 1e-4;

// Ids start at 1, so 0 stays free to mean "no routine". All runners share the counter, so a handle
// from one runner never matches an entry of another.
std::uint64_t NextId() {
    static std::uint64_t next = 0;
    return ++next;
}

std::string DisplayName(const std::string& name) {
    return name.empty() ? "(unnamed)" : name;
}

}  // namespace

// One started routine. It owns the coroutine frame through top, while the frame's promise points
// back at wait, so the entry must not move in memory. Between executing, stopRequested and dead it
// goes one way: a running routine can only be marked for stopping, and a dead one waits for
// Compact.
struct RoutineRunner::Entry {
    std::uint64_t id = 0;
    std::string name;
    RoutineLifetime owner;
    Routine::Handle top;
    detail::RoutineWaitState wait;
    bool executing = false;
    bool stopRequested = false;
    bool dead = false;

    // Ends the routine but leaves its cell in the list: dead makes Find, Count and ResumeDue pass
    // over it until Compact erases it. Clearing the condition also frees whatever it captured.
    void DestroyFrame() {
        if (top) top.destroy();
        top = {};
        wait.condition = nullptr;
        dead = true;
    }
};

// Returning false lets the awaiting routine go on at once. That happens when the awaited routine
// has ended, has been asked to stop, or belongs to another runner, because the lookup goes through
// the awaiting routine's own runner.
bool RoutineHandle::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    detail::RoutineWaitState* wait = h.promise().wait;
    if (!wait || !wait->runner || !wait->runner->IsRunning(*this)) return false;
    detail::SuspendRoutine(h, detail::RoutineWait::Other);
    wait->other = id_;
    return true;
}

RoutineRunner::RoutineRunner() = default;

RoutineRunner::~RoutineRunner() {
    for (auto& e : entries_) e->DestroyFrame();
}

RoutineRunner& RoutineRunner::Main() {
    static RoutineRunner runner;
    return runner;
}

// An invalid or already finished routine gives an empty handle. One that runs to its end without
// waiting still gives a non-empty handle, but IsRunning is false for it by the time Start returns.
RoutineHandle RoutineRunner::Start(Routine routine, std::string name, RoutineLifetime owner) {
    if (!routine.IsValid() || routine.IsDone()) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = NextId();
    entry->name = std::move(name);
    entry->owner = std::move(owner);
    entry->top = routine.Release();
    entry->wait.runner = this;
    entry->wait.resume = entry->top;
    entry->top.promise().wait = &entry->wait;
    // Refers to the heap cell, not the vector slot, so it stays valid when the routine starts
    // others and entries_ grows.
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    const RoutineHandle handle(e.id);
    Resume(e);
    // Does nothing when Start was called from inside another routine; the outermost call cleans up
    // later.
    Compact();
    return handle;
}

// Runs the routine up to its next suspension. The raised tickDepth_ keeps Compact from erasing e
// while its code runs.
void RoutineRunner::Resume(Entry& e) {
    e.executing = true;
    e.wait.kind = detail::RoutineWait::None;
    ++tickDepth_;
    e.wait.resume.resume();
    --tickDepth_;
    e.executing = false;
    // Completion is tested before the stop request, so a routine that stops itself and then runs
    // to its end still gets its exception logged.
    if (e.top.done()) {
        Finish(e);
    } else if (e.stopRequested) {
        e.DestroyFrame();
    }
}

// Rethrowing is the way to read the message out of a stored exception. It is caught here again, so
// one failing routine does not break the loop over the others.
void RoutineRunner::Finish(Entry& e) {
    if (auto error = e.top.promise().error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& ex) {
            Log::Error("routine \"" + DisplayName(e.name) +
                       "\" ended by an exception: " + ex.what());
        } catch (...) {
            Log::Error("routine \"" + DisplayName(e.name) + "\" ended by an unknown exception");
        }
    }
    e.DestroyFrame();
}

bool RoutineRunner::IsWaitOver(Entry& e) {
    const detail::RoutineWaitState& w = e.wait;
    // A routine that suspended in frame 5 is not looked at before frame 6, even if its time or
    // condition is already met.
    if (frame_ <= w.frame) return false;
    switch (w.kind) {
        case detail::RoutineWait::None:
        case detail::RoutineWait::NextFrame:
            return true;
        case detail::RoutineWait::ScaledUntil:
            return scaledTime_ + kTimeSlack >= w.until;
        case detail::RoutineWait::UnscaledUntil:
            return unscaledTime_ + kTimeSlack >= w.until;
        case detail::RoutineWait::Condition:
            try {
                return !w.condition || w.condition();
            } catch (const std::exception& ex) {
                Log::Error("routine \"" + DisplayName(e.name) +
                           "\" ended by an exception in its wait condition: " + ex.what());
            } catch (...) {
                Log::Error("routine \"" + DisplayName(e.name) +
                           "\" ended by an unknown exception in its wait condition");
            }
            // A throwing condition ends the routine, since there is no answer to resume it on.
            e.DestroyFrame();
            return false;
        case detail::RoutineWait::Other:
            // Depends on start order: if the awaited routine sits earlier in the list and ends in
            // this pass, the waiter resumes in the same frame, otherwise in the next.
            return !IsRunning(RoutineHandle(w.other));
    }
    return true;
}

void RoutineRunner::BeginFrame(float scaledDelta, float unscaledDelta) {
    ++frame_;
    // std::max returns its first argument unless the second is larger, so negative and NaN deltas
    // both add 0 and the clock never runs backwards.
    scaledTime_ += std::max(0.0f, scaledDelta);
    unscaledTime_ += std::max(0.0f, unscaledDelta);
}

void RoutineRunner::ResumeDue() {
    ++tickDepth_;
    // Index loop: routines may start others (appended) or stop any entry while we walk.
    const std::size_t count = entries_.size();
    // Routines appended during the pass lie beyond count and wait for the next one. Indexes hold
    // because nothing is erased while tickDepth_ is above 0.
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (e.dead || e.executing) continue;
        // Checked before the wait, so a condition that uses the owner is not called after the
        // owner is gone.
        if (!e.owner.IsAlive()) {
            e.DestroyFrame();
            continue;
        }
        if (IsWaitOver(e) && !e.dead) Resume(e);
    }
    --tickDepth_;
    Compact();
}

bool RoutineRunner::Stop(RoutineHandle handle) {
    Entry* e = Find(handle.Id());
    if (!e) return false;
    // A frame cannot be destroyed while its own code is on the stack, so only a mark is left;
    // Resume destroys the frame once the routine suspends.
    if (e->executing) {
        e->stopRequested = true;
    } else {
        e->DestroyFrame();
        Compact();
    }
    return true;
}

template <class Pred>
std::size_t RoutineRunner::StopWhere(Pred pred) {
    // Ids first: stopping runs destructors that may start or stop routines.
    std::vector<std::uint64_t> ids;
    for (auto& e : entries_)
        if (!e->dead && !e->stopRequested && pred(*e)) ids.push_back(e->id);
    for (auto id : ids) Stop(RoutineHandle(id));
    return ids.size();
}

std::size_t RoutineRunner::Stop(std::string_view name) {
    return StopWhere([name](const Entry& e) { return e.name == name; });
}

std::size_t RoutineRunner::StopOwnedBy(const RoutineLifetime& owner) {
    // An unbound owner matches nothing, so passing a default RoutineLifetime stops no routine and
    // returns 0.
    return StopWhere([&owner](const Entry& e) { return e.owner.IsSameOwner(owner); });
}

void RoutineRunner::StopAll() {
    StopWhere([](const Entry&) { return true; });
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    const Entry* e = Find(handle.Id());
    return e && !e->stopRequested;
}

std::size_t RoutineRunner::Count() const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [](auto& e) { return !e->dead && !e->stopRequested; }));
}

RoutineRunner::Entry* RoutineRunner::Find(std::uint64_t id) const {
    if (id == 0) return nullptr;
    for (auto& e : entries_)
        if (e->id == id) return e->dead ? nullptr : e.get();
    return nullptr;
}

void RoutineRunner::Compact() {
    // Above 0, some caller up the stack still holds an Entry reference or walks entries_ by index.
    if (tickDepth_ > 0) return;
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->dead; });
}

}  // namespace eng
