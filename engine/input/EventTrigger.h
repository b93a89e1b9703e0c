// A component that takes every pointer event kind and passes each to the listeners of its entry
// for that kind. Listeners are added and removed by id; removing one while events are delivered
// is safe (it is not called afterwards). Like any handler it catches drags and clicks for its
// object even when it has no entry for them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/input/EventHandlers.h"
#include "engine/scene/Component.h"

namespace eng {

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler {
public:
    using Listener = std::function<void(PointerEventData&)>;
    using ListenerId = std::uint64_t;

    struct Entry {
        EventTriggerType eventID;
        std::vector<std::pair<ListenerId, Listener>> listeners;
    };

    // Adds to the entry for `type`, creating the entry when there is none. Ids are never reused.
    ListenerId AddListener(EventTriggerType type, Listener listener);
    // False when no listener has that id under `type`.
    bool RemoveListener(EventTriggerType type, ListenerId id);
    void RemoveAllListeners(EventTriggerType type);
    bool HasEntry(EventTriggerType type) const;
    std::size_t ListenerCount(EventTriggerType type) const;
    const std::vector<Entry>& Entries() const { return entries_; }

    void OnPointerEnter(PointerEventData& data) override { Fire(EventTriggerType::PointerEnter, data); }
    void OnPointerExit(PointerEventData& data) override { Fire(EventTriggerType::PointerExit, data); }
    void OnPointerDown(PointerEventData& data) override { Fire(EventTriggerType::PointerDown, data); }
    void OnPointerUp(PointerEventData& data) override { Fire(EventTriggerType::PointerUp, data); }
    void OnPointerClick(PointerEventData& data) override { Fire(EventTriggerType::PointerClick, data); }
    void OnInitializePotentialDrag(PointerEventData& data) override {
        Fire(EventTriggerType::InitializePotentialDrag, data);
    }
    void OnBeginDrag(PointerEventData& data) override { Fire(EventTriggerType::BeginDrag, data); }
    void OnDrag(PointerEventData& data) override { Fire(EventTriggerType::Drag, data); }
    void OnEndDrag(PointerEventData& data) override { Fire(EventTriggerType::EndDrag, data); }
    void OnDrop(PointerEventData& data) override { Fire(EventTriggerType::Drop, data); }

private:
    Entry* Find(EventTriggerType type);
    const Entry* Find(EventTriggerType type) const;
    void Fire(EventTriggerType type, PointerEventData& data);

    std::vector<Entry> entries_;
    ListenerId nextId_ = 1;
};

}  // namespace eng
