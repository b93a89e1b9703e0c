// The first playable game end to end, headless: the touch road from press to win, refused drops,
// the animation timings of a triple, the dead-end tip, unlocking, the change and sort-all props,
// and level views that let go of everything when cleared.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "GameSession.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "game/core/EventRecords.h"
#include "game/level/BoxInfo.h"
#include "game/level/LevelCommands.h"
#include "game/scene/AutoPlayer.h"
#include "game/scene/BoxCtrlView.h"
#include "game/scene/ItemCtrlView.h"
#include "game/ui/BuyPropWindow.h"
#include "game/ui/MainWindow.h"
#include "game/ui/RewardWindow.h"

namespace {

glm::vec3 PositionOf(const std::shared_ptr<ItemCtrlView>& view) {
    return view->gameObject()->transform().Position();
}

// Compares the straight-line distance, not each axis. The default of 0.001 is tight enough to
// notice the first frame of a movement; a check on a finished animation passes a wider tolerance.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    return glm::length(a - b) <= eps;
}

}  // namespace

// Adds a start that waits for play to GameSession's helpers. A failed ASSERT inside StartLevel
// leaves StartLevel alone, so the test body still goes on to its next line after the failure is
// recorded.
class PlayableTest : public GameSession {
protected:
    // Boots `level` and waits until it can be played.
    void StartLevel(int level, VeskGames::AdProviderKind ads = VeskGames::AdProviderKind::None) {
        // Without an argument no advertisement provider is used; the reward tests pass the local
        // one because one of them watches an advertisement to its end.
        Boot(level, ads);
        ASSERT_TRUE(RunUntil([&] { return Playable(); }, 12.0f))
            << "level " << level << " never became playable: state "
            << ToString(Level().State.Value()) << ", current level "
            << Progress().CurrentLevel.Value();
    }
};

TEST_F(PlayableTest, FirstLevelIsWonByPointerInput) {
    StartLevel(1);
    AutoPlayer player;
    // The player gets one tick per step and works through pointer input, and the loop stops at the
    // step in which the level ends.
    const bool won = RunUntil(
        [&] {
            player.Tick();
            return Level().State.Value() == LevelState::End;
        },
        60.0f);
    ASSERT_TRUE(won);
    EXPECT_EQ(player.Stats().wins, 1);
    EXPECT_GE(player.Stats().moves, 2);
    // A refused move would mean that the player aimed at a slot the game does not accept, so a win
    // with refusals still fails here.
    EXPECT_EQ(player.Stats().refused, 0);
    // A win leaves the list at its length with every entry at 0, the value of an empty slot.
    for (int id : Level().ItemIDList) EXPECT_EQ(id, 0);
    // The won level ends in its settlement window (tests/e2e/SettlementTest.cpp goes on from there).
    EXPECT_TRUE(RunUntil([] { return WindowMgr::Instance().IsOpen("AccountWindow"); }, 15.0f));
    // The settlement window is open and the current level is still 1: winning alone does not move
    // the progress on.
    EXPECT_EQ(Progress().CurrentLevel.Value(), 1);
}

TEST_F(PlayableTest, RefusedDropSnapsBackAndSendsNothing) {
    StartLevel(1);
    // The fields are drawer, slot and layer, then a fourth that these tests leave at -1. This is
    // drawer 1, slot 0, front layer.
    const ItemPosInfo from{1, 0, 0, -1};
    auto view = View().GetItemComponent(from);
    ASSERT_TRUE(view);
    const glm::vec3 home = PositionOf(view);
    const auto press = AutoPlayer::ItemScreenPoint(from);
    ASSERT_TRUE(press);
    // A copy, not a reference: it has to keep the board as it was before the drag for the
    // comparison below.
    const std::vector<int> board = Level().ItemIDList;
    int moves = 0;
    UnregisterHandle listen =
        App::Instance().RegisterEvent<ItemPosChangeArg>([&](const ItemPosChangeArg&) { ++moves; });
    // Far from every drawer: the top of the screen.
    Drag(*press, glm::vec2(270.0f, 930.0f));
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(Level().ItemIDList, board);
    EXPECT_FALSE(View().touchItem);
    // The way home is animated, so the position is compared after a pause and with a tolerance of
    // 0.01 in place of 0.001.
    Seconds(0.5f);
    EXPECT_TRUE(Near(PositionOf(view), home, 1e-2f)) << "the item did not return to its slot";
}

