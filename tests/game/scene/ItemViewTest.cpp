// Item views on generated item and drawer templates: every item kind has a template with a mesh,
// placement by layer, the press pulse and slide timings with a fixed step, and the merge and
// removal flights with what they report.
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Template.h"
#include "game/scene/BoxCtrlView.h"
#include "game/scene/ItemCtrlView.h"
#include "game/scene/ItemViewProxy.h"
#include "game/tables/RefItemPrefabConfig.h"
#include "tests/game/scene/SceneViewFixture.h"

namespace {

// Puts pooled item objects into one opened drawer, wraps them in ItemCtrlView, then steps time and
// compares position, scale, colour and state at chosen moments. SetUp makes the drawer before a
// test body runs, and MakeItem ties an item to it, so expected places come from the drawer's own
// anchors. The press, slide, merge and removal calls start an effect that moves on as frames are
// stepped. The flight tests put their own callbacks into the LevelSceneHooks singleton to catch
// what an effect sends out.
class ItemViewTest : public SceneViewFixture {
protected:
    void SetUp() override {
        SceneViewFixture::SetUp();
        auto t = eng::AssetDatabase::Default().Load<eng::Template>("Prefab/Drawer/Drawer");
        ASSERT_TRUE(t);
        eng::GameObject& root = t->Instantiate(scene);
        root.transform().SetPosition({0.0f, 2.455f, -4.5f});
        drawer = std::make_shared<BoxCtrlView>(root);
        drawer->LoadData(std::make_shared<BoxInfo>(0, 0, BoxType::Normal));
        // The drawer is opened by hand, with no animation to wait for: the sliding part goes to
        // openY and isOpen is set to match. The two belong together, since items take their places
        // inside this part.
        root.Find("Drawer/drawer")->transform().SetLocalPosition({0, BaseBoxCtrlView::openY, 0});
        drawer->isOpen = true;
    }
    // The second number of pos is the slot and the third the layer, so {0, 2, 1} stands behind {0,
    // 2, 0}. With movePos false the caller chooses the starting position itself.
    std::shared_ptr<ItemCtrlView> MakeItem(const ItemPosInfo& pos, bool movePos = true) {
        eng::GameObject* o = ObjectPool::Instance().Get("Item", "Apple", false);
        EXPECT_NE(o, nullptr);
        auto view = ItemCtrlView::Create(*o);
        view->LoadData();
        view->SetItemID(1);
        view->SetPosInfo(pos, drawer, movePos);
        return view;
    }
    std::shared_ptr<BoxCtrlView> drawer;
};

TEST_F(ItemViewTest, EveryItemKindHasATemplateWithAMesh) {
    // Without this, an empty table would let the loop below pass with nothing checked.
    ASSERT_FALSE(RefItemPrefabConfig::cacheMap.Empty());
    for (const auto& [id, row] : RefItemPrefabConfig::cacheMap) {
        eng::GameObject* o = ObjectPool::Instance().Get(row->PrefabPath, row->Name, false);
        ASSERT_NE(o, nullptr) << "item " << id << " " << row->PrefabPath << "/" << row->Name;
        EXPECT_NE(o->GetComponentInChildren<eng::MeshRenderer>(true), nullptr) << row->Name;
        ObjectPool::Instance().Recycle(o, true);
    }
}

TEST_F(ItemViewTest, WrappingMakesItTouchableAndPointsTheProxyAtTheNewView) {
    auto first = MakeItem({0, 0, 0});
    eng::GameObject* o = first->gameObject();
    EXPECT_EQ(o->Layer(), eng::Layers::NameToLayer("Event"));
    auto* collider = o->GetComponent<eng::BoxCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->IsTrigger());
    EXPECT_EQ(collider->Size(), glm::vec3(0.45f, 0.5f, 0.8f));
    EXPECT_EQ(
        o->GetComponent<eng::EventTrigger>()->ListenerCount(eng::EventTriggerType::PointerDown),
        1u);
    // The proxy holds the view weakly, so lock() must give back the very view made last.
    EXPECT_EQ(o->GetComponent<ItemViewProxy>()->view.lock(), first);
    // A pooled object wrapped again: one set of handlers, one vanish effect, proxy on the new view.
    auto second = ItemCtrlView::Create(*o);
    EXPECT_EQ(o->GetComponent<ItemViewProxy>()->view.lock(), second);
    EXPECT_EQ(
        o->GetComponent<eng::EventTrigger>()->ListenerCount(eng::EventTriggerType::PointerDown),
        1u);
    int effects = 0;
    // The comparison adds 0 or 1. A second wrap that attached its own vanish effect would bring
    // the sum to 2.
    for (std::size_t i = 0; i < o->ChildCount(); ++i)
        effects += o->GetChild(i).Name() == "FX_Disappear(Clone)";
    EXPECT_EQ(effects, 1);
}

