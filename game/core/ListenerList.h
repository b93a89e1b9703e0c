// An ordered list of listeners that tolerates registering and unregistering from inside a call:
// the base of the container's event channels, ObservableValue and the message bus.
// Single-threaded; listeners are removed by the id Add returned.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

// What an unregister handle talks to: removes one listener by id; unknown ids are ignored.
class ListenerRemover {
public:
    virtual ~ListenerRemover() = default;
    virtual void RemoveListener(std::uint64_t id) = 0;
};

template <class... Args>
class ListenerList final : public ListenerRemover {
public:
    using Listener = std::function<void(Args...)>;

    // Appends a listener; the id removes it. Ids grow with every Add.
    std::uint64_t Add(Listener listener) {
        const std::uint64_t id = nextId_++;
        entries_.push_back(Entry{id, std::move(listener), false});
        ++liveCount_;
        return id;
    }

    // Removes a listener. Inside a call it is only marked, so it is skipped from now on and its
    // storage (perhaps the very function running) stays valid until the outermost call returns.
    void RemoveListener(std::uint64_t id) override {
        const auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                                         [](const Entry& e, std::uint64_t key) { return e.id < key; });
        if (it == entries_.end() || it->id != id || it->removed) return;
        it->removed = true;
        --liveCount_;
        if (depth_ == 0) entries_.erase(it);
        else hasRemoved_ = true;
    }

    // Calls, in registration order, every listener present when the call starts and not removed
    // before its turn. Listeners added during the call are not called this time.
    void Invoke(Args... args) { Call(entries_.size(), false, args...); }

    // As Invoke, but re-reads the length before each listener, so listeners appended during the
    // call are called in the same call.
    void InvokeIncludingAppended(Args... args) { Call(0, true, args...); }

    std::size_t Count() const { return liveCount_; }
    bool Empty() const { return liveCount_ == 0; }

    // Calls visit(id, listener) for every live listener in order; for look-ups by content.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (const Entry& e : entries_)
            if (!e.removed) visit(e.id, e.listener);
    }

private:
    struct Entry {
        std::uint64_t id;
        Listener listener;
        bool removed;
    };

    struct DepthGuard {
        ListenerList& list;
        explicit DepthGuard(ListenerList& l) : list(l) { ++list.depth_; }
        ~DepthGuard() {
            if (--list.depth_ == 0 && list.hasRemoved_) {
                std::erase_if(list.entries_, [](const Entry& e) { return e.removed; });
                list.hasRemoved_ = false;
            }
        }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
    };

    void Call(std::size_t snapshot, bool includeAppended, Args... args) {
        const DepthGuard guard(*this);
        // Ids are the stable position: indices stay valid because nothing is erased while depth_ > 0,
        // and a deque keeps element addresses across push_back.
        for (std::size_t i = 0; includeAppended ? i < entries_.size() : i < snapshot; ++i) {
            Entry& e = entries_[i];
            if (!e.removed) e.listener(args...);
        }
    }

    std::deque<Entry> entries_;
    std::uint64_t nextId_ = 1;
    std::size_t liveCount_ = 0;
    int depth_ = 0;
    bool hasRemoved_ = false;
};
