// The console's scene mode end to end: a move scripted through press, drag and release at the
// screen points the console reads back, the model and the events it answers with, screenshots,
// and every request mistake answered as an error that changes nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/level/sim/SimWorld.h"
#include "game/scene/sim/SceneConsole.h"

namespace {

using nlohmann::json;

// Requests leave out oneBox, but the console's answers carry it too (-1 for a drawer slot), so a
// slot built here never equals an answered one.
json Slot(int box, int lie, int layer = 0) { return {{"box", box}, {"lie", lie}, {"layer", layer}}; }

// The answer must hold an events array: operator[] on a const json does not check for a missing
// key.
bool HasEvent(const json& answer, const std::string& type) {
    for (const auto& e : answer["events"])
        if (e["type"] == type) return true;
    return false;
}

}  // namespace

// Each test gets its own console, built in SetUp and dropped in TearDown. Everything goes through
// JSON text, so the tests also cover the parsing and writing of requests and answers.
class ConsoleSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here makes gtest skip the test body; TearDown still runs, and
        // resetting an empty console_ does nothing.
        ASSERT_EQ(SimWorld::LoadTables({}), "");
        SceneConsole::Options options;
        // The fixed seed keeps the session's random choices the same from run to run.
        options.session.seed = 7;
        console_.emplace(options);
    }
    void TearDown() override { console_.reset(); }

    // A reply that is not valid JSON throws in parse and so fails the test.
    json Ask(const json& request) { return json::parse(console_->Handle(request.dump())); }

    // Starts the scene (at `level` when given) and runs frames until the level can be played.
    void StartPlayable(std::optional<int> level = std::nullopt) {
        json start = {{"op", "start"}};
        if (level) start["level"] = *level;
        const json a = Ask(start);
        ASSERT_TRUE(a["ok"]) << a.dump();
        // At most 40 rounds of 15 frames, 600 in all, which is 10 seconds at the 60 frames per
        // second the update request uses.
        for (int i = 0; i < 40; ++i) {
            const json u = Ask({{"op", "update"}, {"frames", 15}});
            ASSERT_TRUE(u["ok"]) << u.dump();
            // Both states have to read Play; either one alone does not end the wait.
            if (u["State"] == "Play" && u["MagicState"] == "Play") return;
            // From level 2 on the level waits for the begin window's start, as a player presses it.
            if (u["State"] == "Pause" && Ask({{"op", "windows"}, {"name", "BeginWindow"}})["open"]) {
                // The click only has to be accepted here; the next round's update runs the frames
                // after which the states are read again.
                ASSERT_TRUE(Ask({{"op", "click"},
                                 {"window", "BeginWindow"},
                                 {"path", "Root/BG/bg/btnStart"}})["ok"]);
            }
        }
        // A fatal failure ends only this helper, so the calling test runs on to its own
        // assertions.
        FAIL() << "the level never became playable";
    }

    // The list starts with the front row, three places to a drawer: drawer 1's place 0 is index 1
    // * 3 + 0 = 3.
    json ItemIDs() { return Ask({{"op", "state"}})["level"]["ItemIDList"]; }

    // The screen point of an answer's "point" field.
    static json Point(const json& answer, const char* holder) {
        // A null holder means the point sits at the top level of the answer. A wrong type is
        // recorded but still returned, so callers that index the result may assert on it first.
        // The result is a copy because the answer is often a temporary.
        const json& p = holder ? answer[holder]["point"] : answer["point"];
        EXPECT_TRUE(p.is_array()) << answer.dump();
        return p;
    }

    std::optional<SceneConsole> console_;
};

