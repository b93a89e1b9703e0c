// EventTrigger entries and delivery; see EventTrigger.h.
#include "engine/input/EventTrigger.h"

#include <algorithm>

namespace eng {

// Keeps listeners grouped by event kind and runs them in the order they were added. AddListener
// creates an entry on first use, and removal leaves it in place, so HasEntry can be true while
// ListenerCount is 0. Find scans the entries linearly, and the pointer it returns holds only until
// entries_ grows.
EventTrigger::Entry* EventTrigger::Find(EventTriggerType type) {
    for (Entry& e : entries_)
        if (e.eventID == type) return &e;
    return nullptr;
}

const EventTrigger::Entry* EventTrigger::Find(EventTriggerType type) const {
    return const_cast<EventTrigger*>(this)->Find(type);
}

EventTrigger::ListenerId EventTrigger::AddListener(EventTriggerType type, Listener listener) {
    Entry* entry = Find(type);
    if (!entry) {
        entries_.push_back({type, {}});
        entry = &entries_.back();
    }
    // One counter serves all kinds, so an id is unique within the component; RemoveListener still
    // needs the kind it was added under.
    const ListenerId id = nextId_++;
    entry->listeners.emplace_back(id, std::move(listener));
    return id;
}

bool EventTrigger::RemoveListener(EventTriggerType type, ListenerId id) {
    Entry* entry = Find(type);
    if (!entry) return false;
    auto& list = entry->listeners;
    const auto it = std::find_if(list.begin(), list.end(),
                                 [id](const auto& pair) { return pair.first == id; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

void EventTrigger::RemoveAllListeners(EventTriggerType type) {
    if (Entry* entry = Find(type)) entry->listeners.clear();
}

bool EventTrigger::HasEntry(EventTriggerType type) const { return Find(type) != nullptr; }

std::size_t EventTrigger::ListenerCount(EventTriggerType type) const {
    const Entry* entry = Find(type);
    return entry ? entry->listeners.size() : 0;
}

void EventTrigger::Fire(EventTriggerType type, PointerEventData& data) {
    const Entry* entry = Find(type);
    if (!entry) return;
    // Snapshot the ids: listeners may add or remove listeners while they run.
    std::vector<ListenerId> ids;
    ids.reserve(entry->listeners.size());
    for (const auto& [id, fn] : entry->listeners) ids.push_back(id);
    // The entry and listener are looked up again for each id, because a listener that adds a new
    // kind can reallocate entries_. A listener removed meanwhile is skipped, and one added
    // meanwhile waits for the next event.
    for (ListenerId id : ids) {
        Entry* current = Find(type);
        if (!current) return;
        const auto it = std::find_if(current->listeners.begin(), current->listeners.end(),
                                     [id](const auto& pair) { return pair.first == id; });
        if (it == current->listeners.end()) continue;
        Listener fn = it->second;  // copy: the listener may remove itself
        fn(data);
    }
}

}  // namespace eng