TEST_F(PlayableTest, ItemTakenUpAgainWhileSnappingBackFollowsTheFinger) {
    StartLevel(1);
    const ItemPosInfo from{1, 0, 0, -1};
    const ItemPosInfo to{0, 0, 0, -1};
    // The target has to be free, or a refused drop would say nothing about the item having been
    // taken up again.
    ASSERT_EQ(Level().GetItemID(to), 0);
    const auto press = AutoPlayer::ItemScreenPoint(from);
    ASSERT_TRUE(press);
    Drag(*press, glm::vec2(270.0f, 930.0f));
    // Home again but still shaking: a quick player takes it up at once.
    Seconds(LevelDesignData::itemMoveTime + 0.02f);
    eng::Input::InjectPointerDown(*press);
    Frame();
    ASSERT_TRUE(View().touchItem) << "the press did not pick the item up";
    glm::vec2 pointer = *press;
    DragHeldToward(pointer, to);
    // The listener is added while the item is still held, so what it collects comes from the
    // release below and not from the first, refused drag.
    std::vector<MoveItemArg> moves;
    UnregisterHandle listen = App::Instance().RegisterEvent<ItemPosChangeArg>(
        [&](const ItemPosChangeArg& e) { moves.push_back(e.firstMoveArg); });
    eng::Input::InjectPointerUp(pointer);
    Frame();
    ASSERT_EQ(moves.size(), 1u) << "the drop over a free slot was refused";
    EXPECT_EQ(moves[0].fromItemPosInfo.ToString(), from.ToString());
    EXPECT_EQ(moves[0].toItemPosInfo.ToString(), to.ToString());
}

// Every time is measured from the move event. One loop samples the scene frame by frame and notes
// when each stage first differs from its state before the move: the triple gathers, the drawer
// moves, the row behind slides forward, its item pulses, and the level accepts props again.
TEST_F(PlayableTest, TripleAnimatesInItsTimeSlots) {
    StartLevel(5);
    ASSERT_GE(Level().BoxHierarchy, 2);
    ASSERT_GE(View().boxComponents.size(), 2u);
    // Drawer 0: 1 1 _ with 2 2 3 behind; drawer 1: 1 in front. Moving that 1 completes a triple.
    SetBoard({{{0, 0, 0, -1}, 1},
              {{0, 1, 0, -1}, 1},
              {{0, 0, 1, -1}, 2},
              {{0, 1, 1, -1}, 2},
              {{0, 2, 1, -1}, 3},
              {{1, 0, 0, -1}, 1},
              {{1, 1, 0, -1}, 4}});
    // The views are looked up by slot before the move, since the same slots belong to other items
    // afterwards: slot 0 of the front layer ends with the 2 from behind.
    auto stay0 = View().GetItemComponent({0, 0, 0, -1});
    auto stay1 = View().GetItemComponent({0, 1, 0, -1});
    auto behind = View().GetItemComponent({0, 0, 1, -1});
    ASSERT_TRUE(stay0 && stay1 && behind);
    eng::Transform* drawer =
        View().boxComponents[0]->gameObject()->Find("Drawer/drawer")
            ? &View().boxComponents[0]->gameObject()->Find("Drawer/drawer")->transform()
            : nullptr;
    ASSERT_TRUE(drawer);

    // A negative value means that no move event has come. The listener stores the time at which
    // the event is sent, which is the zero point for all the stages below.
    double moveTime = -1.0;
    UnregisterHandle listen = App::Instance().RegisterEvent<ItemPosChangeArg>(
        [&](const ItemPosChangeArg&) { moveTime = eng::Time::TimeSinceStart(); });
    // The values at rest have to be read before the move is played; read later they could already
    // include part of the animation.
    const glm::vec3 stayPos = PositionOf(stay0);
    const float drawerY = drawer->LocalPosition().y;
    const glm::vec3 behindLocal = behind->gameObject()->transform().LocalPosition();
    const glm::vec3 behindScale = behind->gameObject()->transform().LocalScale();
    ASSERT_TRUE(PlayMove({1, {1, 0, 0, -1}, {0, 2, 0, -1}}));
    ASSERT_GE(moveTime, 0.0);

    // Each stays empty until its stage is first seen and is not written again, so it holds the
    // first frame of the change and not the last.
    std::optional<double> compound, close, slide, pulse, idle;
    auto since = [&] { return eng::Time::TimeSinceStart() - moveTime; };
    // The result is not used because the loop only samples. It ends at 2.0 s after the move, well
    // past the last expected stage at 1.45 s.
    RunUntil(
        [&] {
            const double t = since();
            if (!compound && !Near(PositionOf(stay0), stayPos)) compound = t;
            if (!close && std::abs(drawer->LocalPosition().y - drawerY) > 1e-4f) close = t;
            // The position relative to the parent is compared, so a movement of the parent is not
            // taken for the item's own slide.
            if (!slide && !Near(behind->gameObject()->transform().LocalPosition(), behindLocal))
                slide = t;
            if (!pulse && !Near(behind->gameObject()->transform().LocalScale(), behindScale))
                pulse = t;
            if (!idle && Level().MagicState == LevelState::Play) idle = t;
            return t > 2.0;
        },
        3.0f);
    // A change is noticed on a frame and not at its exact time. With 0.03 s of slack, the 0.25 s
    // stage may be seen from 0.22 s to 0.28 s.
    constexpr double kFrameSlack = 0.03;
    ASSERT_TRUE(compound && close && slide && pulse && idle);
    EXPECT_NEAR(*compound, 0.25, kFrameSlack);
    EXPECT_NEAR(*close, 0.75, kFrameSlack);
    EXPECT_NEAR(*slide, 0.95, kFrameSlack);
    EXPECT_NEAR(*pulse, 1.45, kFrameSlack);
    EXPECT_NEAR(*idle, 1.45, kFrameSlack);
    EXPECT_TRUE(stay1->IsReadyRecycle);
    // The 2 that stood in layer 1 is now in the front layer of the model as well, not just in the
    // picture.
    EXPECT_EQ(Level().GetItemID({0, 0, 0, -1}), 2);
}