TEST_F(ConsoleSceneTest, MoveScriptedByPointerChangesTheModelAndSendsTheEvent) {
    StartPlayable();
    // Level 1 on a fresh store: 0,1,1 | 1,0,2 | 0,2,2; the 1 of drawer 1 completes drawer 0.
    ASSERT_EQ(ItemIDs(), json({0, 1, 1, 1, 0, 2, 0, 2, 2}));
    const json windows = Ask({{"op", "windows"}, {"name", "MainWindow"}});
    EXPECT_EQ(windows["open"], true) << windows.dump();

    const json item = Ask({{"op", "items"}, {"slot", Slot(1, 0)}});
    ASSERT_TRUE(item["ok"]) << item.dump();
    // Index 3 of the list above holds this 1.
    EXPECT_EQ(item["item"]["itemID"], 1);
    const json from = Point(item, "item");
    const json anchor = Ask({{"op", "anchors"}, {"slot", Slot(0, 0)}});
    ASSERT_TRUE(anchor["ok"]) << anchor.dump();
    const json to = Point(anchor, nullptr);
    ASSERT_TRUE(from.is_array() && to.is_array());

    json a = Ask({{"op", "press"}, {"x", from[0]}, {"y", from[1]}});
    ASSERT_TRUE(a["ok"]) << a.dump();
    EXPECT_EQ(a["held"], json({{"itemID", 1}, {"slot", {{"box", 1}, {"lie", 0}, {"layer", 0}, {"oneBox", -1}}}}));
    a = Ask({{"op", "drag"}, {"x", to[0]}, {"y", to[1]}, {"steps", 8}});
    ASSERT_TRUE(a["ok"]) << a.dump();
    // Eight steps take eight frames, one for each pointer sample.
    EXPECT_EQ(a["frames"], 8);
    EXPECT_FALSE(HasEvent(a, "ItemPosChangeArg")) << "nothing moves before the release";
    a = Ask({{"op", "release"}});
    ASSERT_TRUE(a["ok"]) << a.dump();
    EXPECT_TRUE(a["held"].is_null());
    ASSERT_TRUE(HasEvent(a, "ItemPosChangeArg")) << a.dump();
    // The event names the move's two ends and also the items it removes: the dropped 1 joins the
    // two 1s already in drawer 0, which makes three.
    for (const auto& e : a["events"]) {
        if (e["type"] != "ItemPosChangeArg") continue;
        EXPECT_EQ(e["firstMoveArg"]["from"], json({{"box", 1}, {"lie", 0}, {"layer", 0}, {"oneBox", -1}}));
        EXPECT_EQ(e["firstMoveArg"]["to"], json({{"box", 0}, {"lie", 0}, {"layer", 0}, {"oneBox", -1}}));
        EXPECT_EQ(e["moveItemList"].size(), 3u) << "drawer 0's triple goes";
    }

    a = Ask({{"op", "update"}, {"seconds", 1.0}});
    ASSERT_TRUE(a["ok"]);
    EXPECT_EQ(a["frames"], 60);
    // Drawer 0 went from 0,1,1 to a full triple and then to empty; drawer 1 went from 1,0,2 to
    // 0,0,2 by losing the moved item; drawer 2 is untouched.
    EXPECT_EQ(ItemIDs(), json({0, 0, 0, 0, 0, 2, 0, 2, 2}));
    // The removed items' views are gone from the list of items on screen.
    const json items = Ask({{"op", "items"}});
    for (const auto& i : items["items"]) EXPECT_NE(i["slot"]["box"], 0) << i.dump();
}

TEST_F(ConsoleSceneTest, DropAwayFromEveryDrawerChangesNothing) {
    StartPlayable();
    const json before = ItemIDs();
    const json from = Point(Ask({{"op", "items"}, {"slot", Slot(1, 0)}}), "item");
    ASSERT_TRUE(Ask({{"op", "press"}, {"x", from[0]}, {"y", from[1]}})["ok"]);
    // Screen y grows upward, so 930 of 960 is near the top edge, at the middle of the 540 width.
    ASSERT_TRUE(Ask({{"op", "drag"}, {"x", 270}, {"y", 930}})["ok"]);
    const json a = Ask({{"op", "release"}});
    ASSERT_TRUE(a["ok"]);
    EXPECT_FALSE(HasEvent(a, "ItemPosChangeArg")) << a.dump();
    // Half a second of frames gives a late change time to show before the boards are compared.
    Ask({{"op", "update"}, {"frames", 30}});
    EXPECT_EQ(ItemIDs(), before);
}

TEST_F(ConsoleSceneTest, AnchorsCoverEverySlotOfALayeredLevel) {
    StartPlayable(5);
    const json state = Ask({{"op", "state"}});
    const int boxes = static_cast<int>(state["level"]["BoxInfoList"].size());
    const int layers = state["level"]["BoxHierarchy"];
    // With a single layer there would be no slot behind the front one to compare below.
    ASSERT_GE(layers, 2);
    const json a = Ask({{"op", "anchors"}});
    ASSERT_TRUE(a["ok"]) << a.dump();
    // One anchor for each of a drawer's three places on each layer, whether or not an item stands
    // there.
    EXPECT_EQ(a["drawers"].size(), static_cast<std::size_t>(boxes * 3 * layers));
    for (const auto& d : a["drawers"]) EXPECT_TRUE(d["point"].is_array()) << d.dump();
    // A slot behind the front row lies higher on screen than the front one (the cabinet leans away).
    const json front = Ask({{"op", "anchors"}, {"slot", Slot(0, 0, 0)}});
    const json back = Ask({{"op", "anchors"}, {"slot", Slot(0, 0, 1)}});
    ASSERT_TRUE(front["point"].is_array() && back["point"].is_array());
    EXPECT_GT(back["point"][1].get<double>(), front["point"][1].get<double>());
    // Every front item the model holds is on screen at a point a press picks it up from.
    const json items = Ask({{"op", "items"}});
    int front_items = 0;
    // A oneBox other than -1 marks a collector's item, which the drawer count below does not
    // include.
    for (const auto& i : items["items"])
        if (i["slot"]["layer"] == 0 && i["slot"]["oneBox"] == -1) {
            ++front_items;
            EXPECT_TRUE(i["point"].is_array()) << i.dump();
        }
    int model_front = 0;
    const json ids = state["level"]["ItemIDList"];
    // The first boxes * 3 entries are the front row, and 0 is an empty place, so this counts the
    // items that need a view.
    for (int k = 0; k < boxes * 3; ++k) model_front += ids[static_cast<std::size_t>(k)] != 0 ? 1 : 0;
    EXPECT_EQ(front_items, model_front);
}

