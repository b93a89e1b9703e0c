// The message bus over a kind enumeration: per kind, an ordered list of listeners without
// duplicates. Single-threaded; listeners may register, unregister and send from inside a send.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "game/core/BroadcastCallBack.h"
#include "game/core/ListenerList.h"

template <class Kind>
class BaseSend {
public:
    // Appends the listener to the kind's list unless an equal one is already there.
    void RegisterMsg(Kind type, BroadcastCallBack callback) {
        auto& list = broadcastTable[type];
        if (FindId(list, callback)) return;
        list.Add(std::move(callback));
    }

    // Removes the equal listener, if the kind has one; otherwise nothing.
    void UnregisterMsg(Kind type, const BroadcastCallBack& callback) {
        const auto it = broadcastTable.find(type);
        if (it == broadcastTable.end()) return;
        if (const auto id = FindId(it->second, callback)) it->second.RemoveListener(*id);
    }

    // Calls every listener of the kind in list order. The length is re-read before each call, so
    // a listener appended during the send is called in the same send; one removed is skipped.
    void SendMsg(Kind type, const SendArgs& args = {}) {
        const auto it = broadcastTable.find(type);
        if (it == broadcastTable.end()) return;
        it->second.InvokeIncludingAppended(args);
    }

    std::size_t ListenerCount(Kind type) const {
        const auto it = broadcastTable.find(type);
        return it == broadcastTable.end() ? 0 : it->second.Count();
    }

private:
    using List = ListenerList<const SendArgs&>;

    static std::optional<std::uint64_t> FindId(const List& list, const BroadcastCallBack& callback) {
        std::optional<std::uint64_t> found;
        list.ForEach([&](std::uint64_t id, const List::Listener& listener) {
            const auto* bound = listener.template target<BroadcastCallBack>();
            if (!found && bound != nullptr && *bound == callback) found = id;
        });
        return found;
    }

    // std::map keeps each list at one address while listeners register other kinds mid-send.
    std::map<Kind, List> broadcastTable;
};
