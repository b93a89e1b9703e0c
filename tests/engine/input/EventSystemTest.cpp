// Pointer sequences through the event system: which object gets down, up, click, drag, drop,
// enter and exit, UI before 3D, nearest 3D first, and what the pointer data carries.
#include <gtest/gtest.h>

#include "tests/engine/input/PointerScene.h"

namespace eng {
namespace {

using testing::Recorder;

// A small scene with known screen positions. Objects with a Recorder append "name:event" to the
// shared `log`, so a test can compare the full order of events across objects.
class EventSystemTest : public testing::PointerScene {
protected:
    void SetUp() override {
        // The base goes first, so whatever it prepares is in place before objects are added to the
        // scene and canvas.
        PointerScene::SetUp();
        item = &Box("item", {0, 0, 0}, 2.0f, true);                    // screen ~404..596
        handle = &scene.CreateObject("handle");                         // handles for its child
        // The handle has a recorder but no box of its own; a pointer can reach it only through its
        // child.
        handle->AddComponent<Recorder>(&log);
        Box("knob", {3, 0, 0}, 1.0f, false, handle);                    // screen x ~ 760
        Box("under", {0, -4, 0}, 1.0f, true);                           // screen y ~ 153
        // Covers y 0 to 300 and with it the screen position of "under", which gives a spot where
        // UI and a 3D object compete.
        panel = &Panel("panel", {0, 0, 1000, 300}, 1, canvas);          // bottom strip
        // Spans x 100 to 300 and y 100 to 200 with a higher order than its parent, so (150, 150)
        // hits the button and (500, 153) only the panel.
        Panel("button", {100, 100, 200, 100}, 2, panel);
    }
    GameObject* item = nullptr;
    GameObject* handle = nullptr;
    GameObject* panel = nullptr;
};

struct Step {
    PointerPhase phase;
    glm::vec2 at;
};

struct SequenceCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> expected;
};

TEST_F(EventSystemTest, PointerSequencesReachTheRightObjects) {
    using P = PointerPhase;
    // The expected lists are complete and ordered. A move of 6 pixels stays below the drag
    // threshold and one of 50 passes it. Enter and exit are settled before the drag events of the
    // same move: going from 500 straight to 760 gives item's exit and handle's enter before
    // BeginDrag. On release PointerUp comes first, then the click or the drop, then EndDrag, and
    // last the exits, because a lifted finger is over nothing.
    const SequenceCase cases[] = {
        {"tap on a 3D object",
         {{P::Down, {500, 500}}, {P::Up, {500, 500}}},
         {"item:PointerEnter", "item:PointerDown", "item:InitDrag", "item:PointerUp",
          "item:PointerClick", "item:PointerExit"}},
        {"jitter below the drag threshold is still a tap",
         {{P::Down, {500, 500}}, {P::Move, {506, 500}}, {P::Up, {506, 500}}},
         {"item:PointerEnter", "item:PointerDown", "item:InitDrag", "item:PointerUp",
          "item:PointerClick", "item:PointerExit"}},
        {"drag off the object onto nothing",
         {{P::Down, {500, 500}}, {P::Move, {550, 500}}, {P::Move, {680, 500}}, {P::Up, {680, 500}}},
         {"item:PointerEnter", "item:PointerDown", "item:InitDrag", "item:BeginDrag", "item:Drag",
          "item:PointerExit", "item:Drag", "item:PointerUp", "item:EndDrag"}},
        {"drag onto another object drops there, no click",
         {{P::Down, {500, 500}}, {P::Move, {760, 500}}, {P::Up, {760, 500}}},
         {"item:PointerEnter", "item:PointerDown", "item:InitDrag", "item:PointerExit",
          "handle:PointerEnter", "item:BeginDrag", "item:Drag", "item:PointerUp", "handle:Drop",
          "item:EndDrag", "handle:PointerExit"}},
        {"a child without handlers passes to its parent",
         {{P::Down, {760, 500}}, {P::Up, {760, 500}}},
         {"handle:PointerEnter", "handle:PointerDown", "handle:InitDrag", "handle:PointerUp",
          "handle:PointerClick", "handle:PointerExit"}},
        {"UI: the top graphic takes it; enter and exit run through its parents",
         {{P::Down, {150, 150}}, {P::Up, {150, 150}}},
         {"panel:PointerEnter", "button:PointerEnter", "button:PointerDown", "button:InitDrag",
          "button:PointerUp", "button:PointerClick", "button:PointerExit", "panel:PointerExit"}},
        {"UI before the 3D object behind it",
         {{P::Down, {500, 153}}, {P::Up, {500, 153}}},
         {"panel:PointerEnter", "panel:PointerDown", "panel:InitDrag", "panel:PointerUp",
          "panel:PointerClick", "panel:PointerExit"}},
        {"empty background raises nothing",
         {{P::Down, {680, 800}}, {P::Up, {680, 800}}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so events of the previous case have to go.
        log.clear();
        for (const Step& s : c.steps) {
            switch (s.phase) {
                case P::Down: Input::InjectPointerDown(s.at); break;
                case P::Move: Input::InjectPointerMove(s.at); break;
                case P::Up: Input::InjectPointerUp(s.at); break;
            }
        }
        // The whole sequence is handled in this one frame; a down and an up that arrive together
        // must still raise their separate events.
        Frame();
        EXPECT_EQ(log, c.expected);
        EXPECT_FALSE(events->Pointer().pointerPress);
        EXPECT_FALSE(events->Pointer().pointerDrag);
    }
}

TEST_F(EventSystemTest, MouseHoversWithoutPressAndStaysAfterRelease) {
    // Empty space between item, which ends near 596, and knob near 760, so this move raises
    // nothing.
    Input::FeedMouseMove({680, 500});
    Input::FeedMouseMove({500, 500});
    Input::FeedMouseButton(true, {500, 500});
    Input::FeedMouseButton(false, {500, 500});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"item:PointerEnter", "item:PointerDown",
                                             "item:InitDrag", "item:PointerUp",
                                             "item:PointerClick"}));
    // A mouse remains where it is after the button is released, so unlike a finger it gets no
    // exit.
    EXPECT_TRUE(events->IsPointerOverGameObject());
    log.clear();
    Input::FeedMouseMove({760, 500});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"item:PointerExit", "handle:PointerEnter"}));
}

