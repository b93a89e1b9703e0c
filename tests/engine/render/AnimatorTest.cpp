/*
 * Drives animator controllers parsed from JSON and checks what they do to a small scene: state
 * changes, sampled poses, fired events and refused input. The fixture puts an Animator and an
 * event recorder on one object with a "chain" child, and the tests then step time by hand.
 * Triggers are set first and take effect on the next Advance, so a test that looks at the new
 * state has to advance at least once, even by zero. The last two tests need no scene: they cover
 * the error text for bad controllers and loading through an asset database.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {

using eng::Animator;
using eng::AnimatorController;

// A lock: idle, then on "Use" the chain slides out over 1 s, fires "OnUnlocked" at 0.5 s and at
// the end hands over to "Open", which hides the chain.
constexpr const char* kLockController = R"({
  "default": "Idle",
  "states": [
    {"name": "Idle", "clip": {"tracks": [{"path": "chain", "property": "position", "keys": [[0, 0, 0, 0]]}]}},
    {"name": "Use", "clip": {"length": 1,
        "tracks": [{"path": "chain", "property": "position", "keys": [[0, 0, 0, 0], [1, 2, 0, 0]]}],
        "events": [{"time": 0.5, "function": "OnUnlocked", "argument": "lock1"}]}},
    {"name": "Open", "clip": {"tracks": [{"path": "chain", "property": "active", "keys": [[0, false]]}]}}
  ],
  "transitions": [
    {"from": "Idle", "to": "Use", "trigger": "Use"},
    {"from": "Use", "to": "Open", "exitTime": 1}
  ]
})";

// Sits on the same object as the Animator and records each event as "function:argument", so one
// string comparison checks both parts, and the vector's size tells how often events fired.
struct EventLog : eng::Component, eng::AnimationEventReceiver {
    std::vector<std::string> calls;
    void OnAnimationEvent(std::string_view function, std::string_view argument) override {
        calls.push_back(std::string(function) + ":" + std::string(argument));
    }
};

class AnimatorTest : public ::testing::Test {
protected:
    // The chain child and the event receiver are in place before SetController hands over the
    // clips, whose tracks address the child by the path "chain".
    void SetUp() override {
        std::string error;
        controller = AnimatorController::FromJson(nlohmann::json::parse(kLockController), "lock",
                                                  eng::AssetDatabase::Default(), error);
        ASSERT_TRUE(controller) << error;
        chain = &scene.CreateObject("chain", &lock);
        events = &lock.AddComponent<EventLog>();
        animator = &lock.AddComponent<Animator>();
        animator->SetController(controller);
    }
    // Steps in frames of 0.05 s. Adding 0.5 before the cast rounds to the nearest count, so 0.25 s
    // gives 5 frames even if the division lands just below 5. Times that are not multiples of 0.05
    // are rounded too.
    void Advance(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.05f + 0.5f); ++i) animator->Advance(0.05f);
    }

    eng::Scene scene;
    // Initialised from scene, so scene must stay declared above it: members are constructed in
    // declaration order.
    eng::GameObject& lock = scene.CreateObject("Lock");
    eng::GameObject* chain = nullptr;
    EventLog* events = nullptr;
    Animator* animator = nullptr;
    std::shared_ptr<const AnimatorController> controller;
};

// Follows the lock through its whole life. The chain moves from x = 0 to 2 in 1 s, so 0.25 s into
// "Use" it is at 0.5 and no event is due. At 0.75 s the event at 0.5 has fired once, and at 1.25 s
// the exit time of 1 has passed and "Open" has hidden the chain.
TEST_F(AnimatorTest, TriggerStartsTheClipWhichSamplesEventsAndExits) {
    Advance(1.0f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    animator->SetTrigger("Use");
    // A zero step lets the transition happen without any time passing, which is why the state time
    // can be checked for exactly 0.
    animator->Advance(0.0f);
    EXPECT_EQ(animator->CurrentStateName(), "Use");
    EXPECT_FLOAT_EQ(animator->StateTime(), 0.0f);
    EXPECT_FALSE(animator->IsTriggerSet("Use")) << "the transition consumes its trigger";
    Advance(0.25f);
    EXPECT_NEAR(chain->transform().LocalPosition().x, 0.5f, 1e-4f);
    EXPECT_TRUE(events->calls.empty());
    Advance(0.5f);
    ASSERT_EQ(events->calls.size(), 1u);
    EXPECT_EQ(events->calls[0], "OnUnlocked:lock1");
    Advance(0.5f);
    EXPECT_EQ(animator->CurrentStateName(), "Open");
    EXPECT_FALSE(chain->IsActiveSelf());
    EXPECT_EQ(events->calls.size(), 1u) << "an event fires once";
}

// No transition uses "Other", so nothing consumes it and only Rebind can clear it. The position is
// checked without another Advance: Rebind itself has to bring the chain back to x = 0.
TEST_F(AnimatorTest, RebindRestartsFromTheDefaultStateAndClearsTriggers) {
    animator->SetTrigger("Use");
    Advance(0.5f);
    animator->SetTrigger("Other");
    animator->Rebind();
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator->StateTime(), 0.0f);
    EXPECT_FALSE(animator->IsTriggerSet("Other"));
    EXPECT_FLOAT_EQ(chain->transform().LocalPosition().x, 0.0f);
}

// Here the trigger is taken in the first 0.05 s frame, and x is still 0.5 after 0.25 s, so the
// frame that switches state also counts towards the new state. Had the animator kept running for
// the further second, it would have reached "Open".
TEST_F(AnimatorTest, ADisabledAnimatorHoldsItsPose) {
    animator->SetTrigger("Use");
    Advance(0.25f);
    animator->SetEnabled(false);
    Advance(1.0f);
    EXPECT_EQ(animator->CurrentStateName(), "Use");
    EXPECT_NEAR(chain->transform().LocalPosition().x, 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, LoopingClipFiresItsEventEveryPassEvenInALongFrame) {
    std::string error;
    auto looping = AnimatorController::FromJson(nlohmann::json::parse(R"({"states": [{"name": "Spin",
        "clip": {"loop": true, "length": 0.5, "events": [{"time": 0.25, "function": "Tick"}]}}]})"),
                                                "spin", eng::AssetDatabase::Default(), error);
    ASSERT_TRUE(looping) << error;
    animator->SetController(looping);
    // A single step across two and a half passes of the 0.5 s clip. The next event would be at
    // 1.75, beyond 1.3.
    animator->Advance(1.3f);
    EXPECT_EQ(events->calls.size(), 3u);  // 0.25, 0.75, 1.25
}

// Properties outside the built-in ones are looked up by name in AnimationBindings. Register is a
// static call and the test doesn't undo it, so "test_fill" should stay a name no other test relies
// on.
TEST_F(AnimatorTest, NamedTrackUsesItsBindingAndWarnsOnceWhenUnbound) {
    eng::AnimationBindings::Register("test_fill", [](eng::GameObject& target, const glm::vec4& v) {
        // A scalar key arrives in v.x. Halfway between 0 and 1 it is 0.5, times 10 is 5, and the
        // added 0.5 guards the cast against a value just under 5, giving "fill=5".
        target.SetTag("fill=" + std::to_string(static_cast<int>(v.x * 10 + 0.5f)));
        return true;
    });
    std::string error;
    auto fill = AnimatorController::FromJson(nlohmann::json::parse(R"({"states": [{"name": "Fill",
        "clip": {"tracks": [{"path": "chain", "property": "test_fill", "keys": [[0, 0], [1, 1]]},
                            {"path": "chain", "property": "no_such_property", "keys": [[0, 0]]}]}}]})"),
                                            "fill", eng::AssetDatabase::Default(), error);
    ASSERT_TRUE(fill) << error;
    // Capturing begins before SetController, so a warning counts whether it comes while the
    // controller is set or during the ten frames after it. Exactly one is expected over all of
    // them.
    eng::LogCapture log;
    animator->SetController(fill);
    Advance(0.5f);
    EXPECT_EQ(chain->Tag(), "fill=5");
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("no_such_property"));
}

// Every row is well-formed JSON, so parse succeeds and the refusal has to come from FromJson. Of
// two equal names the second is blamed, key times must not run backwards, and a transition needs a
// trigger or an exit time. The error must hold both the source name passed in and the place within
// the document.
TEST(AnimatorController, RefusesBadControllersNamingThePlace) {
    struct Bad {
        const char* json;
        const char* mentions;
    };
    for (const Bad& bad : {
             Bad{R"({"states": []})", "/states"},
             Bad{R"({"states": [{"name": "A"}, {"name": "A"}]})", "/states/1/name"},
             Bad{R"({"states": [{"name": "A"}], "default": "B"})", "/default"},
             Bad{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "C", "trigger": "t"}]})",
                 "/transitions/0/to"},
             Bad{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})", "/transitions/0"},
             Bad{R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "position", "keys": [[1, 0], [0, 1]]}]}}]})",
                 "/tracks/0/keys/1"},
             Bad{R"({"states": [{"name": "A", "clip": "Anim/missing"}]})", "/states/0/clip"},
             // Fields of the wrong JSON type are refused with their place, never thrown.
             Bad{R"({"states": [{"name": "A", "clip": {"name": 7, "tracks": []}}]})", "/clip: /name"},
             Bad{R"({"states": [{"name": "A", "clip": {"tracks": [{"path": 3, "property": "scale", "keys": [[0, 1]]}]}}]})",
                 "/tracks/0/path"},
         }) {
        std::string error;
        EXPECT_FALSE(AnimatorController::FromJson(nlohmann::json::parse(bad.json), "ctl.animator.json",
                                                  eng::AssetDatabase::Default(), error))
            << bad.json;
        EXPECT_NE(error.find("ctl.animator.json"), std::string::npos) << error;
        EXPECT_NE(error.find(bad.mentions), std::string::npos) << error;
    }
}

// Assets are asked for without their suffix: "Anim/label" finds label.animator.json, and its clip
// "Anim/pulse" finds pulse.anim.json.
TEST(AnimatorController, LoadsFromTheAssetDatabaseWithClipsByPath) {
    const auto root = std::filesystem::temp_directory_path() / "tbx_animator_assets";
    std::filesystem::create_directories(root / "Anim");
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before the database reads it.
    std::ofstream(root / "Anim" / "pulse.anim.json")
        << R"({"tracks": [{"property": "scale", "keys": [[0, 1], [0.5, 1.2], [1, 1]]}]})";
    std::ofstream(root / "Anim" / "label.animator.json") << R"({"states": [{"name": "Pulse", "clip": "Anim/pulse"}]})";
    eng::AssetDatabase assets(root);
    auto controller = assets.Load<AnimatorController>("Anim/label");
    ASSERT_TRUE(controller);
    ASSERT_TRUE(controller->states[0].clip);
    // The clip gives no length, so it comes from the last key, at 1 s.
    EXPECT_FLOAT_EQ(controller->states[0].clip->length, 1.0f);
    // 0.25 is halfway between the keys at 0 and 0.5, so the scale is halfway from 1 to 1.2.
    // Reading y shows that a single number is spread over the axes.
    EXPECT_FLOAT_EQ(controller->states[0].clip->tracks[0].Sample(0.25f).y, 1.1f);
}

}  // namespace