TEST_F(PlayableTest, DeadEndTipPausesTheLevel) {
    StartLevel(3);
    ASSERT_GE(Level().BoxHierarchy, 2);
    // The dead end is reached through drawer 3, so the level has to have its four drawers.
    ASSERT_EQ(View().boxComponents.size(), 4u);
    // After moving drawer 3's only front item, its row behind slides forward and every front is
    // full.
    ASSERT_TRUE(PlayIntoDeadEnd());
    ASSERT_TRUE(RunUntil([&] { return MainWindow::Instance()->IsTipShown(); }, 3.0f));
    EXPECT_EQ(Level().State.Value(), LevelState::Pause);
    // Read once the tip is up. Three seconds of running time would lower it if the pause did not
    // hold the countdown.
    const int left = Level().LeftSecTime.Value();
    Seconds(3.0f);
    EXPECT_EQ(Level().LeftSecTime.Value(), left) << "the countdown ran on under the tip";
}

TEST_F(PlayableTest, LockedDrawerUnlocksAfterTwelveRemovedItems) {
    StartLevel(10);
    ASSERT_FALSE(Level().UnlockBoxList.empty());
    const int locked = Level().UnlockBoxList.front();
    auto box = Level().BoxInfoList[static_cast<std::size_t>(locked)];
    // The lock has to start at its full count, or the number of steps checked below would not be
    // the whole way to open.
    ASSERT_EQ(box->LeftUnlockCount.Value(), LevelInfoData::LockedBoxUnlockCount);
    int removed = 0;
    std::vector<int> removedAtStep;
    UnregisterList handles;
    // An item counts as removed when its move has an empty target. Moves between slots pass
    // through the same list and are left out.
    auto countRemovals = [&](const MoveItemList& list) {
        for (const MoveItemArg& m : *list)
            if (m.toItemPosInfo.IsEmpty()) ++removed;
    };
    handles.Add(App::Instance().RegisterEvent<ItemPosChangeArg>(
        [&](const ItemPosChangeArg& e) { countRemovals(e.moveItemList); }));
    // Items leave the board through two kinds of event, a completed move and a removal; counting
    // one alone would put the total too low.
    handles.Add(App::Instance().RegisterEvent<RemoveItemInfo>(
        [&](const RemoveItemInfo& e) { countRemovals(e.MoveItemInfoList); }));
    // Notes how many items were gone at each change of the lock's count, which ties every step to
    // its number of removals.
    handles.Add(box->LeftUnlockCount.Register([&](int) { removedAtStep.push_back(removed); }));
    bool keySeen = false;
    AutoPlayer player;
    const bool unlocked = RunUntil(
        [&] {
            player.Tick();
            // The key is searched for in every step and the finding is kept, because a key in
            // flight is active for a while and could be inactive again by the time the lock opens.
            for (const auto& root : eng::Scene::Active().Roots())
                if (eng::GameObject* pool = root.get(); pool->Name() == "Pool")
                    for (const auto& child : pool->Children())
                        if (child->Name() == "Key(Clone)" && child->IsActiveSelf()) keySeen = true;
            // A failed level ends the wait too, so a lost game is reported at once and not after
            // the full time; the next check tells the two endings apart.
            return box->LeftUnlockCount.Value() == 0 || Level().State.Value() == LevelState::Fail;
        },
        60.0f);
    ASSERT_TRUE(unlocked && box->LeftUnlockCount.Value() == 0) << "removed " << removed;
    // Twelve items in threes make four steps. The first may come at 3 removed items or later, the
    // second at 6, the third at 9 and the fourth at 12.
    ASSERT_EQ(removedAtStep.size(), 4u);
    for (std::size_t i = 0; i < removedAtStep.size(); ++i)
        EXPECT_GE(removedAtStep[i], 3 * static_cast<int>(i + 1));
    EXPECT_TRUE(keySeen) << "no key flew to the lock";
    // The model reaches 0 first and the drawer's view opens afterwards, so the view gets two more
    // seconds.
    EXPECT_TRUE(RunUntil(
        [&] { return View().boxComponents[static_cast<std::size_t>(locked)]->isOpen; }, 2.0f));
}