TEST_F(EventSystemTest, RaycastAllPutsUIFirstThenNearest3D) {
    // A line from (0, 0, -10) through (0, -4, 0) reaches y = -6 at z = 5, so one screen point
    // covers both boxes.
    Box("behind", {0, -6, 5}, 1.0f, false);  // on the same line of sight
    PointerEventData data;
    data.position = camera->WorldToScreenPoint({0, -4, 0});
    std::vector<RaycastResult> hits;
    events->RaycastAll(data, hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->Name(), "panel");
    EXPECT_EQ(hits[1].gameObject->Name(), "under");
    EXPECT_EQ(hits[2].gameObject->Name(), "behind");
    EXPECT_LT(hits[1].distance, hits[2].distance);
    // A box of size 1 around z = 0 has its front face at -0.5.
    EXPECT_NEAR(hits[1].worldPosition.z, -0.5f, 1e-3f);
}

TEST_F(EventSystemTest, PointerDataCarriesPressAndCurrentHits) {
    // A point on the front face of item, which has size 2 around the origin. Projecting it to the
    // screen and casting back must return the same point.
    const glm::vec2 press = camera->WorldToScreenPoint({0.5f, 0.25f, -1});
    Input::InjectPointerDown(press);
    Frame();
    // A reference into the recorder, which later events overwrite, so these checks come before the
    // next frame.
    const PointerEventData& down = item->GetComponent<Recorder>()->last;
    EXPECT_EQ(down.pointerCurrentRaycast.gameObject.Get(), item);
    EXPECT_NEAR(down.pointerCurrentRaycast.worldPosition.x, 0.5f, 1e-3f);
    EXPECT_NEAR(down.pointerCurrentRaycast.worldPosition.y, 0.25f, 1e-3f);
    EXPECT_NEAR(down.pointerCurrentRaycast.worldPosition.z, -1.0f, 1e-3f);
    EXPECT_EQ(down.pointerCurrentRaycast.screenPosition, press);
    EXPECT_EQ(down.pressPosition, press);

    Time::Advance(0.25f);
    Input::InjectPointerMove(press + glm::vec2(40, 0));
    Input::InjectPointerMove(press + glm::vec2(300, 0));
    Frame();
    const PointerEventData& drag = item->GetComponent<Recorder>()->last;
    // The step of the last move alone, 300 - 40, and not the distance from the press.
    EXPECT_EQ(drag.delta, glm::vec2(260, 0));
    EXPECT_EQ(drag.pressPosition, press);
    EXPECT_TRUE(drag.dragging);
    EXPECT_EQ(drag.pointerPressRaycast.gameObject.Get(), item);
    EXPECT_FALSE(drag.pointerCurrentRaycast.gameObject);  // over nothing now
    // Nothing has been clicked yet; a press and a drag leave the click time alone.
    EXPECT_EQ(drag.clickTime, 0.0);
    Input::InjectPointerUp(press + glm::vec2(300, 0));
    Frame();
}

