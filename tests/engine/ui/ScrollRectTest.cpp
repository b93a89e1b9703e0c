// The scroll view dragged through the pointer path: the content follows the finger, stays
// clamped to the viewport, glides on after release and slows to a stop at an edge.
#include <gtest/gtest.h>

#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UIScene.h"

namespace eng {
namespace {

class ScrollRectTest : public testing::UIScene {
protected:
    void SetUp() override {
        UIScene::SetUp();
        Image& viewport = MakeViewport();
        RectTransformDesc top;
        top.anchorMin = {0, 1};
        top.anchorMax = {1, 1};
        top.pivot = {0.5f, 1};
        top.sizeDelta = {0, 2000};
        content = MakeImage("content", viewport.gameObject(), top).rectTransform();
        ScrollRectDesc desc;
        desc.content = content;
        desc.horizontal = false;
        scroll = &viewport.gameObject().AddComponent<ScrollRect>(desc);
    }
    // Presses at the viewport's centre and moves up by `steps` x `step` pixels, one frame each.
    void DragUp(int steps, float step, bool release = true) {
        glm::vec2 at{375, 667};
        Input::InjectPointerDown(at);
        events->Process();
        for (int i = 0; i < steps; ++i) {
            at.y += step;
            Input::InjectPointerMove(at);
            events->Process();
            scroll->Tick(kStep);
        }
        if (release) {
            Input::InjectPointerUp(at);
            events->Process();
        }
    }
    float Offset() const { return content->AnchoredPosition().y; }

    static constexpr float kStep = 0.02f;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, TheContentFollowsTheDragAndStaysClamped) {
    // The drag starts once the finger has moved 10 pixels; from there the content follows it.
    DragUp(4, 25.0f);
    EXPECT_FLOAT_EQ(Offset(), 75.0f);
    scroll->StopMovement();
    DragUp(10, -50.0f);  // pulled down past the top
    EXPECT_FLOAT_EQ(Offset(), 0.0f);
    scroll->StopMovement();
    DragUp(10, 400.0f);  // far past the bottom: 2000 - 500
    EXPECT_FLOAT_EQ(Offset(), 1500.0f);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.0f);  // bottom edge shown
}

TEST_F(ScrollRectTest, AfterAFlingTheContentGlidesOnAndSlowsDown) {
    DragUp(6, 10.0f);
    const float released = Offset();
    ASSERT_GT(scroll->Velocity().y, 100.0f);
    scroll->Tick(kStep);
    const float first = Offset() - released;
    scroll->Tick(kStep);
    const float second = Offset() - released - first;
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(second, first);
    for (int i = 0; i < 1000 && scroll->Velocity() != glm::vec2(0.0f); ++i) scroll->Tick(kStep);
    EXPECT_EQ(scroll->Velocity(), glm::vec2(0.0f));
    EXPECT_LE(Offset(), 1500.0f);
}

TEST_F(ScrollRectTest, AGlideStopsAtTheEdge) {
    scroll->SetVelocity({0, 50000});
    scroll->Tick(kStep);
    scroll->Tick(kStep);
    EXPECT_FLOAT_EQ(Offset(), 1500.0f);
    EXPECT_EQ(scroll->Velocity().y, 0.0f);
}

TEST_F(ScrollRectTest, WithoutInertiaTheContentStopsWithTheFinger) {
    scroll->SetInertia(false);
    DragUp(6, 10.0f);
    const float released = Offset();
    scroll->Tick(kStep);
    EXPECT_EQ(Offset(), released);
}

TEST_F(ScrollRectTest, NormalizedPositionRunsFromTheBottomToTheTop) {
    int moves = 0;
    scroll->onValueChanged.AddListener([&](glm::vec2) { ++moves; });
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(Offset(), 1125.0f);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.25f);
    scroll->Tick(kStep);
    EXPECT_EQ(moves, 1);
    scroll->SetVerticalNormalizedPosition(1.0f);
    EXPECT_FLOAT_EQ(Offset(), 0.0f);
}

}  // namespace
}  // namespace eng
