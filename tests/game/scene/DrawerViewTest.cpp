// Drawer and collector views on the generated drawer template: every part the views look for,
// slide timings with a fixed step, close-reopen, lock steps with key flights, rewards, the drop
// hit test, the level-end order key, collector counts and the marks along the collector's bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CoDelegator.h"
#include "game/progress/LevelDesignData.h"
#include "game/scene/BoxCtrlView.h"
#include "game/scene/BoxLockProxy.h"
#include "game/scene/OneBoxCtrlView.h"
#include "tests/game/scene/SceneViewFixture.h"

namespace {

// Each test keeps the drawer's root and builds the view on it, so it can drive the view and then
// read the same objects directly. Time moves only through the fixture's Frames and Seconds; one
// frame is 1/60 s.
class DrawerViewTest : public SceneViewFixture {
protected:
    // The position is set before the root is handed back, so a view built on the result already
    // finds the final placement. The sort key test depends on this.
    eng::GameObject& MakeDrawer(glm::vec3 position = {0.0f, 2.0f, -4.5f}) {
        auto t = eng::AssetDatabase::Default().Load<eng::Template>("Prefab/Drawer/Drawer");
        EXPECT_TRUE(t) << "Prefab/Drawer/Drawer did not load";
        eng::GameObject& o = t->Instantiate(scene);
        o.transform().SetPosition(position);
        return o;
    }
    // Reads the local y, so the result is the same wherever the root was placed and can be
    // compared with closeY and openY directly. An ordinary drawer slides its "drawer" part, a
    // collector slides "drawer2", hence the parameter.
    static float DrawerY(eng::GameObject& root, const char* part = "Drawer/drawer") {
        return root.Find(part)->transform().LocalPosition().y;
    }
};

TEST_F(DrawerViewTest, TemplateHasEveryPartTheViewsUse) {
    eng::GameObject& d = MakeDrawer();
    const char* paths[] = {"Drawer",
                           "Drawer/drawer",
                           "Drawer/drawer/outline",
                           "Drawer/drawer2",
                           "Drawer/wall",
                           "Drawer/Lock",
                           "Drawer/Lock/chain1",
                           "Drawer/Lock/chain2",
                           "Drawer/Lock/lock1",
                           "Drawer/Lock/FX_chainBroken1",
                           "Drawer/Lock/FX_chainBroken2",
                           "Drawer/Lock/FX_Unlock",
                           "Drawer/Lock/lock1/lock/LockNumUI/locknum/Canvas/bg/Text",
                           "Drawer/drawer/Lock",
                           "Drawer/drawer/Coins",
                           "Drawer/drawer/Stars",
                           "Drawer/drawer/PropUI",
                           "Drawer/drawer/PropUI/prop/Canvas/icon",
                           "Drawer/drawer/FX_Tip",
                           "Drawer/FX_Disappear",
                           "GuidePos",
                           "Drawer/drawer2/SoloItemUI",
                           "Drawer/drawer2/SoloItemUI/item/Canvas/num/Text",
                           "Drawer/drawer2/SoloItemUI/item/Canvas/fillbg/fill",
                           "Drawer/drawer2/SoloItemUI/item/Canvas/fillbg/Num"};
    // A non-fatal check, so one run reports every missing path. The other tests dereference the
    // results of Find without checking, which makes this the place where a renamed part shows up
    // with its name.
    for (const char* p : paths) EXPECT_NE(d.Find(p), nullptr) << p;

    struct Target {
        const char* path;
        const char* tag;
    };
    // The tags are singular where the object names are plural, such as "Coin" on Coins. The null
    // check is fatal because the lines after it dereference the object.
    for (const Target& t :
         {Target{"Drawer/drawer/Lock", "Lock"}, Target{"Drawer/drawer/Coins", "Coin"},
          Target{"Drawer/drawer/Stars", "Star"}, Target{"Drawer/drawer/PropUI", "Prop"}}) {
        eng::GameObject* o = d.Find(t.path);
        ASSERT_NE(o, nullptr) << t.path;
        EXPECT_EQ(o->Tag(), t.tag) << t.path;
        EXPECT_NE(o->GetComponent<BoxLockProxy>(), nullptr) << t.path;
        EXPECT_NE(o->GetComponent<eng::EventTrigger>(), nullptr) << t.path;
        EXPECT_NE(o->GetComponent<eng::BoxCollider>(), nullptr) << t.path;
    }
    for (const char* fx : {"Drawer/Lock/FX_chainBroken1", "Drawer/Lock/FX_chainBroken2",
                           "Drawer/Lock/FX_Unlock", "Drawer/drawer/FX_Tip", "Drawer/FX_Disappear"})
        EXPECT_NE(d.Find(fx)->GetComponentInChildren<eng::ParticleSystem>(true), nullptr) << fx;

    eng::Animator* lockAnimator = d.Find("Drawer/Lock")->GetComponent<eng::Animator>();
    ASSERT_NE(lockAnimator, nullptr);
    ASSERT_NE(lockAnimator->Controller(), nullptr);
    // One matching transition is enough, wherever it stands in the list. Without a "Use" trigger
    // the lock could not leave its idle state, which the lock step test checks at count 2.
    bool useTrigger = false;
    for (const auto& tr : lockAnimator->Controller()->transitions)
        useTrigger |= tr.trigger == "Use";
    EXPECT_TRUE(useTrigger);

    // Both view kinds are built on the same template but pick different parts of it: the ordinary
    // drawer ends up with three slots, the collector with one.
    BoxCtrlView drawer(d);
    OneBoxCtrlView collector(MakeDrawer());
    EXPECT_EQ(drawer.ItemSetList.size(), 3u);
    EXPECT_EQ(collector.ItemSetList.size(), 1u);
    for (const auto& a : drawer.ItemSetList)
        EXPECT_NE(a->gameObject().GetComponent<eng::BoxCollider>(), nullptr);
    // One handle per theme on both drawer parts.
    EXPECT_EQ(d.Find("Drawer/drawer")->transform().ChildCount() >= 6, true);
}

TEST_F(DrawerViewTest, OpenSlidesOnceWithOvershootAndLockedDrawerStaysShut) {
    eng::GameObject& root = MakeDrawer();
    BoxCtrlView view(root);
    auto info = std::make_shared<BoxInfo>(0, 0, BoxType::Normal);
    // The second BoxInfo argument is the number of unlocks left. With 0 the drawer may open, but
    // loading alone leaves it shut until OpenBox is called.
    view.LoadData(info);
    EXPECT_FLOAT_EQ(DrawerY(root), BaseBoxCtrlView::closeY);
    EXPECT_TRUE(view.IsLockTargetShown());
    view.OpenBox(true);
    view.OpenBox(true);  // already opening: ignored
    // The lock target goes as soon as opening is requested, before a frame has run, so it does not
    // ride along with the slide.
    EXPECT_FALSE(view.IsLockTargetShown());
    Frames(10);  // 1/6 s: the main slide is done
    EXPECT_NEAR(DrawerY(root), BaseBoxCtrlView::openY, 1e-3);
    Frames(1);  // the overshoot
    EXPECT_NEAR(DrawerY(root), BaseBoxCtrlView::openYMax, 1e-3);
    Frames(1);
    EXPECT_NEAR(DrawerY(root), BaseBoxCtrlView::openY, 1e-3);
    // A second slide queued by the repeated OpenBox call would still be moving the drawer in this
    // stretch; it has to rest at openY instead.
    Frames(20);
    EXPECT_NEAR(DrawerY(root), BaseBoxCtrlView::openY, 1e-3);

    eng::GameObject& lockedRoot = MakeDrawer({3, 2, -4.5f});
    BoxCtrlView locked(lockedRoot);
    // Two unlocks are left here, so OpenBox has to be refused outright: isOpen stays false as well
    // as the position, and no opening is kept for later.
    auto lockedInfo = std::make_shared<BoxInfo>(1, 2, BoxType::Normal);
    locked.LoadData(lockedInfo);
    locked.OpenBox(true);
    Frames(20);
    EXPECT_FALSE(locked.isOpen);
    EXPECT_FLOAT_EQ(DrawerY(lockedRoot), BaseBoxCtrlView::closeY);
}

TEST_F(DrawerViewTest, CloseOpenClosesAfterTheWaitStaysShutAndDropsRequestsMeanwhile) {
    eng::GameObject& root = MakeDrawer();
    BoxCtrlView view(root);
    view.LoadData(std::make_shared<BoxInfo>(0, 0, BoxType::Normal));
    view.OpenBox(true);
    Frames(15);
    // The request raises isCloseOpen at once but leaves isOpen true, because the drawer still
    // stands open during the wait. Code that asks whether a drawer is busy has to look at both
    // flags.
    view.CloseOpenBox(0.25f);
    EXPECT_TRUE(view.isOpen);
    EXPECT_TRUE(view.isCloseOpen);
    Frames(15);  // 0.25 s: still open
    EXPECT_NEAR(DrawerY(root), BaseBoxCtrlView::openY, 1e-3);
    // Made exactly when the first wait ends. Had it been queued, a second cycle would follow the
    // first, and isCloseOpen would still be true after the last frame, 58 frames or about 0.97 s
    // from the start.
    view.CloseOpenBox(0.0f);  // dropped: one runs
    Frames(12);               // 0.45 s: shut
    EXPECT_NEAR(DrawerY(root), BaseBoxCtrlView::closeY, 1e-3);
    Frames(18);  // 0.75 s: still shut
    EXPECT_NEAR(DrawerY(root), BaseBoxCtrlView::closeY, 1e-3);
    Frames(12);  // 0.95 s: open again
    EXPECT_NEAR(DrawerY(root), BaseBoxCtrlView::openY, 1e-3);
    Frames(1);
    EXPECT_FALSE(view.isCloseOpen);
}

TEST_F(DrawerViewTest, LockStepsPlayTheLockBreakTheChainsAndOpenAtZeroAfterTheKeyFlights) {
    eng::GameObject& root = MakeDrawer();
    BoxCtrlView view(root);
    auto info = std::make_shared<BoxInfo>(0, 3, BoxType::Normal);
    info->UnlockStartPos = {1.0f, 2.5f, -5.0f};
    view.LoadData(info);
    eng::GameObject* chain1 = root.Find("Drawer/Lock/chain1");
    eng::GameObject* chain2 = root.Find("Drawer/Lock/chain2");
    eng::GameObject* lock1 = root.Find("Drawer/Lock/lock1");
    auto* text = root.Find("Drawer/Lock/lock1/lock/LockNumUI/locknum/Canvas/bg/Text")
                     ->GetComponent<eng::Text>();
    auto* animator = root.Find("Drawer/Lock")->GetComponent<eng::Animator>();
    // The count given to BoxInfo appears at once on loading, with no key flight. Flights belong to
    // later changes of LeftUnlockCount.
    EXPECT_EQ(text->GetText(), "3");
    EXPECT_TRUE(chain1->IsActiveSelf());

    struct Step {
        int count;
        bool chain1, chain2, lock1;
    };
    // The expected state once the key has arrived. Going from 3 to 2 leaves all the parts in
    // place, 2 to 1 breaks the first chain, and 1 to 0 removes the second chain and the lock
    // together.
    const Step steps[] = {{2, true, true, true}, {1, false, true, true}, {0, false, false, false}};
    for (const Step& s : steps) {
        // The test changes just the model. The view follows because LoadData subscribed it to this
        // value, so no view method is called in the loop.
        info->LeftUnlockCount.SetValue(s.count);
        Seconds(0.25 + 0.1);  // the key is on its way
        // The key stays a child of the pool's transform both in flight and at rest, so finding it
        // proves nothing by itself. Its active flag tells a flying key from an idle one.
        eng::Transform* key = ObjectPool::Instance().poolTrans.Get()->Find("Key(Clone)");
        ASSERT_NE(key, nullptr);
        EXPECT_TRUE(key->gameObject().IsActiveSelf()) << "the key flies for the count " << s.count;
        EXPECT_EQ(text->GetText(), std::to_string(s.count + 1))
            << "shown only when the key arrives";
        // Brings the time since the change to 1.35 s, just past the arrival at 1.25 s. The text
        // and the chains have to change together at that moment.
        Seconds(1.0);  // 0.25 + 1 s after the change
        EXPECT_EQ(text->GetText(), std::to_string(s.count));
        EXPECT_EQ(chain1->IsActiveSelf(), s.chain1) << s.count;
        EXPECT_EQ(chain2->IsActiveSelf(), s.chain2) << s.count;
        EXPECT_EQ(lock1->IsActiveSelf(), s.lock1) << s.count;
        // At this count no part is switched off, so the animator having left "Idle" is the visible
        // sign that the lock reacted.
        if (s.count == 2) {
            EXPECT_NE(animator->CurrentStateName(), "Idle");
        }
        // Leaves time for the key to return to the pool before the next count asks for one, and in
        // the last step for the drawer to slide open.
        Seconds(0.5);
    }
    EXPECT_TRUE(view.isOpen);
    EXPECT_NEAR(DrawerY(root), BaseBoxCtrlView::openY, 1e-3);
    // One key at a time: each went back to the pool before the next step took it again.
    EXPECT_EQ(ObjectPool::Instance().IdleCount("Key(Clone)"), 1u);
    EXPECT_FALSE(
        ObjectPool::Instance().poolTrans.Get()->Find("Key(Clone)")->gameObject().IsActiveSelf());
}

TEST_F(DrawerViewTest, CountsAboveFourOnlyChangeTheText) {
    eng::GameObject& root = MakeDrawer();
    BoxCtrlView view(root);
    view.LoadData(std::make_shared<BoxInfo>(0, 4, BoxType::Normal));
    // Switched off by hand as a marker: a call that set the chains up again for a high count would
    // turn it back on. ShowLeftUnlock is called directly, so the text changes without waiting for
    // a key.
    root.Find("Drawer/Lock/chain1")->SetActive(false);
    view.ShowLeftUnlock(7);
    EXPECT_EQ(root.Find("Drawer/Lock/lock1/lock/LockNumUI/locknum/Canvas/bg/Text")
                  ->GetComponent<eng::Text>()
                  ->GetText(),
              "7");
    EXPECT_FALSE(root.Find("Drawer/Lock/chain1")->IsActiveSelf());
}

TEST_F(DrawerViewTest, RewardShowsAtTheClosedPointOnceAndClosingHidesIt) {
    eng::GameObject& root = MakeDrawer();
    BoxCtrlView view(root);
    auto info = std::make_shared<BoxInfo>(0, 0, BoxType::Normal);
    view.LoadData(info);
    view.OpenBox(true);
    Frames(15);
    int shown = 0, hidden = 0;
    LevelSceneHooks::Instance().specialShown = [&] { ++shown; };
    LevelSceneHooks::Instance().specialHidden = [&] { ++hidden; };
    // The caller raises the model's flag before asking for the reward; the view takes it down
    // again when the drawer closes for another reason, as checked near the end.
    info->isShowSpecial = true;
    view.CloseOpenBox(0.75f, true);
    view.CloseOpenBox(0.75f, true);  // already showing it
    eng::GameObject* stars = root.Find("Drawer/drawer/Stars");
    // At 0.85 s the wait is over but the drawer is still sliding shut, which takes about 0.2 s.
    // The stars must not appear yet, or the player would see them pop into a half-open drawer.
    Seconds(0.75 + 0.1);
    EXPECT_FALSE(stars->IsActiveSelf());
    Seconds(0.15);  // shut
    EXPECT_TRUE(stars->IsActiveSelf());
    EXPECT_FALSE(root.Find("Drawer/drawer/Coins")->IsActiveSelf());
    Seconds(0.5);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(view.isCloseOpen);

    // A bit over half of the 2 s has passed at the count below. At least one star is left and
    // fewer than five are showing, so they go one after another and not all at the end.
    CoDelegator::Start(view.CoShowSpecialRemove(2.0f));
    Seconds(1.1);
    int visible = 0;
    for (std::size_t i = 0; i < stars->ChildCount(); ++i)
        visible += stars->GetChild(i).IsActiveSelf();
    EXPECT_GT(visible, 0);
    EXPECT_LT(visible, 5);
    Seconds(1.0);

    // The stars were used up one by one, so closing has to switch each of them back on as well as
    // hide their parent. Otherwise the next reward from this drawer would come out empty.
    // IsActiveSelf reads a star's own flag, whatever the parent's state.
    view.OpenBox(false);  // closing for any other reason hides the reward and clears the model
    Seconds(0.3);
    EXPECT_FALSE(stars->IsActiveSelf());
    EXPECT_FALSE(info->isShowSpecial);
    EXPECT_GE(hidden, 1);
    for (std::size_t i = 0; i < stars->ChildCount(); ++i)
        EXPECT_TRUE(stars->GetChild(i).IsActiveSelf());
}

TEST_F(DrawerViewTest, DropHitTestFindsTheSlotUnderTheFingerAsSeenFromTheCamera) {
    eng::GameObject& root = MakeDrawer({0.0f, 2.455f, -4.5f});
    BoxCtrlView view(root);
    view.LoadData(std::make_shared<BoxInfo>(0, 0, BoxType::Normal));
    // Puts the drawer part straight into its open position, so the slots are where a drop would
    // find them and no slide has to be run.
    root.Find("Drawer/drawer")->transform().SetLocalPosition({0, BaseBoxCtrlView::openY, 0});
    const glm::vec3 cam = camera->Position();
    for (int slot = 0; slot < 3; ++slot) {
        const glm::vec3 a =
            view.ItemSetList[static_cast<std::size_t>(slot)]->Position() + glm::vec3(0, 0.2f, 0);
        // Where the view ray to the slot crosses the drag plane y = 3.5.
        const glm::vec3 dir = glm::normalize(a - cam);
        // Scales the ray so that it ends at y = 3.5: the y of the result is cam.y + (3.5 - cam.y).
        // The point is generally not straight above the slot, so GetItemIndex has to allow for the
        // camera's perspective and not just compare x and z.
        const glm::vec3 p = cam + dir * ((3.5f - cam.y) / dir.y);
        EXPECT_EQ(view.GetItemIndex(p), slot) << slot;
    }
    // A point far to the side hits no slot and gives -1, not the nearest one.
    EXPECT_EQ(view.GetItemIndex({6.0f, 3.5f, -6.0f}), -1);
}

TEST_F(DrawerViewTest, SortKeyRanksUpperOuterLeftFirst) {
    struct Case {
        glm::vec3 pos;
        std::int64_t key;
    };
    // The keys fit 1,000,000,000 + 10,000,000 per whole unit of y + 100,000 per whole unit of |x|
    // + 1,000 when x is negative. For (-2.4, 1.7) that is 1 row, 2 units out and left:
    // 1,010,201,000. Fractions are cut towards zero, so y = -0.5 counts as row 0.
    const Case cases[] = {{{-2.4f, 1.7f, 0}, 1'010'201'000},
                          {{2.4f, 1.7f, 0}, 1'010'200'000},
                          {{0.3f, -0.5f, 0}, 1'000'000'000},
                          {{-0.3f, 2.9f, 0}, 1'020'001'000}};
    for (const Case& c : cases) {
        BaseBoxCtrlView view(MakeDrawer(c.pos));
        EXPECT_EQ(view.GetSortID(), c.key);
    }
}

TEST_F(DrawerViewTest, GetOutPulseSquashesAfterItsTurnAndEndsAtThePlacementScale) {
    eng::GameObject& root = MakeDrawer();
    root.transform().SetLocalScale(glm::vec3(0.8f));
    BaseBoxCtrlView view(root);
    view.ShowGetOutEffect(2);
    // Frame 11 is at 0.183 s, just short of the 0.2 s delay for index 2, so the scale must still
    // be untouched.
    Frames(11);  // its turn comes at 2 x 0.1 s
    EXPECT_NEAR(root.transform().LocalScale().x, 0.8f, 1e-4);
    float maxX = 0, minY = 1;
    // Samples each frame and keeps the extremes, so the test need not know in which frame the
    // squash peaks. The start values 0 and 1 lie outside the expected range, so real samples
    // replace them.
    for (int i = 0; i < 16; ++i) {
        Frames(1);
        maxX = std::max(maxX, root.transform().LocalScale().x);
        minY = std::min(minY, root.transform().LocalScale().y);
    }
    EXPECT_NEAR(maxX, 0.88f, 1e-3);  // (1.1, 0.9) times the placement scale
    EXPECT_NEAR(minY, 0.72f, 1e-3);
    EXPECT_NEAR(root.transform().LocalScale().x, 0.8f, 1e-4);
    EXPECT_NEAR(root.transform().LocalScale().z, 0.8f, 1e-4);
}

TEST_F(DrawerViewTest, OutlineStaysWhileHoveredAndGoesShortlyAfter) {
    BaseBoxCtrlView view(MakeDrawer());
    for (int i = 0; i < 10; ++i) {
        // Hovering has to be repeated each frame: a call keeps the outline for about 0.05 s, and
        // the next one, 0.017 s later, renews it. There is no call to end it.
        view.ShowOutLine();
        Frames(1);
        EXPECT_TRUE(view.IsOutlineShown());
    }
    Frames(4);  // 0.05 s after the last hover
    EXPECT_FALSE(view.IsOutlineShown());
}

TEST_F(DrawerViewTest, CollectorCountFillsAndClosesAtZero) {
    eng::GameObject& root = MakeDrawer();
    OneBoxCtrlView view(root);
    // Loading opens a collector by itself, unlike an ordinary drawer, which waits for OpenBox. The
    // first OneBoxInfo argument is the number of layers it has to collect.
    view.LoadData(OneBoxInfo(3, 0));
    EXPECT_EQ(view.CountText(), "3");
    EXPECT_FLOAT_EQ(view.Fill(), 1.0f);
    EXPECT_TRUE(view.isOpen);
    // The marks already exist in the template; loading switches on the first three and the rest
    // off.
    eng::GameObject* ticks = root.Find("Drawer/drawer2/SoloItemUI/item/Canvas/fillbg/Num");
    for (std::size_t i = 0; i < ticks->ChildCount(); ++i)
        EXPECT_EQ(ticks->GetChild(i).IsActiveSelf(), i < 3) << i;
    Seconds(0.3);
    EXPECT_NEAR(DrawerY(root, "Drawer/drawer2"), BaseBoxCtrlView::openY, 1e-3);
    EXPECT_TRUE(view.IsCounterShown());
    // The fill is what remains divided by the starting count, here 1 of 3. It shrinks as layers
    // are collected.
    view.RefreshCount(1);
    EXPECT_NEAR(view.Fill(), 1.0f / 3.0f, 1e-6);
    EXPECT_EQ(view.CountText(), "1");
    // Reaching zero clears isOpen at once, while the slide and the hiding of the counter take
    // until the later check.
    view.RefreshCount(0);
    EXPECT_FALSE(view.isOpen);
    Seconds(0.3);
    EXPECT_NEAR(DrawerY(root, "Drawer/drawer2"), BaseBoxCtrlView::closeY, 1e-3);
    EXPECT_FALSE(view.IsCounterShown());
}

TEST_F(DrawerViewTest, PanelsAreWorldCanvasesAndTheCollectorsMarksSplitItsBar) {
    eng::GameObject& root = MakeDrawer();
    for (const char* path : {"Drawer/Lock/lock1/lock/LockNumUI/locknum/Canvas",
                             "Drawer/drawer2/SoloItemUI/item/Canvas", "Drawer/drawer/PropUI/prop/Canvas"}) {
        eng::GameObject* o = root.Find(path);
        ASSERT_NE(o, nullptr) << path;
        auto* canvas = o->GetComponent<eng::Canvas>();
        ASSERT_NE(canvas, nullptr) << path;
        EXPECT_EQ(canvas->Mode(), eng::RenderMode::WorldSpace) << path;
    }
    const struct {
        int depth;
        std::size_t shown;
    } cases[] = {{3, 3}, {5, 5}, {2, 2}};
    // The views share one root, so the marks of the previous pass are still there. Going from 3 to
    // 5 needs more of them switched on, and from 5 to 2 needs the surplus switched off. ClearData
    // at the end of a pass detaches the old view before the next is built.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        OneBoxCtrlView view(root);
        view.LoadData(OneBoxInfo(c.depth, 0));
        eng::GameObject* marks = root.Find("Drawer/drawer2/SoloItemUI/item/Canvas/fillbg/Num");
        ASSERT_NE(marks, nullptr);
        const eng::Rect bar = eng::RectTransform::Of(&marks->transform())->GetRect();
        std::size_t shown = 0;
        for (std::size_t i = 0; i < marks->transform().ChildCount(); ++i) {
            eng::Transform& mark = marks->transform().GetChild(i);
            if (!mark.gameObject().IsActiveSelf()) continue;
            ++shown;
            // In the middle of the i-th layer's share of the bar.
            const float share = bar.width / static_cast<float>(c.depth);
            // With two layers the marks stand at a quarter and three quarters of the bar's width.
            // The child index is used as the layer index, so the active marks have to be the first
            // children, without gaps.
            EXPECT_NEAR(mark.LocalPosition().x, bar.x + share * (static_cast<float>(i) + 0.5f), 1e-3f) << i;
            EXPECT_NEAR(mark.LocalPosition().y, bar.y + bar.height * 0.5f, 1e-3f) << i;
        }
        EXPECT_EQ(shown, c.shown);
        view.ClearData();
    }
}

TEST_F(DrawerViewTest, ThemeChangeRematerialsTheDrawerAndShowsOnlyItsHandle) {
    eng::GameObject& root = MakeDrawer();
    BoxCtrlView view(root);
    view.LoadData(std::make_shared<BoxInfo>(0, 0, BoxType::Normal));
    auto& design = App::Instance().GetModel<LevelDesignData>();
    const auto& materials = LocalAssetMgr::Instance().matDrawer;
    // Fatal, because theme 2 is used below as an index into this list.
    ASSERT_GE(materials.size(), 3u);
    for (int theme : {2, 0}) {
        // The checks follow without running a frame, so the view has to apply the new theme inside
        // SetValue. The materials and the handle are changed together.
        design.ThemeID.SetValue(theme);
        EXPECT_EQ(root.Find("Drawer")->GetComponent<eng::MeshRenderer>()->SharedMaterial(),
                  materials[static_cast<std::size_t>(theme)]);
        EXPECT_EQ(root.Find("Drawer/drawer")->GetComponent<eng::MeshRenderer>()->SharedMaterial(),
                  materials[static_cast<std::size_t>(theme)]);
        for (int h = 0; h < 6; ++h)
            EXPECT_EQ(root.Find("Drawer/drawer/handle" + std::to_string(h))->IsActiveSelf(),
                      h == theme)
                << theme << " " << h;
    }
    view.ClearData();  // stops following the theme
    // The last theme the view followed was 0, so the material must still be the first one although
    // the model now says 1.
    design.ThemeID.SetValue(1);
    EXPECT_EQ(root.Find("Drawer")->GetComponent<eng::MeshRenderer>()->SharedMaterial(),
              materials[0]);
}

TEST_F(DrawerViewTest, RewardRequestDuringACloseReopenOnlyRecordsTheFlag) {
    eng::GameObject& root = MakeDrawer();
    BoxCtrlView view(root);
    auto info = std::make_shared<BoxInfo>(0, 0, BoxType::Normal);
    view.LoadData(info);
    view.OpenBox(true);
    Frames(15);
    view.CloseOpenBox(0.0f);
    info->isShowSpecial = true;
    // The running cycle was started without a reward and keeps that way; this call leaves its mark
    // in the view's isShowSpecial and nothing else.
    view.CloseOpenBox(0.0f, true);
    EXPECT_TRUE(view.isShowSpecial);
    Seconds(1.0);
    EXPECT_FALSE(root.Find("Drawer/drawer/Stars")->IsActiveSelf())
        << "the running close-reopen shows nothing new";
    // By the timings above, a cycle without a wait takes about 0.7 s, so the first is over by now.
    // What stops this call is the flag that is already set, not a running cycle.
    view.CloseOpenBox(0.0f, true);  // same flag: nothing
    Seconds(1.0);
    EXPECT_FALSE(root.Find("Drawer/drawer/Stars")->IsActiveSelf());
}

TEST_F(DrawerViewTest, PropRewardShowsTheIconOfItsProp) {
    eng::GameObject& root = MakeDrawer();
    BoxCtrlView view(root);
    view.LoadData(std::make_shared<BoxInfo>(0, 0, BoxType::Normal));
    auto* icon = root.Find("Drawer/drawer/PropUI/prop/Canvas/icon")->GetComponent<eng::Image>();
    struct Case {
        PropState state;
        const char* sprite;
    };
    for (const Case c :
         {Case{PropState::Change, "icon_wand"}, Case{PropState::Freezing, "icon_snow"},
          Case{PropState::SortAll, "icon_refresh"}, Case{PropState::Clear, "icon_hammer"}}) {
        // The props are shown one after another without HideSpecial in between, so each call has
        // to replace the icon left by the one before.
        view.ShowSpecial(c.state);
        EXPECT_TRUE(root.Find("Drawer/drawer/PropUI")->IsActiveSelf());
        // Checked first because two null sprites would pass the comparison below. That comparison
        // is by identity, so it also needs the loader to return the same sprite for the same name.
        ASSERT_NE(icon->GetSprite(), nullptr) << c.sprite;
        EXPECT_EQ(icon->GetSprite(), LocalAssetMgr::Instance().Load_UISprite("UI", c.sprite))
            << c.sprite;
    }
    view.HideSpecial();
    EXPECT_FALSE(root.Find("Drawer/drawer/PropUI")->IsActiveSelf());
}

TEST_F(DrawerViewTest, CollectorCloseReopenHidesItsPanelWhileShut) {
    eng::GameObject& root = MakeDrawer();
    OneBoxCtrlView view(root);
    view.LoadData(OneBoxInfo(4, 0));
    // Lets the opening slide that LoadData started finish, so the close-reopen begins from a
    // drawer at rest.
    Seconds(0.3);
    view.CloseOpenBox(0.25f);
    view.CloseOpenBox(0.0f);  // dropped
    Seconds(0.25 + 0.2 + 0.05);
    EXPECT_NEAR(DrawerY(root, "Drawer/drawer2"), BaseBoxCtrlView::closeY, 1e-3);
    EXPECT_FALSE(view.IsCounterShown());
    // At 0.8 s the drawer has begun to reopen and the panel is already back. The slide itself is
    // checked 0.2 s later, after its end at about 0.95 s.
    Seconds(0.3);
    EXPECT_TRUE(view.IsCounterShown());
    Seconds(0.2);
    EXPECT_NEAR(DrawerY(root, "Drawer/drawer2"), BaseBoxCtrlView::openY, 1e-3);
    EXPECT_FALSE(view.isCloseOpen);
}

}  // namespace
