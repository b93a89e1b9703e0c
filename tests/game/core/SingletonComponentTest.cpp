// SingletonComponent: finding an existing instance, making a carrier named after the type, and a
// second instance that destroys itself with its object.
#include "game/core/SingletonComponent.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace {

// Counts its singleton awakenings, which tells an accepted instance (1) from a rejected one (0).
// The type's name matters, since the carrier object and the warning both use it.
class Jukebox : public SingletonComponent<Jukebox> {
public:
    int awakes = 0;

protected:
    void OnSingletonAwake() override { ++awakes; }
};

class SingletonComponentTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Scene::SetActive(&scene); }
    // Clearing the scene removes the instance with its object, so the next test starts without
    // one.
    void TearDown() override {
        scene.Clear();
        eng::Scene::SetActive(nullptr);
    }
    eng::Scene scene;
};

TEST_F(SingletonComponentTest, MakesACarrierNamedAfterTheTypeOnce) {
    Jukebox& first = Jukebox::Instance();
    EXPECT_EQ(first.gameObject().Name(), "Jukebox");
    EXPECT_EQ(&Jukebox::Instance(), &first);
    EXPECT_EQ(first.awakes, 1);
    EXPECT_EQ(scene.Roots().size(), 1u);
}

// Access must return the component placed by hand; the single root shows that no carrier was made
// beside it.
TEST_F(SingletonComponentTest, FindsOneAlreadyInTheScene) {
    eng::GameObject& start = scene.CreateObject("Start");
    Jukebox& placed = start.AddComponent<Jukebox>();
    EXPECT_EQ(&Jukebox::Instance(), &placed);
    EXPECT_EQ(scene.Roots().size(), 1u);
}

TEST_F(SingletonComponentTest, SecondInstanceDestroysItselfAndItsObject) {
    Jukebox& first = Jukebox::Instance();
    eng::LogCapture log;
    eng::GameObject& other = scene.CreateObject("Other");
    Jukebox& second = other.AddComponent<Jukebox>();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "has instance destory Jukebox"));
    // The rejected component can still be read here because its object is not removed until the
    // flush below. It is already disabled and never received its singleton awakening.
    EXPECT_EQ(second.awakes, 0);
    EXPECT_FALSE(second.IsEnabled());
    // A weak reference is needed because the plain ones to the object and its component dangle
    // after the flush.
    eng::WeakRef<eng::GameObject> otherRef = &other;
    scene.FlushDestroyed();
    EXPECT_FALSE(otherRef);
    EXPECT_EQ(&Jukebox::Instance(), &first);
}

TEST_F(SingletonComponentTest, ADestroyedInstanceIsReplacedOnNextAccess) {
    Jukebox& first = Jukebox::Instance();
    eng::Destroy(&first.gameObject());
    scene.FlushDestroyed();
    EXPECT_FALSE(Jukebox::HasInstance());
    Jukebox& again = Jukebox::Instance();
    // A count of 1 belongs to a new component that was awakened once, not to the old one awakened
    // again.
    EXPECT_EQ(again.awakes, 1);
    EXPECT_EQ(scene.Roots().size(), 1u);
}

}  // namespace
