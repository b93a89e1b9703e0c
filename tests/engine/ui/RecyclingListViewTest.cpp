// The recycling list over 1,000 items: only the visible rows plus one exist, rows are reused as
// it scrolls, jumps and smooth scrolls put an item at the viewport's top, refresh reshows rows.
#include <gtest/gtest.h>

#include <map>

#include "engine/ui/RecyclingListView.h"
#include "tests/engine/ui/UIScene.h"

namespace eng {
namespace {

// A list of 1,000 rows, each 100 high, in a viewport 500 high, so five rows fill it exactly and a
// sixth is needed when the offset cuts a row. The counters record how often the list makes a row
// and how often it shows one.
class RecyclingListViewTest : public testing::UIScene {
protected:
    void SetUp() override {
        UIScene::SetUp();
        Image& viewport = MakeViewport();
        content = &MakeRect("content", viewport.gameObject(), RectTransformDesc{});
        RecyclingListDesc desc;
        desc.content = dynamic_cast<RectTransform*>(&content->transform());
        desc.rowHeight = 100;
        list = &viewport.gameObject().AddComponent<RecyclingListView>(desc);
        // The number of calls is the number of row objects in existence, as the factory is the
        // only place here that makes them.
        list->SetRowFactory([this](GameObject& parent) -> GameObject& {
            ++made;
            Image& row = MakeImage("row" + std::to_string(made), parent, RectTransformDesc{});
            return row.gameObject();
        });
        // Keyed by row object, since a reused row is shown again under another index and the
        // newest index must win.
        list->onRowShown = [this](GameObject& row, int index) {
            shown[&row] = index;
            ++shows;
        };
        // The count comes last because the first rows are made by the time this returns, which
        // needs the factory and callback in place.
        list->SetItemCount(1000);
    }
    // Screen y of the top edge of the row showing `index`.
    float RowTop(int index) {
        // Corner 2 is the top right one. An index without a row gives -1, which cannot equal the
        // viewport's top.
        GameObject* row = list->RowFor(index);
        return row ? dynamic_cast<RectTransform*>(&row->transform())->GetWorldCorners()[2].y
                   : -1.0f;
    }

    static constexpr float kViewportTop = 667 + 250;
    GameObject* content = nullptr;
    RecyclingListView* list = nullptr;
    int made = 0;
    int shows = 0;
    std::map<GameObject*, int> shown;
};

TEST_F(RecyclingListViewTest, MakesOnlyTheVisibleRowsPlusOneAndReusesThem) {
    EXPECT_EQ(made, 5);
    EXPECT_EQ(list->FirstVisibleIndex(), 0);
    EXPECT_EQ(list->LastVisibleIndex(), 4);
    EXPECT_EQ(dynamic_cast<RectTransform*>(&content->transform())->Size().y, 100000.0f);
    // Scroll the whole list in steps that are not whole rows.
    for (float offset = 0; offset <= 99500; offset += 37.5f) {
        // Offset 37.5 shows 37.5 to 537.5, which touches rows 0 to 5: that is where the sixth row
        // comes from. The largest valid offset is 100000 - 500 = 99500.
        list->SetContentPosition({0, offset});
        list->Tick(0.02f);
        for (int i = list->FirstVisibleIndex(); i <= list->LastVisibleIndex(); ++i) {
            GameObject* row = list->RowFor(i);
            ASSERT_NE(row, nullptr) << i;
            // A row that was moved but not shown again would still carry its old index here.
            ASSERT_EQ(shown[row], i);
            ASSERT_TRUE(row->IsActiveInHierarchy());
        }
    }
    EXPECT_EQ(made, 6);
    EXPECT_EQ(list->RowCount(), 6u);
}

TEST_F(RecyclingListViewTest, ScrollToPutsTheItemAtTheTopOfTheViewport) {
    list->ScrollTo(500);
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 50000.0f);
    EXPECT_EQ(list->FirstVisibleIndex(), 500);
    EXPECT_FLOAT_EQ(RowTop(500), kViewportTop);
    // Row 499 ends exactly at the viewport's top edge, so it no longer counts as shown.
    EXPECT_EQ(list->RowFor(499), nullptr);