TEST_F(EventSystemTest, QuickSecondTapCountsAsDoubleClick) {
    for (float gap : {0.1f, 0.5f}) {
        SCOPED_TRACE(gap);
        Input::InjectPointerDown({500, 500});
        Input::InjectPointerUp({500, 500});
        Frame();
        Time::Advance(gap);
        Input::InjectPointerDown({500, 500});
        Input::InjectPointerUp({500, 500});
        Frame();
        // The second tap counts as a double click after 0.1 s but starts a new count after 0.5 s.
        EXPECT_EQ(item->GetComponent<Recorder>()->last.clickCount, gap < 0.3f ? 2 : 1);
        // Keeps the next round's first tap from joining this round's last one.
        Time::Advance(1.0f);
    }
}

TEST_F(EventSystemTest, HandlersMayDestroyWhatTheyPress) {
    class Destroyer final : public Component, public IPointerDownHandler {
    public:
        void OnPointerDown(PointerEventData&) override { Destroy(&gameObject()); }
    };
    GameObject& doomed = Box("doomed", {-3, 0, 0}, 1.0f, false);
    // Added before the recorder so that its handler runs first and the recorder's turn comes when
    // Destroy has already been called.
    doomed.AddComponent<Destroyer>();
    doomed.AddComponent<Recorder>(&log);
    const glm::vec2 at = camera->WorldToScreenPoint({-3, 0, -0.5f});
    Input::InjectPointerDown(at);
    Frame();
    // Removes the object between press and release, so the move and the release that follow meet a
    // press target that no longer exists.
    scene.FlushDestroyed();
    Input::InjectPointerMove(at + glm::vec2(50, 0));
    Input::InjectPointerUp(at + glm::vec2(50, 0));
    Frame();
    // The recorder after the destroyer heard nothing: its object was already on its way out.
    EXPECT_EQ(log, std::vector<std::string>{"doomed:PointerEnter"});
    EXPECT_FALSE(events->Pointer().pointerPress);
}

// The relay pattern of a full-screen touch panel: it takes the press itself, then passes it on
// to the first other object under the finger, with that object's hit as the press hit.
TEST_F(EventSystemTest, APanelCanPassItsPressToTheObjectBeneath) {
    class Relay final : public Component, public IPointerDownHandler {
    public:
        void OnPointerDown(PointerEventData& data) override {
            std::vector<RaycastResult> hits;
            EventSystem::Current()->RaycastAll(data, hits);
            for (const RaycastResult& hit : hits) {
                // The panel is on top and therefore finds itself in the list; passing the press
                // back to itself would call this handler again without end.
                if (hit.gameObject.Get() == data.pointerCurrentRaycast.gameObject.Get()) continue;
                // Changes go into a copy, so the event system's own data keeps the panel as the
                // object that was hit.
                PointerEventData passed = data;
                passed.pointerCurrentRaycast = hit;
                passed.pointerPressRaycast = hit;
                ExecuteEvents::Execute(hit.gameObject.Get(), passed, EventTriggerType::PointerDown);
                return;
            }
        }
    };
    GameObject& touch = scene.CreateObject("touch", canvas);
    // Order 10 and the full area put it above everything at (500, 500), where item lies behind it.
    touch.AddComponent<testing::FakeGraphic>(Rect{0, 0, 1000, 1000}, 10);
    touch.AddComponent<Relay>();
    Input::InjectPointerDown({500, 500});
    Frame();
    // Only the passed press arrives. Enter and the start of a drag belong to the panel, which has
    // no recorder.
    EXPECT_EQ(log, std::vector<std::string>{"item:PointerDown"});
    const PointerEventData& got = item->GetComponent<Recorder>()->last;
    EXPECT_EQ(got.pointerPressRaycast.gameObject.Get(), item);
    EXPECT_NEAR(got.pointerPressRaycast.worldPosition.z, -1.0f, 1e-3f);
    Input::InjectPointerUp({500, 500});
    Frame();
}

TEST_F(EventSystemTest, DisabledRaycastersAndObjectsAreSkipped) {
    camera->gameObject().GetComponent<PhysicsRaycaster>()->SetEnabled(false);
    Input::InjectPointerDown({500, 500});
    Input::InjectPointerUp({500, 500});
    Frame();
    EXPECT_TRUE(log.empty());
    // Switched on again so that the second half depends on the disabled recorder alone.
    camera->gameObject().GetComponent<PhysicsRaycaster>()->SetEnabled(true);
    item->GetComponent<Recorder>()->SetEnabled(false);
    Input::InjectPointerDown({500, 500});
    Input::InjectPointerUp({500, 500});
    Frame();
    EXPECT_TRUE(log.empty());  // hit, but nothing there or above takes the event
}

}  // namespace
}  // namespace eng