TEST_F(PlayableTest, ChangePropAnimatesAndEndsInTheChangedModel) {
    StartLevel(3);
    Progress().ChangeCount.SetValue(1);
    // Filled with a copy of the list in the event, because the slots are needed long after the
    // event has been handled.
    std::vector<ItemPosInfo> changed;
    UnregisterHandle listen = App::Instance().RegisterEvent<ChangeItemInfo>(
        [&](const ChangeItemInfo& e) { changed = *e.changeItemPosInfoList; });
    const auto button = AutoPlayer::ControlScreenPoint(*MainWindow::Instance()->btnChange.Get());
    ASSERT_TRUE(button);
    Tap(*button);
    ASSERT_FALSE(changed.empty()) << "the change button did not reach the command";
    EXPECT_EQ(Progress().ChangeCount.Value(), 0);
    EXPECT_EQ(Level().MagicState, LevelState::ShowMagic);
    // Long enough for the views to have turned into the changed item and short enough for the
    // change to be still under way, before the final kinds appear.
    Seconds(0.7f);
    for (const ItemPosInfo& pos : changed) {
        auto view = View().GetItemComponent(pos);
        ASSERT_TRUE(view) << pos.ToString();
        EXPECT_EQ(view->ItemID, LevelInfoData::ChangedItemID);
    }
    ASSERT_TRUE(RunUntil([&] { return Level().MagicState == LevelState::Play; }, 3.0f));
    Seconds(1.6f);
    for (const ItemPosInfo& pos : changed) {
        const int id = Level().GetItemID(pos);
        auto view = View().GetItemComponent(pos);
        // A changed slot can be empty by the end. The model decides: 0 there means that no view
        // may be left standing at that slot.
        if (id == 0) {
            EXPECT_FALSE(view) << pos.ToString();
        } else if (view) {
            EXPECT_EQ(view->ItemID, id) << pos.ToString();
        }
    }
}

// The board holds each kind three times, and its front row has three 1s, two 3s, two 2s and one 4.
// A changed item thus moves a layer forward in the middle of its own change, and afterwards views
// and model must agree slot by slot.
TEST_F(PlayableTest, ItemsChangedWhileTheRowInFrontEmptiesKeepTheirViews) {
    StartLevel(3);
    // Kinds 1, 3 and 2 change (the largest front groups); drawer 3's lone front 4 does not, and
    // behind it waits a 2.
    SetBoard({{{0, 0, 0, -1}, 3}, {{0, 1, 0, -1}, 3}, {{0, 2, 0, -1}, 1},
              {{1, 0, 0, -1}, 1}, {{1, 1, 0, -1}, 1}, {{1, 2, 0, -1}, 2},
              {{2, 0, 0, -1}, 2}, {{2, 0, 1, -1}, 3},
              {{3, 0, 0, -1}, 4}, {{3, 0, 1, -1}, 2}, {{3, 1, 1, -1}, 4}, {{3, 2, 1, -1}, 4}});
    Progress().ChangeCount.SetValue(1);
    ASSERT_TRUE(Click(MainWindow::Instance()->btnChange.Get()));
    ASSERT_EQ(Level().MagicState, LevelState::ShowMagic);
    // Makes sure that the 2 behind the lone 4 is among the changed items; without that the move
    // below would not test a changed item coming forward.
    ASSERT_EQ(Level().GetItemID({3, 0, 1, -1}), LevelInfoData::ChangedItemID);
    // While the items change, the 4 leaves its row and the changed 2 behind it comes forward.
    ASSERT_TRUE(PlayMove({4, {3, 0, 0, -1}, {2, 1, 0, -1}}));
    ASSERT_TRUE(RunUntil([&] { return Level().MagicState == LevelState::Play; }, 3.0f));
    // The model is ready for play before the last views have settled, so the comparison waits.
    Seconds(2.0f);
    // Visits both layers that the board uses: with four drawers that is 4 x 2 x 3 = 24 slots. An
    // item without a view and a view without an item both fail.
    for (int b = 0; b < Level().BoxCount(); ++b)
        for (int l = 0; l < 2; ++l)
            for (int c = 0; c < 3; ++c) {
                const ItemPosInfo pos{b, c, l, -1};
                const int id = Level().GetItemID(pos);
                auto view = View().GetItemComponent(pos);
                if (id > 0) {
                    ASSERT_TRUE(view) << "no view for the item at " << pos.ToString();
                    EXPECT_EQ(view->ItemID, id) << pos.ToString();
                } else {
                    EXPECT_FALSE(view) << "a view without an item at " << pos.ToString();
                }
            }
}

