// ObjectPool: one template load per name, "(Clone)" instances, the idle lists' order, where
// recycled instances wait, and a missing template.
#include "game/util/ObjectPool.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/util/LocalAssetMgr.h"

namespace {

// Beside this file, so the test runs the same from ctest and by hand.
std::filesystem::path Fixtures() {
    return std::filesystem::path(__FILE__).parent_path() / "fixtures";
}

// Gives each test an empty active scene, the fixture assets and a newly initialised pool. Init
// comes last in SetUp, when the scene that holds the pool's own object is already active.
class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Scene::SetActive(&scene);
        // The pool is handed no loader of its own, so the shared LocalAssetMgr has to be pointed
        // at the fixtures.
        LocalAssetMgr::Instance().UseDatabase(database);
        pool.Init();
    }
    void TearDown() override {
        // The shared manager outlives this fixture, so it must go back to the default database
        // before the member database is destroyed.
        LocalAssetMgr::Instance().UseDatabase(eng::AssetDatabase::Default());
        scene.Clear();
        eng::Scene::SetActive(nullptr);
    }
    eng::Scene scene;
    eng::AssetDatabase database{Fixtures()};
    ObjectPool pool;
};

TEST_F(ObjectPoolTest, TakingTwiceLoadsOnceAndMakesTwoClones) {
    // The last argument asks for the local placement to be zeroed; false keeps the template's.
    eng::GameObject* a = pool.Get("Fx", "PhyCoin", false);
    // With the files gone, only the pool's own cache can still make copies.
    database.SetRoot(Fixtures() / "nowhere");
    eng::GameObject* b = pool.Get("Fx", "PhyCoin", false);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Name(), "PhyCoin(Clone)");
    EXPECT_EQ(b->Name(), "PhyCoin(Clone)");
    EXPECT_EQ(pool.GODic.size(), 1u);
    // Without a parent argument the instance goes under the pool's own object, yet it is active.
    EXPECT_EQ(a->Parent(), &pool.poolTrans->gameObject());
    EXPECT_TRUE(a->IsActiveInHierarchy());
    // The template's children are copied along with it.
    EXPECT_NE(a->Find("glow"), nullptr);
}

TEST_F(ObjectPoolTest, RecycledInstancesComeBackOldestFirst) {
    eng::GameObject* a = pool.Get("Fx", "PhyCoin", false);
    eng::GameObject* b = pool.Get("Fx", "PhyCoin", false);
    // Recycled in the opposite order to their creation, so the takes below show that the order of
    // recycling decides: b first, then a.
    pool.Recycle(b, true);
    pool.Recycle(a, true);
    EXPECT_FALSE(a->IsActiveSelf());
    // Idle instances are counted under the instance's name with "(Clone)", while the templates are
    // asked for by the plain name.
    EXPECT_EQ(pool.IdleCount("PhyCoin(Clone)"), 2u);
    EXPECT_EQ(pool.Get("Fx", "PhyCoin", false), b);
    EXPECT_TRUE(b->IsActiveSelf());
    EXPECT_EQ(pool.Get("Fx", "PhyCoin", false), a);
    EXPECT_EQ(pool.IdleCount("PhyCoin(Clone)"), 0u);
    EXPECT_EQ(scene.Roots().size(), 1u);  // only "Pool": nothing was made at the root
}

TEST_F(ObjectPoolTest, RecycledWithoutResetStaysUnderItsParentUntilTakenElsewhere) {
    eng::GameObject& drawer = scene.CreateObject("drawer");
    eng::GameObject& jar = scene.CreateObject("jar");
    eng::GameObject* coin = pool.Get("Fx", "PhyCoin", &drawer.transform(), false);
    coin->transform().SetLocalPosition({4, 5, 6});
    // False leaves the coin where it is and only makes it inactive; true would bring it back under
    // the pool.
    pool.Recycle(coin, false);
    EXPECT_EQ(coin->Parent(), &drawer);
    EXPECT_FALSE(coin->IsActiveSelf());

    // The idle coin is still a child of the drawer, so Get has to move it to the new parent as
    // well as activate it.
    EXPECT_EQ(pool.Get("Fx", "PhyCoin", &jar.transform(), false), coin);
    EXPECT_EQ(coin->Parent(), &jar);
    EXPECT_TRUE(coin->IsActiveInHierarchy());
}