TEST_F(ConsoleSceneTest, ItemsAtRestStandOnTheirSlotsAnchorsInDrawersAndCollectors) {
    StartPlayable(8);  // the first level with a collector
    const json anchors = Ask({{"op", "anchors"}});
    ASSERT_FALSE(anchors["collectors"].empty()) << anchors.dump();
    std::map<std::string, json> pointOf;
    // The slot's JSON text is the key. It works for lookup because json objects keep their keys
    // sorted, so equal slots dump to equal text.
    for (const char* kind : {"drawers", "collectors"})
        for (const auto& a : anchors[kind]) pointOf[a["slot"].dump()] = a["point"];
    const json items = Ask({{"op", "items"}});
    int collectorItems = 0;
    for (const auto& i : items["items"]) {
        collectorItems += i["slot"]["oneBox"] != -1 ? 1 : 0;
        // An item on a slot without an anchor gets a null entry inserted here, which the is_array
        // check then catches.
        const json& p = pointOf[i["slot"].dump()];
        ASSERT_TRUE(p.is_array() && i["origin"].is_array()) << i.dump();
        EXPECT_NEAR(p[0].get<double>(), i["origin"][0].get<double>(), 0.5) << i.dump();
        EXPECT_NEAR(p[1].get<double>(), i["origin"][1].get<double>(), 0.5) << i.dump();
    }
    // Without this the test could pass having compared drawer items only.
    EXPECT_GT(collectorItems, 0);
}

TEST_F(ConsoleSceneTest, ScreenshotIsWrittenOrAnsweredWithWhyNot) {
    StartPlayable();
    const auto file = std::filesystem::temp_directory_path() / "tbx-console-scene-shot.png";
    // A file left by an earlier run would otherwise satisfy the size check.
    std::filesystem::remove(file);
    const json a = Ask({{"op", "screenshot"}, {"path", file.string()}});
    // A machine without a GL context skips the test, but only after the error is checked to give
    // that reason; another error fails it.
    if (!a["ok"]) {
        EXPECT_NE(a["error"].get<std::string>().find("no GL context"), std::string::npos) << a.dump();
        GTEST_SKIP() << a["error"];
    }
    EXPECT_EQ(a["width"], 540);
    EXPECT_EQ(a["height"], 960);
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
    std::filesystem::remove(file);
}

TEST_F(ConsoleSceneTest, ScreenshotWithoutAnyVideoDriverIsAnErrorAnswer) {
    StartPlayable();
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    // The value is copied before setenv, which may invalidate the pointer getenv returned;
    // afterwards previous serves only to tell unset from set.
    const std::string saved = previous ? previous : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    const json a = Ask({{"op", "screenshot"}, {"path", "unwritten.png"}});
    // Restored before the checks, so that later tests in this process see the environment as it
    // was.
    if (previous) setenv("SDL_VIDEODRIVER", saved.c_str(), 1); else unsetenv("SDL_VIDEODRIVER");
    EXPECT_FALSE(a["ok"]);
    EXPECT_NE(a["error"].get<std::string>().find("no GL context could be made"), std::string::npos) << a.dump();
    EXPECT_FALSE(std::filesystem::exists("unwritten.png"));
}