TEST_F(PlayableTest, SortAllPropRebuildsEveryItemFromTheModel) {
    StartLevel(3);
    Progress().SortAllCount.SetValue(1);
    int sorts = 0;
    UnregisterHandle listen =
        App::Instance().RegisterEvent<SortItem>([&](const SortItem&) { ++sorts; });
    const auto button = AutoPlayer::ControlScreenPoint(*MainWindow::Instance()->btnRefresh.Get());
    ASSERT_TRUE(button);
    Tap(*button);
    ASSERT_EQ(sorts, 1);
    // A short wait that lands inside the sort, where the level is busy and the view reports that
    // it is sorting.
    Seconds(0.1f);
    EXPECT_EQ(Level().MagicState, LevelState::ShowMagic);
    EXPECT_TRUE(View().IsSorting());
    // Both ends are awaited: the view finishes its sort and the model leaves its busy state.
    // Either one alone could still find views being rebuilt.
    ASSERT_TRUE(RunUntil(
        [&] { return !View().IsSorting() && Level().MagicState == LevelState::Play; }, 4.0f));
    Seconds(1.5f);
    int modelItems = 0;
    const LevelInfoData& data = Level();
    for (int b = 0; b < data.BoxCount(); ++b)
        for (int k = 0; k < 3; ++k)
            for (int l = 0; l < data.BoxHierarchy; ++l) {
                const ItemPosInfo pos{b, k, l, -1};
                const int id = data.GetItemID(pos);
                // An empty slot asks for no view and is not counted; leftover views show up in the
                // total compared after the loop.
                if (id <= 0) continue;
                ++modelItems;
                auto view = View().GetItemComponent(pos);
                ASSERT_TRUE(view) << pos.ToString();
                EXPECT_EQ(view->ItemID, id);
            }
    // Every item has its view by now, so a larger list would mean that views from before the sort
    // were left in it.
    EXPECT_EQ(static_cast<int>(View().itemComponentList.size()), modelItems);
}

TEST_F(PlayableTest, ClearedLevelViewReleasesEveryListener) {
    StartLevel(1);
    App& app = App::Instance();
    // Kept to look at the old view after the change. The tests below read its listener list, its
    // item state and its root, so the cleared view has to outlive the restart command.
    LevelCtrlView* old = &View();
    // Taken before the restart. Equal numbers afterwards mean that the new view added as many
    // listeners as the old one gave up.
    const std::size_t touch = app.EventListenerCount<TouchEvent>();
    const std::size_t moves = app.EventListenerCount<ItemPosChangeArg>();
    EXPECT_EQ(moves, 1u);
    app.SendCommand<Command_ReStartGame>();
    ASSERT_NE(&View(), old);
    EXPECT_EQ(old->registerEventList.Count(), 0u);
    EXPECT_EQ(old->itemState, ItemState::None);
    EXPECT_FALSE(old->Root()->IsActiveSelf());
    EXPECT_EQ(app.EventListenerCount<TouchEvent>(), touch);
    EXPECT_EQ(app.EventListenerCount<ItemPosChangeArg>(), moves);
    EXPECT_EQ(app.EventListenerCount<SortItem>(), 1u);
    // A move record for a slot nobody stands on: only the live view answers it.
    eng::LogCapture log;
    ItemPosChangeArg stray;
    stray.firstMoveArg = {1, {7, 2, 0, -1}, {7, 1, 0, -1}};
    app.SendEvent(stray);
    int answers = 0;
    for (const auto& record : log.Records())
        if (record.message.find("OnEvent_MoveItem itemComponent is null") != std::string::npos)
            ++answers;
    // One answer comes from the live view. A cleared view that still listened would log the same
    // line and make it two.
    EXPECT_EQ(answers, 1);
}

// The same move made with the mouse and with a finger, as the platform feeds them.
enum class Pointer { Mouse, Finger };