    list->ScrollTo(998);  // near the end the list stops at its bottom edge
    // Item 998 would need offset 99800, but the content ends at 100000 and the viewport takes 500
    // of that.
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 99500.0f);
    EXPECT_EQ(list->LastVisibleIndex(), 999);
    list->ScrollTo(-2);  // before the first item: the top
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 0.0f);
    EXPECT_FLOAT_EQ(RowTop(0), kViewportTop);
}

TEST_F(RecyclingListViewTest, SmoothScrollReachesTheItemAfterItsDuration) {
    list->SmoothScrollTo(100, 1.5f);
    for (int i = 0; i < 7; ++i) list->Tick(0.1f);
    EXPECT_TRUE(list->IsSmoothScrolling());
    // The scroll is linear: 0.7 of 1.5 seconds covers 4666.7 of the 10000 units.
    EXPECT_NEAR(list->ScrollOffset(), 10000.0f * 0.7f / 1.5f, 0.5f);
    for (int i = 0; i < 7; ++i) list->Tick(0.1f);
    EXPECT_TRUE(list->IsSmoothScrolling());
    list->Tick(0.1f);
    EXPECT_FALSE(list->IsSmoothScrolling());
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 10000.0f);
    EXPECT_EQ(list->FirstVisibleIndex(), 100);
    EXPECT_FLOAT_EQ(RowTop(100), kViewportTop);
    // Each tick moves about 667 units, more than the viewport's height, so all the rows change at
    // once and still must come from the existing ones.
    EXPECT_LE(made, 6);
}

TEST_F(RecyclingListViewTest, ScrollsOnUnscaledTimeWhileTheGameIsPaused) {
    Time::SetTimeScale(0.0f);
    list->SmoothScrollTo(10, 0.5f);
    for (int i = 0; i < 6; ++i) {
        Time::Advance(0.1f);
        // At time scale zero the step gets no scaled time, so the list has to take the six
        // advances of 0.1 seconds from the unscaled clock to pass its 0.5 seconds.
        scene.Step(Time::DeltaTime());
    }
    // The time scale is static and would otherwise stay at zero for later tests.
    Time::SetTimeScale(1.0f);
    EXPECT_FALSE(list->IsSmoothScrolling());
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 1000.0f);
}

TEST_F(RecyclingListViewTest, ADragStopsASmoothScroll) {
    list->SmoothScrollTo(100, 1.0f);
    list->Tick(0.1f);
    Input::InjectPointerDown({375, 667});
    events->Process();
    // Press and move are processed separately, and 33 pixels is far enough to count as a drag.
    Input::InjectPointerMove({375, 700});
    events->Process();
    EXPECT_FALSE(list->IsSmoothScrolling());
}

TEST_F(RecyclingListViewTest, RefreshShowsEveryVisibleRowAgain) {
    list->ScrollTo(20);
    // The jump itself shows rows, so the count restarts to cover the refresh alone.
    shows = 0;
    list->RefreshVisibleRows();
    EXPECT_EQ(shows, 5);
    shows = 0;
    list->Tick(0.02f);  // nothing moved: no row is shown again
    EXPECT_EQ(shows, 0);
}

TEST_F(RecyclingListViewTest, FewerItemsThanTheViewportHoldsShowThemAllAtTheTop) {
    list->ScrollTo(700);
    list->SetItemCount(3);
    // Three rows are 300 high, less than the viewport, so the old offset of 70000 has to fall back
    // to zero.
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 0.0f);
    EXPECT_EQ(list->LastVisibleIndex(), 2);
    int active = 0;
    // Unused rows stay under the content as inactive children, so only the active ones are
    // counted.
    for (std::size_t i = 0; i < content->ChildCount(); ++i)
        active += content->GetChild(i).IsActiveSelf();
    EXPECT_EQ(active, 3);
    list->SetItemCount(0);
    // An empty list reports first above last, so a loop from first to last runs zero times.
    EXPECT_GT(list->FirstVisibleIndex(), list->LastVisibleIndex());
}

}  // namespace
}  // namespace eng
