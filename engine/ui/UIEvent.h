// A list of listeners a UI control calls (a button's clicks, a scroll view's moves). Adding
// returns an id that removes that listener; listeners added or removed while it is being invoked
// take effect from the next invocation. Main thread only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class UIEvent {
public:
    using ListenerId = std::uint64_t;
    using Listener = std::function<void(Args...)>;

    ListenerId AddListener(Listener listener) {
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    // False when no listener has that id (already removed).
    bool RemoveListener(ListenerId id) {
        auto it = std::find_if(listeners_.begin(), listeners_.end(),
                               [id](const auto& l) { return l.first == id; });
        if (it == listeners_.end()) return false;
        listeners_.erase(it);
        return true;
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t ListenerCount() const { return listeners_.size(); }

    // Calls every listener in the order added.
    void Invoke(Args... args) const {
        const auto snapshot = listeners_;
        for (const auto& [id, listener] : snapshot)
            if (listener) listener(args...);
    }

private:
    std::vector<std::pair<ListenerId, Listener>> listeners_;
    ListenerId lastId_ = 0;
};

}  // namespace eng