// Runs one drag through the two input roads, using the calls that feed mouse and touch events in
// place of the injected pointer of the other tests. Deriving from PlayableTest brings its helpers
// along but does not run its tests again.
class PointerSourceTest : public PlayableTest, public ::testing::WithParamInterface<Pointer> {
protected:
    // The finger keeps the number 1 from press to release, since the three touch calls have to
    // describe one and the same finger.
    void Down(glm::vec2 p) {
        if (GetParam() == Pointer::Mouse)
            eng::Input::FeedMouseButton(true, p);
        else
            eng::Input::FeedTouchDown(1, p);
    }
    void Move(glm::vec2 p) {
        if (GetParam() == Pointer::Mouse)
            eng::Input::FeedMouseMove(p);
        else
            eng::Input::FeedTouchMove(1, p);
    }
    void Up(glm::vec2 p) {
        if (GetParam() == Pointer::Mouse)
            eng::Input::FeedMouseButton(false, p);
        else
            eng::Input::FeedTouchUp(1, p);
    }
};

TEST_P(PointerSourceTest, DragsAnItemOntoAFreeSlot) {
    StartLevel(1);
    // The first front item and the first free front slot of another drawer.
    std::optional<ItemPosInfo> from, to;
    // Drawers are searched upwards and the free slot is looked for once an item has been found, so
    // the target lies in a later drawer than the item. Free slots in earlier drawers are passed
    // over.
    for (int b = 0; b < Level().BoxCount(); ++b)
        for (int k = 0; k < 3; ++k) {
            const ItemPosInfo pos{b, k, 0, -1};
            if (!from && Level().GetItemID(pos) > 0) from = pos;
            if (from && !to && b != from->boxIndex && Level().GetItemID(pos) == 0) to = pos;
        }
    ASSERT_TRUE(from && to);
    // The item's number is read before the drag, because its slot reads 0 once the move is made.
    const MoveItemArg move{Level().GetItemID(*from), *from, *to};
    const auto press = AutoPlayer::ItemScreenPoint(move.fromItemPosInfo);
    ASSERT_TRUE(press);
    Down(*press);
    Frame();
    ASSERT_TRUE(View().touchItem) << "the press did not pick the item up";
    glm::vec2 pointer = *press;
    // Each new point depends on where the pointer is now, and an empty answer means there is no
    // further step. The upper limit keeps a drag that does not arrive from running on.
    for (int step = 0; step < AutoPlayer::kMaxDragSteps; ++step) {
        const auto next = AutoPlayer::NextDragPoint(*to, pointer, step);
        if (!next) break;
        pointer = *next;
        Move(pointer);
        Frame();
    }
    // Counted from just before the release, so the one expected move is the drop itself.
    int moves = 0;
    UnregisterHandle listen =
        App::Instance().RegisterEvent<ItemPosChangeArg>([&](const ItemPosChangeArg&) { ++moves; });
    Up(pointer);
    Frame();
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(Level().GetItemID(move.toItemPosInfo), move.itemID);
    EXPECT_EQ(Level().GetItemID(move.fromItemPosInfo), 0);
}

INSTANTIATE_TEST_SUITE_P(MouseAndFinger, PointerSourceTest,
                         ::testing::Values(Pointer::Mouse, Pointer::Finger));

// A drawer's reward, end to end: the triple that shows it, the press on it, the reward window
// (level paused) and its collect, which pays once; then the layers behind come forward.
struct RewardCase {
    const char* name;
    bool prop;
    // Decides the total and the amount when the reward is a currency. For a prop reward neither is
    // taken from it, so the value in that case makes no difference to the payment checked.
    CurrencyType currency;
};
// GoogleTest finds this by the argument's type and uses it to show the case by its name in
// messages instead of as raw bytes.
void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }

