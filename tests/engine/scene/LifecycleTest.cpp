// Component hook order under activation changes, frames and deferred destruction.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace {

using eng::Component;
using eng::GameObject;
using eng::Scene;

struct Journal {
    std::vector<std::string> lines;
    // Hands over the lines and leaves the journal empty, so a check sees just the hooks that ran
    // since the previous Take.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

// Writes "<label>:<Hook>" for every hook; optional callbacks let a test act from inside a hook.
class Recorder : public Component {
public:
    // Keeps a reference to the journal, which has to outlive the component because OnDestroy still
    // writes to it.
    Recorder(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onAwake;
    std::function<void(Recorder&)> onDestroy;
    int updates = 0;

protected:
    void Awake() override {
        // The line is written before the callback runs, so whatever the callback sets off appears
        // after it in the journal. Update and OnDestroy keep the same order.
        Note("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update(float) override {
        ++updates;
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate(float) override { Note("LateUpdate"); }
    void OnDestroy() override {
        Note("OnDestroy");
        if (onDestroy) onDestroy(*this);
    }

private:
    void Note(const char* hook) { journal_.lines.push_back(label_ + ":" + hook); }
    Journal& journal_;
    std::string label_;
};

using Lines = std::vector<std::string>;

class Lifecycle : public ::testing::Test {
protected:
    Journal journal;  // outlives the scene, whose teardown still writes to it
    // Declared after the journal because C++ destroys members in reverse order, which makes the
    // scene go first.
    Scene scene;
};

TEST_F(Lifecycle, AwakeAndEnableAtAddStartBeforeFirstUpdate) {
    GameObject& go = scene.CreateObject("a");
    // Awake and OnEnable run inside AddComponent on an active object. Start waits for the next
    // frame and precedes the first Update.
    go.AddComponent<Recorder>(journal, "a");
    EXPECT_EQ(journal.Take(), (Lines{"a:Awake", "a:OnEnable"}));
    scene.Step(0.1f);
    EXPECT_EQ(journal.Take(), (Lines{"a:Start", "a:Update", "a:LateUpdate"}));
    scene.Step(0.1f);
    EXPECT_EQ(journal.Take(), (Lines{"a:Update", "a:LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectDefersAwakeUntilFirstActivation) {
    GameObject& parent = scene.CreateObject("parent");
    parent.SetActive(false);
    GameObject& child = scene.CreateObject("child", &parent);
    // The child's own flag is on, but its parent is off, so adding the component runs no hook at
    // all.
    child.AddComponent<Recorder>(journal, "c");
    EXPECT_TRUE(journal.Take().empty());
    EXPECT_TRUE(child.IsActiveSelf());
    EXPECT_FALSE(child.IsActiveInHierarchy());
    scene.Step(0.1f);
    EXPECT_TRUE(journal.Take().empty()) << "no Update while inactive in the hierarchy";
    parent.SetActive(true);
    EXPECT_EQ(journal.Take(), (Lines{"c:Awake", "c:OnEnable"}));
}

TEST_F(Lifecycle, ParentActivationReachesDescendantsParentsFirst) {
    GameObject& root = scene.CreateObject("root");
    GameObject& mid = scene.CreateObject("mid", &root);
    GameObject& leaf = scene.CreateObject("leaf", &mid);
    root.AddComponent<Recorder>(journal, "root");
    mid.AddComponent<Recorder>(journal, "mid");
    leaf.AddComponent<Recorder>(journal, "leaf");
    // Drops the Awake and OnEnable lines of the setup.
    journal.Take();

    root.SetActive(false);
    EXPECT_EQ(journal.Take(), (Lines{"root:OnDisable", "mid:OnDisable", "leaf:OnDisable"}));
    // A child switched off while its parent is off changes nothing now, and stays off later.
    mid.SetActive(false);
    EXPECT_TRUE(journal.Take().empty());
    // The middle object was switched off on its own account, so the activation stops there and the
    // leaf below stays out too.
    root.SetActive(true);
    EXPECT_EQ(journal.Take(), (Lines{"root:OnEnable"}));
    EXPECT_FALSE(leaf.IsActiveInHierarchy());
    mid.SetActive(true);
    EXPECT_EQ(journal.Take(), (Lines{"mid:OnEnable", "leaf:OnEnable"}));
}

TEST_F(Lifecycle, DisabledComponentGetsNoFrameHooksAndStartsWhenEnabled) {
    GameObject& go = scene.CreateObject("a");
    auto& rec = go.AddComponent<Recorder>(journal, "a");
    // Awake and OnEnable have already run inside AddComponent, but Start has not. It stays pending
    // while the component is off and comes in the first frame after enabling.
    rec.SetEnabled(false);
    journal.Take();
    scene.Step(0.1f);
    EXPECT_TRUE(journal.Take().empty());
    EXPECT_FALSE(rec.IsActiveAndEnabled());
    rec.SetEnabled(true);
    scene.Step(0.1f);
    EXPECT_EQ(journal.Take(), (Lines{"a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
    // Start runs once only, however often the component is switched.
    rec.SetEnabled(false);
    rec.SetEnabled(true);
    scene.Step(0.1f);
    EXPECT_EQ(journal.Take(), (Lines{"a:OnDisable", "a:OnEnable", "a:Update", "a:LateUpdate"}));
}

TEST_F(Lifecycle, UpdateOrderIsTheOrderComponentsWereAdded) {
    GameObject& second = scene.CreateObject("second");
    GameObject& first = scene.CreateObject("first");
    // The additions alternate between the two objects, so neither the order of creation nor the
    // grouping by object would give x, y, z.
    second.AddComponent<Recorder>(journal, "x");
    first.AddComponent<Recorder>(journal, "y");
    second.AddComponent<Recorder>(journal, "z");
    // This first update gets the Start hooks out of the way, leaving pure Update lines for the
    // check.
    scene.Update(0.1f);
    journal.Take();
    // Reordering the roots has no effect on the update order.
    first.SetAsFirstSibling();
    scene.Update(0.1f);
    EXPECT_EQ(journal.Take(), (Lines{"x:Update", "y:Update", "z:Update"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToEndOfFrameAndRefsTurnNull) {
    GameObject& go = scene.CreateObject("a");
    GameObject& child = scene.CreateObject("child", &go);
    auto& rec = go.AddComponent<Recorder>(journal, "a");
    child.AddComponent<Recorder>(journal, "child");
    eng::WeakRef<GameObject> goRef = &go;
    eng::WeakRef<GameObject> childRef = &child;
    eng::WeakRef<Recorder> recRef = &rec;
    scene.Step(0.1f);
    journal.Take();

    // Marks the object; its child goes with it although it is never named here.
    scene.Destroy(&go);
    EXPECT_TRUE(goRef) << "still there until the end of the frame";
    EXPECT_TRUE(go.IsDestroying());
    // Update is called alone instead of Step, because Step would also flush and end the references
    // before they can be checked.
    scene.Update(0.1f);
    EXPECT_TRUE(journal.Take().empty()) << "a destroyed object gets no more Update";
    scene.FlushDestroyed();
    // Teardown takes two passes, parents first in both: everything is disabled before the first
    // OnDestroy runs.
    EXPECT_EQ(journal.Take(),
              (Lines{"a:OnDisable", "child:OnDisable", "a:OnDestroy", "child:OnDestroy"}));
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(recRef.Get(), nullptr);
    EXPECT_TRUE(scene.Roots().empty());
}

TEST_F(Lifecycle, DestroyingInsideUpdateIsSafeForSelfOthersAndTwice) {
    GameObject& a = scene.CreateObject("a");
    GameObject& b = scene.CreateObject("b");
    auto& ra = a.AddComponent<Recorder>(journal, "a");
    b.AddComponent<Recorder>(journal, "b");
    eng::WeakRef<GameObject> aRef = &a, bRef = &b;
    // Runs in the middle of the frame's update, before b has had its turn. The second call on the
    // same object must not queue it again, or OnDestroy would run twice.
    ra.onUpdate = [&](Recorder& self) {
        eng::Destroy(&self.gameObject());
        eng::Destroy(&self.gameObject());
        eng::Destroy(bRef.Get());
    };
    // Step flushes at its end, so one call covers the update, the teardown and the references
    // turning null.
    scene.Step(0.1f);
    const Lines lines = journal.Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "b:Update"), 0) << "b was destroyed first";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "a:OnDestroy"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "b:OnDestroy"), 1);
    EXPECT_FALSE(aRef);
    EXPECT_FALSE(bRef);
}

TEST_F(Lifecycle, ObjectsMadeDuringUpdateStartNextFrame) {
    GameObject& spawner = scene.CreateObject("spawner");
    auto& rec = spawner.AddComponent<Recorder>(journal, "s");
    bool spawned = false;
    // The flag limits the callback to one new object; without it every frame would add another and
    // the second check would not match.
    rec.onUpdate = [&](Recorder&) {
        if (spawned) return;
        spawned = true;
        // Awake and OnEnable run at once, inside the spawner's Update. The new component then sits
        // out the rest of this frame, LateUpdate included.
        scene.CreateObject("new").AddComponent<Recorder>(journal, "n");
    };
    journal.Take();
    scene.Step(0.1f);
    EXPECT_EQ(journal.Take(),
              (Lines{"s:Start", "s:Update", "n:Awake", "n:OnEnable", "s:LateUpdate"}));
    scene.Step(0.1f);
    // Pending Start hooks run before the first Update of the frame, even though the spawner comes
    // earlier in the update order.
    EXPECT_EQ(journal.Take(),
              (Lines{"n:Start", "s:Update", "n:Update", "s:LateUpdate", "n:LateUpdate"}));
}

TEST_F(Lifecycle, HooksThatDestroyDuringTeardownAreFlushedTogether) {
    GameObject& a = scene.CreateObject("a");
    GameObject& b = scene.CreateObject("b");
    auto& ra = a.AddComponent<Recorder>(journal, "a");
    b.AddComponent<Recorder>(journal, "b");
    eng::WeakRef<GameObject> bRef = &b;
    // This queues b while the flush is already at work, so the flush has to go on until nothing is
    // left and not just through the objects it began with.
    ra.onDestroy = [&](Recorder&) { eng::Destroy(bRef.Get()); };
    scene.Destroy(&a);
    scene.FlushDestroyed();
    EXPECT_FALSE(bRef);
    EXPECT_TRUE(scene.Roots().empty());
}

TEST_F(Lifecycle, WhatIsAddedToADestroyedObjectGoesWithIt) {
    GameObject& go = scene.CreateObject("a");
    scene.Destroy(&go);
    // The parent is marked but not yet flushed, so a child can still be attached; it takes on the
    // parent's destroying state, as does a component added to the parent itself.
    GameObject& child = scene.CreateObject("late child", &go);
    auto& late = child.AddComponent<Recorder>(journal, "late");
    auto& extra = go.AddComponent<Recorder>(journal, "extra");
    EXPECT_TRUE(late.IsDestroying());
    EXPECT_TRUE(extra.IsDestroying());
    eng::WeakRef<GameObject> childRef = &child;
    scene.Step(0.1f);
    const Lines lines = journal.Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "late:Update"), 0);
    // OnDestroy runs just for components that were awoken, so this one did get its Awake in spite
    // of the mark.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "late:OnDestroy"), 1);
    EXPECT_FALSE(childRef);
}

TEST_F(Lifecycle, FlushFromInsideATeardownHookIsHarmless) {
    GameObject& a = scene.CreateObject("a");
    GameObject& b = scene.CreateObject("b");
    auto& ra = a.AddComponent<Recorder>(journal, "a");
    eng::WeakRef<GameObject> bRef = &b;
    // The inner flush starts while the outer one is still running this hook. It must not free the
    // component whose callback is on the stack, and b has to be gone once the outer call returns.
    ra.onDestroy = [&](Recorder&) {
        eng::Destroy(bRef.Get());
        scene.FlushDestroyed();
    };
    scene.Destroy(&a);
    scene.FlushDestroyed();
    EXPECT_FALSE(bRef);
    EXPECT_TRUE(scene.Roots().empty());
}

TEST_F(Lifecycle, DestroyComponentLeavesObject) {
    GameObject& go = scene.CreateObject("a");
    auto& rec = go.AddComponent<Recorder>(journal, "a");
    eng::WeakRef<Recorder> ref = &rec;
    journal.Take();
    // Destroying a component spares its object, and the same two hooks run at the flush.
    eng::Destroy(&rec);
    scene.FlushDestroyed();
    EXPECT_EQ(journal.Take(), (Lines{"a:OnDisable", "a:OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(go.Components().size(), 1u) << "only the transform is left";
    // One more frame after the removal shows that the update does not reach for the freed
    // component.
    scene.Step(0.1f);
}

TEST_F(Lifecycle, NeverAwokenComponentGetsNoOnDestroy) {
    GameObject& go = scene.CreateObject("a");
    // Inactive before the component is added, so Awake never runs. OnDestroy is its counterpart
    // and is left out as well, as is OnDisable without an OnEnable.
    go.SetActive(false);
    go.AddComponent<Recorder>(journal, "a");
    scene.Destroy(&go);
    scene.FlushDestroyed();
    EXPECT_TRUE(journal.Take().empty());
}

TEST_F(Lifecycle, AwakeThatDeactivatesItsObjectLeavesItDisabled) {
    GameObject& go = scene.CreateObject("a");
    auto& rec = go.AddComponent<Recorder>(journal, "a");
    (void)rec;
    journal.Take();
    GameObject& other = scene.CreateObject("b");
    // Keeps Awake back until the callback is in place; on an active object it would run inside
    // AddComponent, before onAwake could be set.
    other.SetActive(false);
    auto& late = other.AddComponent<Recorder>(journal, "b");
    // Switches the object off while its activation is still in progress. The active state has to
    // be looked at again after Awake, or OnEnable would follow on an inactive object.
    late.onAwake = [](Recorder& self) { self.gameObject().SetActive(false); };
    other.SetActive(true);
    EXPECT_EQ(journal.Take(), (Lines{"b:Awake"}));
    EXPECT_FALSE(late.IsActiveAndEnabled());
    scene.Step(0.1f);
    EXPECT_EQ(late.updates, 0);
}

TEST_F(Lifecycle, SceneTeardownRunsHooks) {
    // Lives outside the block so that the lines written while the scene is destroyed can still be
    // read.
    Journal local;
    {
        Scene temporary;
        temporary.CreateObject("a").AddComponent<Recorder>(local, "a");
    }
    // Leaving the block disables and destroys what is left without an explicit Destroy. No frame
    // ran, so there is no Start.
    EXPECT_EQ(local.lines, (Lines{"a:Awake", "a:OnEnable", "a:OnDisable", "a:OnDestroy"}));
}

TEST_F(Lifecycle, FindObjectsOfTypeSkipsInactiveUnlessAsked) {
    GameObject& on = scene.CreateObject("on");
    GameObject& off = scene.CreateObject("off");
    auto& r1 = on.AddComponent<Recorder>(journal, "1");
    auto& r2 = off.AddComponent<Recorder>(journal, "2");
    off.SetActive(false);
    EXPECT_EQ(scene.FindObjectOfType<Recorder>(), &r1);
    EXPECT_EQ(scene.FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{&r1}));
    // With inactive objects included, the results keep the order in which the objects were
    // created.
    EXPECT_EQ(scene.FindObjectsOfType<Recorder>(true), (std::vector<Recorder*>{&r1, &r2}));
    scene.Destroy(&on);
    scene.FlushDestroyed();
    EXPECT_EQ(scene.FindObjectOfType<Recorder>(), nullptr);
    // The remaining object is still inactive, so it is found only when asked for.
    EXPECT_EQ(scene.FindObjectOfType<Recorder>(true), &r2);
}

}  // namespace
