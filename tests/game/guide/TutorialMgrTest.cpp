// The reward tutorial's step counter: only the call for the current step advances, each step is
// stored under "TutorialID" and announced with CheckTutorial, a step without Memory is not
// stored, and every launch starts over at Wait_1; TutorialProxy hints follow the step.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/store/Store.h"
#include "game/core/App.h"
#include "game/core/Send.h"
#include "game/guide/GuideComponents.h"
#include "game/guide/TutorialMgr.h"
#include "game/guide/TutorialProxy.h"
#include "game/progress/StorageIntData.h"

namespace {

// Each test gets an empty in-memory store, a reset App and its own active scene. TutorialMgr is
// reached through Instance(), so its step outlives a test; SetUp calls Init to bring it back to
// Wait_1.
class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetMain hands back the store it replaces. It is kept in previous_ so that TearDown can
        // put it back.
        previous_ = eng::Store::SetMain(eng::Store::OpenMemory());
        App::ResetForTests();
        App::SetArchitecture([](App& app) { app.RegisterUtility<StorageIntData>(); });
        eng::Scene::SetActive(&scene_);
        // Registered before Init, so an announcement made by Init itself would land in announced
        // and break the exact comparison in the first test.
        Send::RegisterMsg(SendType::CheckTutorial, BroadcastCallBack(this, &TutorialTest::OnCheck));
        TutorialMgr::Instance().Init();
    }
    // The callback holds a pointer to this fixture, which gtest destroys after the test, so it has
    // to be unregistered here. The store is swapped back last, after the scene and the App are
    // gone.
    void TearDown() override {
        Send::UnregisterMsg(SendType::CheckTutorial, BroadcastCallBack(this, &TutorialTest::OnCheck));
        scene_.Clear();
        eng::Scene::SetActive(nullptr);
        App::ResetForTests();
        App::SetArchitecture({});
        eng::Store::SetMain(std::move(previous_));
    }
    // ASSERT_EQ returns from this function on a wrong count, so args[0] is not read from an empty
    // list. The any_cast throws unless the sender passed a TutorialType; a plain int would not do.
    void OnCheck(const SendArgs& args) {
        ASSERT_EQ(args.size(), 1u);
        announced.push_back(std::any_cast<TutorialType>(args[0]));
    }
    static TutorialMgr& Tutorial() { return TutorialMgr::Instance(); }
    // The default -1 tells "never stored" apart from a stored 0, which is the number of Wait_1.
    static int Stored() { return eng::Store::Main().GetInt("TutorialID", -1); }

    std::vector<TutorialType> announced;
    eng::Scene scene_;
    std::unique_ptr<eng::Store> previous_;
};

TEST_F(TutorialTest, OnlyTheCurrentStepAdvancesAndEachStepIsStoredAndAnnounced) {
    using T = TutorialType;
    struct Call {
        T offered;
        T after;
    };
    // A second reward shown while the first waits to be collected changes nothing; so does a
    // collection while nothing is pointed at, and anything after End.
    const Call calls[] = {{T::Click_1, T::Wait_1}, {T::Wait_1, T::Click_1}, {T::Wait_2, T::Click_1},
                          {T::Wait_1, T::Click_1}, {T::Click_1, T::Wait_2}, {T::Wait_2, T::Click_2},
                          {T::Click_2, T::Wait_3}, {T::Wait_3, T::Click_3}, {T::Click_3, T::End},
                          {T::Wait_1, T::End},     {T::End, T::End}};
    // Grows when a call really moved the step. Of the 11 calls 6 do, giving Click_1, Wait_2,
    // Click_2, Wait_3, Click_3, End; a repeated or missing announcement makes the final comparison
    // fail.
    std::vector<T> expected;
    for (const Call& c : calls) {
        const T before = Tutorial().curTutorialType;
        Tutorial().NextTutorial(c.offered, true);
        EXPECT_EQ(Tutorial().curTutorialType, c.after) << "offered " << int(c.offered);
        if (c.after != before) expected.push_back(c.after);
        // After a refused call the store must still hold the last accepted step, or nothing at
        // all, as after the first row.
        EXPECT_EQ(Stored(), expected.empty() ? -1 : int(expected.back()));
    }
    EXPECT_EQ(announced, expected);
    EXPECT_EQ(Tutorial().TutorialID(), int(T::End));
}

TEST_F(TutorialTest, WithoutMemoryTheStepIsNotStoredAndALaunchStartsOver) {
    Tutorial().NextTutorial(TutorialType::Wait_1, false);
    EXPECT_EQ(Tutorial().curTutorialType, TutorialType::Click_1);
    EXPECT_EQ(Stored(), -1);
    Tutorial().NextTutorial(TutorialType::Click_1, true);
    // 2 is Wait_2, the step after Click_1. Skipping the store for one step does not stop the next
    // one from being stored.
    EXPECT_EQ(Stored(), 2);
    Tutorial().Init();  // the next launch: the stored copy is not read back
    EXPECT_EQ(Tutorial().curTutorialType, TutorialType::Wait_1);
    EXPECT_EQ(Tutorial().m_tutorialID, 0);
    EXPECT_EQ(Stored(), 2);
}

TEST_F(TutorialTest, ProxyShowsItsChildExactlyInItsStep) {
    eng::GameObject& hint = scene_.CreateObject("hint");
    eng::GameObject& child = scene_.CreateObject("card", &hint);
    auto& proxy = hint.AddComponent<TutorialProxy>();
    proxy.tutorialType = TutorialType::Click_2;
    // tutorialType was set after the component was added, so Refresh brings the child in line with
    // it. The tutorial stands at Wait_1, hence hidden.
    proxy.Refresh();
    EXPECT_FALSE(child.IsActiveSelf());
    // Three accepted calls lead from Wait_1 to Click_2. Refresh is not called again, so the proxy
    // has to react to the advance by itself.
    const TutorialType steps[] = {TutorialType::Wait_1, TutorialType::Click_1, TutorialType::Wait_2};
    for (TutorialType step : steps) Tutorial().NextTutorial(step, true);
    EXPECT_TRUE(child.IsActiveSelf());
    Tutorial().NextTutorial(TutorialType::Click_2, true);
    EXPECT_FALSE(child.IsActiveSelf());
    // The flush comes before the next call, and that call offers the current step Wait_3, so it is
    // accepted and does announce something with the hint gone.
    eng::Destroy(&hint);
    scene_.FlushDestroyed();
    Tutorial().NextTutorial(TutorialType::Wait_3, true);  // a destroyed proxy hears nothing
}

TEST_F(TutorialTest, ProxyTakesItsStepFromATemplate) {
    // The JSON names the component by a string, so the guide components are registered before the
    // template is read.
    RegisterGuideComponents();
    const nlohmann::json source = {{"components", {{{"type", "TutorialProxy"}, {"tutorialType", "Click_3"}}}},
                                   {"children", {{{"name", "card"}}}}};
    std::vector<std::string> errors;
    auto tpl = eng::Template::FromJson(source, "test/hint", errors);
    ASSERT_TRUE(tpl) << (errors.empty() ? "" : errors.front());
    eng::GameObject& hint = tpl->Instantiate(nullptr);
    auto* proxy = hint.GetComponent<TutorialProxy>();
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->tutorialType, TutorialType::Click_3);
    // The test never calls Refresh: go must be filled in and hidden by instantiation alone, since
    // the step is Wait_1 and not Click_3.
    ASSERT_TRUE(proxy->go);
    EXPECT_FALSE(proxy->go->IsActiveSelf());
}

}  // namespace