class RewardTest : public PlayableTest, public ::testing::WithParamInterface<RewardCase> {
protected:
    // Plays the triple on drawer 0 of level 5 that shows the case's reward; the drawer.
    std::shared_ptr<BoxInfo> ShowReward() {
        // The checks in this function are EXPECTs because it returns a value; an ASSERT can be
        // used only in a function that returns void.
        StartLevel(5, VeskGames::AdProviderKind::Local);
        EXPECT_GE(Level().BoxHierarchy, 2);
        Progress().specialBoxInfo = nullptr;
        // Sets the flags so that the next triple shows the kind of reward the case asks for: one
        // branch allows a prop, the other forbids it and leaves the currency reward still to be
        // given.
        if (GetParam().prop) {
            Level().SetCanShowProp(true);
            Level().ShowPropTimes = 1;
            Level().propItem = false;
        } else {
            Level().SetCanShowProp(false);
            Progress().specialItem = false;
        }
        // Drawer 0 holds 1 1 _ with 2 3 behind, and drawer 1 holds 1 4. Moving that 1 into slot 2
        // completes the triple, and the 2 is what later shows that the row behind came forward.
        SetBoard({{{0, 0, 0, -1}, 1},
                  {{0, 1, 0, -1}, 1},
                  {{0, 0, 1, -1}, 2},
                  {{0, 1, 1, -1}, 3},
                  {{1, 0, 0, -1}, 1},
                  {{1, 1, 0, -1}, 4}});
        EXPECT_TRUE(RunUntil([&] { return Playable(); }, 3.0f));
        EXPECT_TRUE(PlayMove({1, {1, 0, 0, -1}, {0, 2, 0, -1}}));
        const std::shared_ptr<BoxInfo> box = Level().BoxInfoList[0];
        EXPECT_TRUE(GetParam().prop ? box->isShowProp : box->isShowSpecial);
        EXPECT_EQ(Level().GetItemID({0, 0, 0, -1}), 0) << "a reward holds the layers behind back";
        // Set after the triple has shown the reward, so the case's currency stands whatever the
        // game had chosen. The window reads it when it is opened by the press.
        Progress().specialCurrency = GetParam().currency;
        prop_ = box->propState();
        EXPECT_TRUE(RunUntil([&] { return Playable(); }, 3.0f));
        return box;
    }
    // The total the case's reward goes to.
    int Total() {
        // The drawer draws its next prop when the window has closed: the one it showed counts.
        if (GetParam().prop) return Progress().propCountDic.at(prop_)->Value();
        return GetParam().currency == CurrencyType::Star ? Progress().StarCount.Value()
                                                         : Progress().GoldCount.Value();
    }
    int Amount() const {
        if (GetParam().prop) return LevelDesignData::RewardGetProp;
        return GetParam().currency == CurrencyType::Star ? LevelDesignData::RewardGetStar
                                                         : LevelDesignData::RewardGetGold;
    }
    // Holds the prop on show from ShowReward onwards; Total looks its stock up with it, so
    // ShowReward has to run first.
    PropState prop_ = PropState::Clear;
    // Presses the shown reward where the autoplayer would, and waits for the window to pause.
    RewardWindow* PressReward() {
        const auto point = AutoPlayer::RewardScreenPoint();
        EXPECT_TRUE(point) << "no point of the shown reward takes a press";
        // The failed check above does not leave the function, so it returns here before the point
        // is used. Callers assert the window and stop on null.
        if (!point) return nullptr;
        Tap(*point);
        EXPECT_TRUE(RunUntil([&] { return Level().State.Value() == LevelState::Pause; }, 2.0f));
        EXPECT_TRUE(WindowMgr::Instance().IsOpen("RewardWindow"));
        return RewardWindow::Instance();
    }
};

TEST_P(RewardTest, PressOpensTheWindowWhoseCollectPaysOnceAndFreesTheLayersBehind) {
    const std::shared_ptr<BoxInfo> box = ShowReward();
    // Taken with the reward on show but not yet pressed, so every later difference is what the
    // reward itself paid.
    const int before = Total();
    RewardWindow* window = PressReward();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->txtCoin.Get()->GetText(), std::to_string(Amount()));
    // The expected sprite follows the case: the icon of the drawer's prop, or the name for stars
    // or coins.
    const char* icon = GetParam().prop ? PropIconSprite(box->propState()).data()
                       : GetParam().currency == CurrencyType::Star ? "stars"
                                                                   : "coins";
    ASSERT_TRUE(window->imgCoin.Get()->GetSprite());
    EXPECT_EQ(window->imgCoin.Get()->GetSprite()->name, icon);
    EXPECT_EQ(Total(), before) << "paid before the player collected";
    const int clock = Level().LeftSecTime.Value();
    Seconds(2.0f);
    EXPECT_EQ(Level().LeftSecTime.Value(), clock) << "the countdown ran behind the reward window";

    ASSERT_TRUE(Click(window->btnCollect.Get()));
    EXPECT_EQ(Total() - before, Amount());
    EXPECT_EQ(Progress().specialBoxInfo, nullptr);
    ASSERT_TRUE(Click(window->btnCollect.Get()));  // a second tap while it closes pays nothing
    EXPECT_EQ(Total() - before, Amount());
    // Waits for both, since a closed window alone does not show that the level plays on.
    EXPECT_TRUE(RunUntil([&] { return !WindowMgr::Instance().IsOpen("RewardWindow") &&
                                      Level().State.Value() == LevelState::Play; },
                         2.0f));
    EXPECT_FALSE(AutoPlayer::RewardScreenPoint()) << "a collected reward is offered again";
    EXPECT_TRUE(RunUntil([&] { return Level().GetItemID({0, 0, 0, -1}) == 2; }, 4.0f))
        << "the layer behind never came forward";
}