TEST_F(ConsoleSceneTest, MistakesAreAnsweredAndChangeNothing) {
    // Before the scene runs, its requests say so; the rules console still answers the rest.
    json a = Ask({{"op", "press"}, {"x", 10}, {"y", 10}});
    EXPECT_FALSE(a["ok"]);
    EXPECT_NE(a["error"].get<std::string>().find("not running"), std::string::npos);
    EXPECT_TRUE(Ask({{"op", "state"}})["ok"]);
    // The refused start must leave the scene stopped, or StartPlayable below would be answered
    // with "already running".
    EXPECT_FALSE(Ask({{"op", "start"}, {"level", 0}})["ok"]);

    StartPlayable();
    const json before = ItemIDs();
    struct Case {
        json request;
        const char* error;
    };
    // The cases run in order on one scene, and none may leave the pointer down. Slot(0, 0) is a
    // valid slot that level 1 leaves empty, so it gives "no item view", while place 3 is past the
    // last place, 2.
    const Case cases[] = {
        {{{"op", "start"}}, "already running"},
        {{{"op", "drag"}, {"x", 10}, {"y", 10}}, "not down"},
        {{{"op", "release"}}, "not down"},
        {{{"op", "press"}, {"x", 10}}, "missing field \"y\""},
        {{{"op", "press"}, {"x", "left"}, {"y", 10}}, "\"x\" must be a number"},
        {{{"op", "press"}, {"x", -1}, {"y", 10}}, "off the 540 x 960 screen"},
        {{{"op", "press"}, {"x", 10}, {"y", 961}}, "off the 540 x 960 screen"},
        {{{"op", "update"}}, "needs \"frames\" or \"seconds\""},
        {{{"op", "update"}, {"frames", -1}}, "\"frames\" must be from 0"},
        {{{"op", "update"}, {"frames", 1}, {"dt", 0.5}}, "\"dt\" must be above 0"},
        {{{"op", "anchors"}, {"slot", Slot(9, 0)}}, "out of range"},
        {{{"op", "anchors"}, {"slot", Slot(0, 3)}}, "out of range"},
        {{{"op", "anchors"}, {"slot", 4}}, "must be a slot object"},
        {{{"op", "items"}, {"slot", Slot(0, 0)}}, "no item view stands at"},
        {{{"op", "windows"}, {"name", 3}}, "\"name\" must be a string"},
        {{{"op", "screenshot"}}, "missing field \"path\""},
        {{{"op", "screenshot"}, {"path", "shot.txt"}}, "must name a .png file"},
        {{{"op", "relaunch"}}, "not available while the scene runs"},
        {{{"op", "set_board"}, {"boxCount", 1}}, "not available while the scene runs"},
        {{{"op", "call"}, {"name", "ItemSort"}}, "not available while the scene runs"},
        {{{"op", "bot_move"}}, "not available while the scene runs"},
        {{{"op", "teleport"}}, "unknown op \"teleport\""},
    };
    for (const Case& c : cases) {
        a = Ask(c.request);
        EXPECT_FALSE(a["ok"]) << c.request.dump();
        // The expected text is a fragment of the message, and an answer without an error field
        // fails the check instead of throwing.
        EXPECT_NE(a.value("error", std::string()).find(c.error), std::string::npos) << c.request.dump() << " -> " << a.dump();
        EXPECT_TRUE(a["events"].is_array() && a["log"].is_array()) << a.dump();
    }
    // A press twice is refused; the first one stands until its release.
    const json from = Point(Ask({{"op", "items"}, {"slot", Slot(1, 0)}}), "item");
    ASSERT_TRUE(Ask({{"op", "press"}, {"x", from[0]}, {"y", from[1]}})["ok"]);
    a = Ask({{"op", "press"}, {"x", from[0]}, {"y", from[1]}});
    EXPECT_NE(a.value("error", std::string()).find("already down"), std::string::npos) << a.dump();
    // Let go away from every drawer (a drop back on its own drawer is a move to its free slot).
    ASSERT_TRUE(Ask({{"op", "drag"}, {"x", 270}, {"y", 930}})["ok"]);
    EXPECT_TRUE(Ask({{"op", "release"}})["ok"]);
    // Sent past Ask, whose dump can only produce well-formed JSON.
    a = json::parse(console_->Handle("{\"op\": \"press\""));
    EXPECT_NE(a.value("error", std::string()).find("malformed JSON"), std::string::npos) << a.dump();
    Ask({{"op", "update"}, {"frames", 30}});
    // One comparison covers the whole run of refused requests and the drop away from the drawers.
    EXPECT_EQ(ItemIDs(), before);

    // Stopped, the scene's requests are refused again and the rules console's own come back.
    EXPECT_TRUE(Ask({{"op", "stop"}})["ok"]);
    EXPECT_FALSE(Ask({{"op", "items"}})["ok"]);
    // The update op is answered with the scene stopped too, unlike items.
    EXPECT_TRUE(Ask({{"op", "update"}, {"frames", 2}})["ok"]);
}
