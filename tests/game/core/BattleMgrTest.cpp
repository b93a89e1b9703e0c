// BattleMgr: the field of view per screen shape, and the update pass with appends during the pass
// and entries that go away.
#include "game/core/BattleMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

// The expected angles follow from r = width / height in three bands: up to and including 0.5 gives
// 75, above that up to and including 0.7 gives 65, and anything wider gives 60. So 501x1000 (r =
// 0.501) already leaves the first band, and 1920x1080 (r about 1.78) lands in the last one.
TEST(BattleMgrFovTest, ByScreenShape) {
    struct Case {
        int width, height;
        float fov;
    };
    const Case cases[] = {
        {1080, 1920, 65.0f},  // r = 0.5625
        {1440, 1920, 60.0f},  // r = 0.75
        {720, 1600, 75.0f},   // r = 0.45
        {960, 1920, 75.0f},   // r exactly 0.5
        {700, 1000, 65.0f},   // r rounds to 0.7f exactly: not above it
        {701, 1000, 60.0f},
        {1920, 1080, 60.0f},  // landscape
        {501, 1000, 65.0f},
    };
    for (const Case& c : cases) {
        const auto fov = BattleMgr::FieldOfViewFor(c.width, c.height);
        // Stops the test on an empty result, because the next line dereferences the optional.
        ASSERT_TRUE(fov.has_value()) << c.width << "x" << c.height;
        EXPECT_EQ(*fov, c.fov) << c.width << "x" << c.height;
    }
}

// A usable size reaches the setter once, here with 65 for r = 0.5625. A zero height, two zeros and
// a negative width each log one warning and leave the setter uncalled, so the camera keeps its
// last angle.
TEST(BattleMgrFovTest, InitSetsTheCameraOrWarnsForAnUnusableScreen) {
    BattleMgr mgr;
    std::vector<float> set;
    const auto setter = [&](float fov) { set.push_back(fov); };
    mgr.Init(1080, 1920, setter);
    EXPECT_EQ(set, (std::vector<float>{65.0f}));
    // Capturing starts after the valid Init, so the count of three belongs to the unusable sizes
    // below.
    eng::LogCapture log;
    mgr.Init(1080, 0, setter);
    mgr.Init(0, 0, setter);
    mgr.Init(-5, 100, setter);
    EXPECT_EQ(set.size(), 1u);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 3u);
    EXPECT_TRUE(log.Contains("[BattleMgr]:screen size 1080x0"));
}

// Writes its name to a list it borrows, then runs an optional hook. A test uses the hook to change
// the manager from inside the pass. The list must outlive the recorder's updates.
struct Recorder : ICanUpdate {
    std::vector<std::string>* log;
    std::string name;
    std::function<void()> extra;
    Recorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void OnUpdate() override {
        log->push_back(name);
        // The hook is empty until a test sets it, and calling an empty std::function throws.
        if (extra) extra();
    }
};

TEST(BattleMgrUpdateTest, CallsEntriesInOrderAndAnAppendedOneInTheSamePass) {
    BattleMgr mgr;
    std::vector<std::string> log;
    Recorder system(&log, "system"), controller(&log, "controller"), late(&log, "late");
    mgr.Add(system);
    mgr.Add(controller);
    bool appended = false;
    // The hook runs in both passes; the flag limits it to one append, which is why the final count
    // is 3.
    controller.extra = [&] {
        if (!appended) {
            appended = true;
            mgr.Add(late);
        }
    };
    mgr.OnUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"system", "controller", "late"}));
    log.clear();
    mgr.OnUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"system", "controller", "late"}));
    EXPECT_EQ(mgr.UpdateCount(), 3u);
}

// One pass grows the list from 1 entry to 65 while it is being walked, so the walk must survive
// the storage moving. The 65 log lines are the spawner plus 64 children, all reached in that same
// pass.
TEST(BattleMgrUpdateTest, ManyAppendsDuringAPassMoveTheListSafely) {
    BattleMgr mgr;
    std::vector<std::string> log;
    std::vector<std::unique_ptr<Recorder>> added;
    Recorder spawner(&log, "spawner");
    spawner.extra = [&] {
        if (added.size() >= 64) return;
        for (int i = 0; i < 64; ++i) {
            // Each child sits in its own allocation, so its address stays valid for the manager
            // while this vector grows.
            added.push_back(std::make_unique<Recorder>(&log, "child"));
            mgr.Add(*added.back());
        }
    };
    mgr.Add(spawner);
    mgr.OnUpdate();
    EXPECT_EQ(log.size(), 65u);
}

TEST(BattleMgrUpdateTest, DestroyedEntriesAreSkippedAndDropped) {
    BattleMgr mgr;
    std::vector<std::string> log;
    Recorder first(&log, "first");
    auto gone = std::make_unique<Recorder>(&log, "gone");
    Recorder last(&log, "last");
    mgr.Add(first);
    mgr.Add(*gone);
    mgr.Add(last);
    // Destroyed during the pass, before its turn.
    first.extra = [&] { gone.reset(); };
    mgr.OnUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "last"}));
    EXPECT_EQ(mgr.UpdateCount(), 2u);
}

// Copying an entry must not copy its registration: once the original is gone, the living copy gets
// no update.
TEST(BattleMgrUpdateTest, ACopyIsNotInTheList) {
    BattleMgr mgr;
    std::vector<std::string> log;
    auto original = std::make_unique<Recorder>(&log, "original");
    mgr.Add(*original);
    Recorder copy(*original);
    original.reset();
    mgr.OnUpdate();
    EXPECT_TRUE(log.empty());
}

// Compares addresses, so a getter that handed out a copy would fail.
TEST(SingletonTest, OneInstanceForTheProcess) { EXPECT_EQ(&BattleMgr::Instance(), &BattleMgr::Instance()); }

}  // namespace