TEST_P(RewardTest, AdvertisementTriplesTheReward) {
    ShowReward();
    const int before = Total();
    RewardWindow* window = PressReward();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Placement(), GetParam().prop ? "Reward_Prop" : "Reward_GoldOrStar");
    ASSERT_TRUE(Click(window->btnDouble.Get()));
    ASSERT_TRUE(WatchAdvertisement());
    // The multiplied amount is the whole payment; the plain amount is not added on top of it.
    EXPECT_EQ(Total() - before, RewardWindow::kAdMultiplier * Amount());
    EXPECT_TRUE(RunUntil([&] { return !WindowMgr::Instance().IsOpen("RewardWindow") &&
                                      Level().State.Value() == LevelState::Play; },
                         2.0f));
    EXPECT_TRUE(RunUntil([&] { return Level().GetItemID({0, 0, 0, -1}) == 2; }, 4.0f));
}

TEST_P(RewardTest, PropsWaitForTheRewardShowThatHoldsTheLayersBack) {
    if (GetParam().prop) GTEST_SKIP() << "a prop reward flies to its button at once, with no show";
    ShowReward();
    RewardWindow* window = PressReward();
    ASSERT_TRUE(window);
    ASSERT_TRUE(Click(window->btnCollect.Get()));
    // The show begins some time after the collect, so it is awaited before anything is said about
    // its length.
    ASSERT_TRUE(RunUntil([&] { return View().isSpecialShow; }, 2.0f));
    // The show outlasts the move's own catch-up; a clear meanwhile would remove items whose
    // views still stand a layer back.
    Seconds(1.2f);
    ASSERT_TRUE(View().isSpecialShow);
    EXPECT_EQ(Level().MagicState, LevelState::ShowMagic);
    // With one in stock, the refusal below comes from the running show and not from an empty
    // stock.
    Progress().ClearCount.SetValue(1);
    ASSERT_TRUE(Click(MainWindow::Instance()->btnClear.Get()));
    EXPECT_EQ(Progress().ClearCount.Value(), 1) << "the clear prop acted during the show";
    ASSERT_TRUE(RunUntil([&] { return !View().isSpecialShow; }, 3.0f));
    // The level is released after the show has ended, so props are usable again a moment later.
    ASSERT_TRUE(RunUntil([&] { return Level().MagicState == LevelState::Play; }, 2.0f));
}

// A reward pressed as another finger opened the shop: the reward window lies over the shop.
TEST_P(RewardTest, CollectingOverTheShopLeavesTheLevelPausedForIt) {
    const std::shared_ptr<BoxInfo> box = ShowReward();
    // The shop opens first and the reward window second, which puts the reward on top. Closing the
    // upper window must not end a pause that the lower one still needs.
    BuyPropWindow::Instance()->OpenThis(PropState::SortAll);
    ASSERT_TRUE(RunUntil([] { return WindowMgr::Instance().IsOpen("BuyPropWindow"); }, 1.0f));
    Seconds(0.5f);
    if (GetParam().prop)
        RewardWindow::Instance()->OpenThis(box->propState(), box);
    else
        RewardWindow::Instance()->OpenThis(GetParam().currency, box);
    ASSERT_TRUE(RunUntil([] { return WindowMgr::Instance().IsOpen("RewardWindow"); }, 1.0f));
    Seconds(0.5f);
    ASSERT_TRUE(Click(RewardWindow::Instance()->btnCollect.Get()));
    ASSERT_TRUE(RunUntil([] { return !WindowMgr::Instance().IsOpen("RewardWindow"); }, 2.0f));
    Seconds(0.5f);
    // Half a second after the reward window has closed the level still has to be paused; it goes
    // back to play when the shop is closed as well.
    EXPECT_EQ(Level().State.Value(), LevelState::Pause) << "the countdown runs behind the shop";
    ASSERT_TRUE(Click(BuyPropWindow::Instance()->btnClose.Get()));
    EXPECT_TRUE(RunUntil([&] { return Level().State.Value() == LevelState::Play; }, 2.0f));
}

// Four tests with three cases each make twelve runs, one of them skipped for the prop. The last
// argument turns the case's name into the end of the test's name, so names have to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RewardTest,
    ::testing::Values(RewardCase{"Gold", false, CurrencyType::Gold},
                      RewardCase{"Star", false, CurrencyType::Star},
                      RewardCase{"Prop", true, CurrencyType::Gold}),
    [](const ::testing::TestParamInfo<RewardCase>& info) { return std::string(info.param.name); });
