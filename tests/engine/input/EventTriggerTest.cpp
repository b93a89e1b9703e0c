// EventTrigger: entries per kind, listeners added and removed by id, also while an event is being
// delivered, and delivery through the event system.
#include <gtest/gtest.h>

#include "engine/input/EventTrigger.h"
#include "tests/engine/input/PointerScene.h"

namespace eng {
namespace {

// These tests drive EventTrigger from both ends. Two of them queue pointer samples and call Frame,
// so the ray caster, the target search and the delivery all run. The other calls ExecuteEvents
// directly on an object without a collider. Listeners append to a local vector, and its exact
// order is the check. Listener ids are kept because removal needs the id together with its kind.
class EventTriggerTest : public testing::PointerScene {};

TEST_F(EventTriggerTest, ListenersPerKindAddAndRemoveById) {
    GameObject& go = Box("item", {0, 0, 0}, 2.0f, false);
    auto& trigger = go.AddComponent<EventTrigger>();
    std::vector<std::string> heard;
    const auto down = trigger.AddListener(EventTriggerType::PointerDown,
                                          [&](PointerEventData&) { heard.push_back("down"); });
    const auto down2 = trigger.AddListener(EventTriggerType::PointerDown,
                                           [&](PointerEventData&) { heard.push_back("down2"); });
    trigger.AddListener(EventTriggerType::PointerUp,
                        [&](PointerEventData&) { heard.push_back("up"); });
    trigger.AddListener(EventTriggerType::Drag, [&](PointerEventData& d) {
        heard.push_back("drag " + std::to_string(static_cast<int>(d.delta.x)));
    });
    EXPECT_NE(down, down2);
    // Four listeners make three entries, because both PointerDown listeners share one.
    EXPECT_EQ(trigger.Entries().size(), 3u);
    EXPECT_FALSE(trigger.HasEntry(EventTriggerType::PointerClick));

    Input::InjectPointerDown({500, 500});
    Input::InjectPointerMove({530, 500});
    Input::InjectPointerUp({530, 500});
    Frame();
    // The drag text comes from the move, 530 - 500 = 30. The press and release also happen without
    // a PointerClick entry, and nothing is heard for it.
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "down2", "drag 30", "up"}));

    EXPECT_TRUE(trigger.RemoveListener(EventTriggerType::PointerDown, down));
    EXPECT_FALSE(trigger.RemoveListener(EventTriggerType::PointerDown, down));
    // An id is looked up under the given kind only, so this leaves down2 in place and the next
    // press still reaches it.
    EXPECT_FALSE(trigger.RemoveListener(EventTriggerType::PointerUp, down2));  // wrong kind
    heard.clear();
    Input::InjectPointerDown({500, 500});
    Input::InjectPointerUp({500, 500});
    Frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"down2", "up"}));
    EXPECT_EQ(trigger.ListenerCount(EventTriggerType::PointerDown), 1u);
}

TEST_F(EventTriggerTest, ListenerMayRemoveItselfAndOthersDuringDelivery) {
    GameObject& go = scene.CreateObject("trigger");
    auto& trigger = go.AddComponent<EventTrigger>();
    std::vector<int> heard;
    // Declared before the lambdas, which capture them by reference and read them at delivery, when
    // both hold real ids.
    EventTrigger::ListenerId first = 0, second = 0;
    first = trigger.AddListener(EventTriggerType::PointerClick, [&](PointerEventData&) {
        heard.push_back(1);
        // The lambda goes on using its captures after removing itself, so delivery has to keep the
        // callable alive until it returns.
        trigger.RemoveListener(EventTriggerType::PointerClick, first);
        trigger.RemoveListener(EventTriggerType::PointerClick, second);
        trigger.AddListener(EventTriggerType::PointerClick,
                            [&](PointerEventData&) { heard.push_back(4); });
    });
    second = trigger.AddListener(EventTriggerType::PointerClick,
                                 [&](PointerEventData&) { heard.push_back(2); });
    trigger.AddListener(EventTriggerType::PointerClick,
                        [&](PointerEventData&) { heard.push_back(3); });
    PointerEventData data;
    // The default event data is enough, since these listeners never read it.
    ExecuteEvents::Execute(&go, data, EventTriggerType::PointerClick);
    EXPECT_EQ(heard, (std::vector<int>{1, 3}));  // 2 was removed; 4 came after the snapshot
    heard.clear();
    ExecuteEvents::Execute(&go, data, EventTriggerType::PointerClick);
    // The first listener is gone, so no further 4 is added. The late listener runs after the older
    // one.
    EXPECT_EQ(heard, (std::vector<int>{3, 4}));
}

TEST_F(EventTriggerTest, ATriggerTakesEveryKindEvenWithoutAnEntry) {
    // So a parent's handler below it never sees the press: the trigger's object is the target.
    GameObject& parent = scene.CreateObject("parent");
    parent.AddComponent<testing::Recorder>(&log);
    GameObject& child = Box("child", {0, 0, 0}, 2.0f, false, &parent);
    // The box was made without a Recorder, so the trigger is the child's only handler and the
    // parent's Recorder is the one that could log a press.
    child.AddComponent<EventTrigger>();
    Input::InjectPointerDown({500, 500});
    Input::InjectPointerUp({500, 500});
    Frame();
    // Enter and exit still run through the hovered parent.
    EXPECT_EQ(log, (std::vector<std::string>{"parent:PointerEnter", "parent:PointerExit"}));
    // Drop has no listener either, yet the search stops at the child instead of climbing to the
    // parent.
    EXPECT_EQ(ExecuteEvents::GetEventHandler(&child, EventTriggerType::Drop), &child);
}

}  // namespace
}  // namespace eng