TEST_F(ObjectPoolTest, ResetPosZeroesLocalPlacementOtherwiseTheTemplatesStays) {
    eng::GameObject* kept = pool.Get("Fx", "PhyCoin", false);
    EXPECT_EQ(kept->transform().LocalPosition(), glm::vec3(1, 2, 3));
    // The first instance was not recycled, so this is a second copy and not the first one moved.
    eng::GameObject* reset = pool.Get("Fx", "PhyCoin", true);
    EXPECT_EQ(reset->transform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_NEAR(reset->transform().LocalEulerAngles().y, 0.0f, 1e-4f);
}

// Two templates with the same name in different folders cannot both be used through one pool:
// whichever is loaded first is copied for both. Template names therefore have to be unique across
// folders.
TEST_F(ObjectPoolTest, CacheIsKeyedByNameAlone) {
    eng::GameObject* fx = pool.Get("Fx", "PhyCoin", false);
    eng::GameObject* other = pool.Get("Other", "PhyCoin", false);
    EXPECT_NE(fx->Find("glow"), nullptr);
    EXPECT_NE(other->Find("glow"), nullptr);  // the first one loaded serves both folders
    EXPECT_EQ(other->Find("other"), nullptr);
}

TEST_F(ObjectPoolTest, NoFolderInactiveTemplateAndDoubleRecycle) {
    eng::GameObject* floor = pool.Get("floor", false);
    ASSERT_NE(floor, nullptr);
    EXPECT_TRUE(floor->IsActiveSelf());  // handed out active whatever the template says
    pool.Recycle(floor, true);
    // The second recycle must not file the instance again. With two entries, the two takes below
    // would hand the same object to two users.
    pool.Recycle(floor, true);
    EXPECT_EQ(pool.IdleCount("floor(Clone)"), 1u);
    EXPECT_EQ(pool.Get("floor", false), floor);
    // The idle list is empty again, so this one has to be a new copy.
    EXPECT_NE(pool.Get("floor", false), floor);
}

// A failed load leaves no entry in GODic. Both requests use the name "Nope", so the second message
// shows that the failure was not remembered and the load was tried again.
TEST_F(ObjectPoolTest, MissingTemplateLogsAndGivesNothingEachTime) {
    eng::LogCapture log;
    EXPECT_EQ(pool.Get("Fx", "Nope", false), nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Failed Load_UIPrefab from Prefab/Fx/Nope"));
    EXPECT_TRUE(pool.GODic.empty());
    log.Clear();
    EXPECT_EQ(pool.Get("Nope", false), nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Failed Load_UIPrefab from Prefab/Nope"));
}

// Work done ahead of the frame that takes an instance: a read template, an idle copy made
// inactive, which that frame then gets instead of a new one.
TEST_F(ObjectPoolTest, PreloadReadsAndPrewarmFilesOneIdleCopyTakenNext) {
    EXPECT_TRUE(pool.Preload("Fx", "PhyCoin"));
    EXPECT_EQ(pool.GODic.size(), 1u);
    EXPECT_EQ(pool.IdleCount("PhyCoin(Clone)"), 0u);
    EXPECT_EQ(pool.poolTrans->gameObject().ChildCount(), 0u) << "a preload makes no copy";

    ASSERT_TRUE(pool.Prewarm("Fx", "PhyCoin"));
    ASSERT_TRUE(pool.Prewarm("Fx", "PhyCoin"));
    EXPECT_EQ(pool.IdleCount("PhyCoin(Clone)"), 1u) << "one idle copy is enough";
    // Guards GetChild(0) on the next line, and shows that the second Prewarm made no further copy.
    ASSERT_EQ(pool.poolTrans->gameObject().ChildCount(), 1u);
    eng::GameObject& waiting = pool.poolTrans->gameObject().GetChild(0);
    EXPECT_EQ(waiting.Name(), "PhyCoin(Clone)");
    EXPECT_FALSE(waiting.IsActiveSelf());

    eng::GameObject& drawer = scene.CreateObject("drawer");
    // The address is compared, so a fresh copy would fail. Taking the waiting one must also
    // activate it and move it to the drawer, while its placement stays the template's (1, 2, 3).
    EXPECT_EQ(pool.Get("Fx", "PhyCoin", &drawer.transform(), false), &waiting);
    EXPECT_TRUE(waiting.IsActiveInHierarchy());
    EXPECT_EQ(waiting.Parent(), &drawer);
    EXPECT_EQ(waiting.transform().LocalPosition(), glm::vec3(1, 2, 3));

    eng::LogCapture log;
    EXPECT_FALSE(pool.Preload("Fx", "Nope"));
    EXPECT_FALSE(pool.Prewarm("Fx", "Nope"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Prefab/Fx/Nope"));
    // The one entry is still PhyCoin; neither failed call added one for "Nope".
    EXPECT_EQ(pool.GODic.size(), 1u);
}

TEST_F(ObjectPoolTest, DestroyedIdleInstanceIsSkipped) {
    eng::GameObject* a = pool.Get("Fx", "PhyCoin", false);
    eng::GameObject* b = pool.Get("Fx", "PhyCoin", false);
    pool.Recycle(a, true);
    pool.Recycle(b, true);
    // Destroy only marks the object; FlushDestroyed removes it. As a was recycled first, its entry
    // is at the front of the idle list, and Get has to pass over it to reach b.
    eng::Destroy(a);
    scene.FlushDestroyed();
    EXPECT_EQ(pool.Get("Fx", "PhyCoin", false), b);
}

}  // namespace