TEST_F(ItemViewTest, LayersStackBehindTheAnchorFrontLightBackGrey) {
    auto front = MakeItem({0, 2, 0});
    auto back = MakeItem({0, 2, 1});
    EXPECT_EQ(front->gameObject()->transform().Parent(), drawer->transF());
    const glm::vec3 a = drawer->AnchorLocalPosition(2);
    EXPECT_EQ(front->gameObject()->transform().LocalPosition(), a);
    // Layers step along the drawer's local y, by 0.837 for layer 1. In the world the same step
    // shows up as depth, which the z check at the end relies on.
    EXPECT_NEAR(back->gameObject()->transform().LocalPosition().y, a.y + 0.837f, 1e-5);
    EXPECT_EQ(front->CurrentColor(), glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(back->CurrentColor(), glm::vec4(0.5f, 0.5f, 0.5f, 1));
    // The layer behind is further into the cabinet, away from the camera.
    EXPECT_GT(back->gameObject()->transform().Position().z,
              front->gameObject()->transform().Position().z);
}

TEST_F(ItemViewTest, PressPulseLightsAfterOneStepAndEndsAfterThree) {
    auto item = MakeItem({0, 1, 0});
    // The item starts grey so that the change to white further down can only come from the pulse.
    item->ShowNoTouchMaterial();
    item->ShowScale(0.05f);
    Frames(3);  // 0.05 s
    EXPECT_EQ(item->CurrentColor(), glm::vec4(0.5f, 0.5f, 0.5f, 1));
    // Seven frames of 1/60 s have now passed, which is 0.05 s of delay and one pulse step of 1/15
    // s. The x scale reaches 1.4 here, 0.7 four frames later and 1.0 after four more, while z
    // stays at 1.
    Frames(4);  // 0.05 + 1/15 s
    EXPECT_EQ(item->CurrentColor(), glm::vec4(1, 1, 1, 1));
    EXPECT_NEAR(item->gameObject()->transform().LocalScale().x, 1.4f, 1e-3);
    Frames(4);
    EXPECT_NEAR(item->gameObject()->transform().LocalScale().x, 0.7f, 1e-3);
    EXPECT_NEAR(item->gameObject()->transform().LocalScale().z, 1.0f, 1e-6);
    Frames(4);  // 0.05 + 3/15 s
    EXPECT_NEAR(item->gameObject()->transform().LocalScale().x, 1.0f, 1e-4);

    // This one stands on layer 1 and is lit first. No frame is stepped before the check, so the
    // grey must be set inside ShowScale and not by the pulse.
    auto behind = MakeItem({0, 2, 1});
    behind->ShowLightMaterial();
    behind->ShowScale(0.05f);
    EXPECT_EQ(behind->CurrentColor(), glm::vec4(0.5f, 0.5f, 0.5f, 1))
        << "other layers go grey at once";
}

TEST_F(ItemViewTest, SlideShowsALayerOneItemOnArrivalAndIgnoresDeeperLayers) {
    auto deep = MakeItem({0, 0, 2});
    deep->gameObject()->SetActive(false);
    // With a slide time of zero, ten frames are ample for a layer 2 item to appear if the slide
    // acted on it.
    deep->MoveInitPos(0.0f);
    Frames(10);
    EXPECT_FALSE(deep->IsShown());

    // The item starts at {2, 2, 2}, away from its slot, so ending at the anchor proves that the
    // slide moved it.
    auto item = MakeItem({0, 0, 1}, false);
    item->gameObject()->transform().SetLocalPosition({2, 2, 2});
    item->gameObject()->SetActive(false);
    item->MoveInitPos(0.45f);
    Seconds(0.45);
    EXPECT_FALSE(item->IsShown());
    // The item is still hidden when the 0.45 s slide time is over and must be shown 0.05 s later.
    // The extra frame absorbs rounding in the summed steps.
    Seconds(0.05 + 1.0 / 60);
    EXPECT_TRUE(item->IsShown());
    const glm::vec3 expected = drawer->AnchorLocalPosition(0) + glm::vec3(0, 0.837f, 0);
    EXPECT_NEAR(glm::length(item->gameObject()->transform().LocalPosition() - expected), 0.0f,
                1e-4);
}

TEST_F(ItemViewTest, MergeFliesIntoTheVanishEffectUnlocksReportsStarsAndClears) {
    std::vector<std::pair<glm::vec3, int>> stars;
    std::vector<glm::vec3> texts;
    // The callback captures locals of this test by reference, so it may only run while the test
    // body does.
    LevelSceneHooks::Instance().showStartEffect = [&](glm::vec3 p, int n) {
        stars.emplace_back(p, n);
    };
    LevelSceneHooks::Instance().showEffect = [&](glm::vec3 p) { texts.push_back(p); };
    auto item = MakeItem({0, 0, 0});
    item->ShowCompoundEffect(0.25f, true, 3);
    // The flag goes up as soon as the effect is started, before any time passes, while State stays
    // InUse until the whole effect is over.
    EXPECT_TRUE(item->IsReadyRecycle);
    const glm::vec3 end = drawer->DisappearPosition();
    // The first 0.25 is the delay passed in, the second the flight. The item has arrived at 0.5 s,
    // yet nothing may be reported before 0.75 s.
    Seconds(0.25 + 0.25);
    EXPECT_NEAR(glm::length(item->gameObject()->transform().Position() - end), 0.0f, 1e-4);
    EXPECT_TRUE(stars.empty());
    Seconds(0.25);  // CompoundTime after arrival
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_EQ(stars[0].second, 3);
    EXPECT_NEAR(glm::length(stars[0].first - end), 0.0f, 1e-4);
    EXPECT_EQ(texts.size(), 1u);
    // The mesh is already off at this point although the view still counts as in use. It clears
    // about 0.1 s later.
    EXPECT_FALSE(item->meshRenderer()->gameObject().IsActiveSelf());
    EXPECT_EQ(item->State, ItemState::InUse);
    Seconds(0.1 + 1.0 / 60);
    EXPECT_EQ(item->State, ItemState::None);
    EXPECT_FALSE(item->IsShown());
}

TEST_F(ItemViewTest, PlainMergeReportsNothingAndHiddenItemsStartNothing) {
    int reports = 0;
    LevelSceneHooks::Instance().showStartEffect = [&](glm::vec3, int) { ++reports; };
    LevelSceneHooks::Instance().showEffect = [&](glm::vec3) { ++reports; };
    auto hidden = MakeItem({0, 1, 0});
    hidden->gameObject()->SetActive(false);
    hidden->ShowCompoundEffect(0.0f, true, 5);
    // An inactive item refuses the effect altogether: the flag stays down, and its star count of 5
    // must not reach the hooks during the second stepped below.
    EXPECT_FALSE(hidden->IsReadyRecycle);
    auto item = MakeItem({0, 0, 0});
    item->ShowCompoundEffect(0.0f, false, 0);
    Seconds(1.0);
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(item->State, ItemState::None);
}

TEST_F(ItemViewTest, RemovalFliesToTheEndPointAndOutlivesItsOwnerList) {
    std::vector<int> stars;
    LevelSceneHooks::Instance().showStartEffect = [&](glm::vec3, int n) { stars.push_back(n); };
    // A weak pointer lets the test see when the view dies without keeping it alive itself.
    std::weak_ptr<ItemCtrlView> watch;
    const glm::vec3 endPos{0.0f, 5.0f, -8.0f};
    {
        auto item = MakeItem({0, 1, 0});
        watch = item;
        item->ShowRemoveEffect(0.25f, endPos, false, 2);
    }  // the level controller lets go of removed views at once
    // The test's only strong pointer went with the block above, so the running effect has to keep
    // the view alive until it ends.
    ASSERT_FALSE(watch.expired());
    Seconds(0.25 + 1.25);
    EXPECT_NEAR(glm::length(watch.lock()->gameObject()->transform().Position() - endPos), 0.0f,
                1e-3);
    // After arrival at 1.5 s come 0.25 s up to the report and 0.1 s up to the clearing, plus two
    // spare frames. By then the last owner must have let go, or the weak pointer would not be
    // expired.
    Seconds(0.25 + 0.1 + 2.0 / 60);
    EXPECT_EQ(stars, std::vector<int>{2});
    EXPECT_TRUE(watch.expired());
}

}  // namespace
