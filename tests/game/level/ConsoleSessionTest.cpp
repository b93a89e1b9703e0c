// The simulator's console, scripted end to end: a level loaded, played by commands, timed, read
// back; every kind of mistake answered with an error and no change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/level/sim/ConsoleSession.h"
#include "game/level/sim/SimWorld.h"

namespace {

using nlohmann::json;

// Requests and answers pass through Handle as text, so the tests cover parsing and printing as
// well as the rules. An answer that is not valid JSON makes json::parse throw, which fails the
// test.
class ConsoleTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps gtest from running the test body, so no session is built on
    // tables that did not load.
    void SetUp() override { ASSERT_EQ(SimWorld::LoadTables({}), ""); }
    json Ask(ConsoleSession& session, const json& request) { return json::parse(session.Handle(request.dump())); }
    // Sends the text as it stands. Ask cannot produce broken JSON or a blank line, because it
    // always dumps a json value.
    json AskText(ConsoleSession& session, const std::string& text) { return json::parse(session.Handle(text)); }
};

// Address of a drawer slot: lie is the column, 0 to 2, and layer 0 is the front. A collector slot
// is addressed with oneBox and layer instead and is written out where needed.
json Slot(int box, int lie, int layer = 0) { return {{"box", box}, {"lie", lie}, {"layer", layer}}; }

TEST_F(ConsoleTest, FirstLevelScriptedToTheEnd) {
    ConsoleSession session({{}, 5});
    json a = Ask(session, {{"op", "state"}});
    ASSERT_TRUE(a["ok"]) << a.dump();
    EXPECT_EQ(a["level"]["Config"]["Level"], 1);
    // Three entries per drawer, 0 meaning empty: drawer 0 holds 0,1,1, drawer 1 holds 1,0,2 and
    // drawer 2 holds 0,2,2. Moving the 1 and then the 2 out of drawer 1 completes both triples,
    // which is the whole solution played below.
    EXPECT_EQ(a["level"]["ItemIDList"], json({0, 1, 1, 1, 0, 2, 0, 2, 2}));
    EXPECT_EQ(a["design"]["GameCount"], 1);

    a = Ask(session, {{"op", "command"}, {"name", "ShowLevel"}});
    ASSERT_TRUE(a["ok"]);
    // Events are listed in the order they happened: the state changes first, then the presenter is
    // asked to empty the jar.
    EXPECT_EQ(a["events"][0], json({{"type", "State"}, {"value", "ShowMagic"}}));
    EXPECT_EQ(a["events"][1], json({{"type", "Presenter"}, {"request", "EmptyJar"}}));
    a = Ask(session, {{"op", "call"}, {"name", "ShowMagicInfo"}});
    EXPECT_EQ(a["result"]["IsAddTime"], false);
    // The countdown checked next needs the opening show to be finished; MagicFinish is what puts
    // the level into Play.
    Ask(session, {{"op", "call"}, {"name", "MagicFinish"}});
    // 2.0 s in steps of 0.5 s makes 4 frames, and the clock goes from 120 to 118.
    a = Ask(session, {{"op", "update"}, {"seconds", 2.0}, {"dt", 0.5}});
    EXPECT_EQ(a["frames"], 4);
    EXPECT_EQ(a["LeftSecTime"], 118);

    // Commands are accepted with the Command_ prefix, as here, and without it, as in the MoveItem
    // request further down.
    a = Ask(session, {{"op", "command"}, {"name", "Command_MoveItem"}, {"itemID", 1}, {"from", Slot(1, 0)}, {"to", Slot(0, 0)}});
    ASSERT_TRUE(a["ok"]) << a.dump();
    ASSERT_EQ(a["events"].size(), 1u);
    // A reference into a, so it may be used only until a is assigned the next answer.
    const json& move = a["events"][0];
    EXPECT_EQ(move["type"], "ItemPosChangeArg");
    // Just the three removals: the board has a single layer, so nothing moves forward into the
    // emptied drawer. The player's own move is not an entry of this list.
    EXPECT_EQ(move["moveItemList"].size(), 3u);
    EXPECT_EQ(move["moveItemList"][0]["kind"], "removal");
    // A removed item goes to the empty address, which has -1 in all four fields.
    EXPECT_EQ(move["moveItemList"][0]["to"], json({{"box", -1}, {"lie", -1}, {"layer", -1}, {"oneBox", -1}}));

    a = Ask(session, {{"op", "command"}, {"name", "MoveItem"}, {"itemID", 2}, {"from", Slot(1, 2)}, {"to", Slot(2, 0)}});
    ASSERT_TRUE(a["ok"]);
    a = Ask(session, {{"op", "state"}});
    EXPECT_EQ(a["level"]["State"], "End");
    // The time bonus counts started tens of seconds: (118 + 9) / 10 = 12 in integer division.
    EXPECT_EQ(a["level"]["RemoveCount"], 2 + 12);  // two triples and 118 s left
    EXPECT_EQ(a["design"]["StarCount"], 14);

    // The first accepted move ended the guide, and the step is stored by its name, not by a
    // number.
    a = Ask(session, {{"op", "get"}, {"key", "Tamblerox_GameGuide_GuideType"}});
    EXPECT_EQ(a["value"], "End");
    // The answer itself is not looked at; the next request reads the effect from the store.
    a = Ask(session, {{"op", "command"}, {"name", "NextLevel"}});
    a = Ask(session, {{"op", "get"}, {"key", "Tamblerox_CurrentLevel"}});
    EXPECT_EQ(a["value"], 2);
    EXPECT_EQ(a["type"], "int");
}

TEST_F(ConsoleTest, ExactBoardsStoreAndRelaunch) {
    ConsoleSession session({{}, 1});
    // 2 drawers x 2 layers x 3 columns need 12 items, with the whole front layer first. Drawer 0
    // shows 4,4,0 with 4,0,0 behind it; drawer 1 shows 1,2,0 with nothing behind it. The collector
    // offers a 4, and drawer 1 starts with a lock count of 4.
    json a = Ask(session, {{"op", "set_board"},
                           {"boxCount", 2},
                           {"layers", 2},
                           {"items", {4, 4, 0, 1, 2, 0, 4, 0, 0, 0, 0, 0}},
                           {"oneBoxCount", 1},
                           {"oneBoxDepth", 2},
                           {"oneBoxItems", {4, 0}},
                           {"unlockCounts", {0, 4}},
                           {"propBoxes", {1}}});
    ASSERT_TRUE(a["ok"]) << a.dump();
    EXPECT_EQ(a["level"]["BoxInfoList"][1]["LeftUnlockCount"], 4);
    EXPECT_EQ(a["level"]["BoxInfoList"][1]["isShowProp"], true);
    // Lists the drawers that are still locked by index; drawer 0 has count 0 and is left out.
    EXPECT_EQ(a["level"]["UnlockBoxList"], json({1}));
    a = Ask(session, {{"op", "command"}, {"name", "MoveItem"}, {"itemID", 4}, {"from", {{"oneBox", 0}, {"layer", 0}}}, {"to", Slot(0, 2)}});
    ASSERT_TRUE(a["ok"]) << a.dump();
    a = Ask(session, {{"op", "state"}});
    // The collector's 4 completed the triple in drawer 0, the three were removed, and the 4,0,0
    // from behind came to the front. Drawer 1 keeps its items.
    EXPECT_EQ(a["level"]["ItemIDList"], json({4, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(a["level"]["OneBoxIDList"], json({0, 0}));
    // The move and these three calls together lower the count by one, from 4 to 3, so a single
    // Unlock call is not one step of the lock. The position sent along ends up in UnlockStartPos.
    for (int i = 0; i < 3; ++i) a = Ask(session, {{"op", "call"}, {"name", "Unlock"}, {"pos", {1, 2, 3}}});
    a = Ask(session, {{"op", "state"}});
    EXPECT_EQ(a["level"]["BoxInfoList"][1]["LeftUnlockCount"], 3);
    EXPECT_EQ(a["level"]["BoxInfoList"][1]["UnlockStartPos"], json({1.0, 2.0, 3.0}));

    // Neither set request names a type, so the value itself has to settle whether a number or a
    // text is stored.
    ASSERT_TRUE(Ask(session, {{"op", "set"}, {"key", "Tamblerox_GoldCount"}, {"value", 250}})["ok"]);
    ASSERT_TRUE(Ask(session, {{"op", "set"}, {"key", "note"}, {"value", "hello"}})["ok"]);
    EXPECT_EQ(Ask(session, {{"op", "get"}, {"key", "note"}})["value"], "hello");
    EXPECT_TRUE(Ask(session, {{"op", "flush"}})["ok"]);
    // The gold was written to the store behind the running game's back; after the relaunch the
    // design data shows it. The relaunch also counts as another launch, so GameCount goes from 1
    // to 2.
    a = Ask(session, {{"op", "relaunch"}});
    ASSERT_TRUE(a["ok"]);
    a = Ask(session, {{"op", "state"}});
    EXPECT_EQ(a["design"]["GoldCount"], 250);
    EXPECT_EQ(a["design"]["GameCount"], 2);
}

// The cases share one session, and the level is compared once at the end. A request that is
// refused but still changes the board is therefore noticed, though not which one it was.
TEST_F(ConsoleTest, MistakesAreAnsweredWithErrorsAndChangeNothing) {
    ConsoleSession session({{}, 1});
    const json before = Ask(session, {{"op", "state"}});
    struct Case {
        std::string request;
        // A fragment that must occur somewhere in the answer's error text, not the full message.
        std::string error;
    };
    // The slot cases rest on level 1's board: drawers 0 to 2, one layer, no collector. So drawer 3
    // is the first that does not exist, column 3 is one too many, and even oneBox 0 is out of
    // range. For set_board, 2 drawers with one layer need 6 items, so 3 are refused. The last
    // level number does not fit a 32-bit int.
    const Case cases[] = {
        {"{not json", "malformed JSON"},
        {"[1,2]", "a request is a JSON object"},
        {R"({"op":"dance"})", "unknown op \"dance\""},
        {R"({"nop":1})", "missing field \"op\""},
        {R"({"op":7})", "field \"op\" must be a string"},
        {R"({"op":"load_level"})", "missing field \"level\""},
        {R"({"op":"load_level","level":"two"})", "field \"level\" must be an integer"},
        {R"({"op":"load_level","level":0})", "must be 1 or more"},
        {R"({"op":"command","name":"Fly"})", "unknown command \"Fly\""},
        {R"({"op":"command","name":"MoveItem","itemID":1,"from":{"box":9,"lie":0,"layer":0},"to":{"box":0,"lie":0,"layer":0}})",
         "slot \"from\" is out of range"},
        {R"({"op":"command","name":"MoveItem","itemID":1,"from":{"box":1,"lie":0,"layer":0},"to":{"box":0,"lie":3,"layer":0}})",
         "slot \"to\" is out of range"},
        {R"({"op":"command","name":"MoveItem","itemID":1,"from":{"box":1,"lie":0,"layer":0},"to":{"oneBox":0,"layer":0}})",
         "slot \"to\" is out of range"},
        {R"({"op":"command","name":"MoveItem","itemID":1,"from":[1,0,0],"to":{"box":0,"lie":0,"layer":0}})",
         "must be a slot object"},
        {R"({"op":"command","name":"MoveItem","from":{"box":1,"lie":0,"layer":0},"to":{"box":0,"lie":0,"layer":0}})",
         "missing field \"itemID\""},
        {R"({"op":"command","name":"SpecialItem","box":3})", "drawer 3 does not exist"},
        {R"({"op":"command","name":"MagicItem","magicType":"Rocket"})", "must name a MagicType"},
        {R"({"op":"call","name":"Explode"})", "unknown operation \"Explode\""},
        {R"({"op":"call","name":"Unlock","pos":[1,2]})", "must be a list of 3 numbers"},
        {R"({"op":"update"})", "needs \"frames\" or \"seconds\""},
        {R"({"op":"update","frames":-3})", "0 to 10000000 frames"},
        {R"({"op":"update","frames":3,"dt":0})", "field \"dt\" must be above 0"},
        {R"({"op":"set_board","boxCount":2,"items":[1,2,3]})", "board refused: items holds 3 entries"},
        {R"({"op":"set_board","boxCount":2,"items":[1,2,3,4,5,6],"state":"Dancing"})", "must name a LevelState"},
        {R"({"op":"set_board","boxCount":2,"items":[1,2,3,4,5,6],"unlockCounts":[1,2,3]})", "one entry per drawer"},
        // Boards the rules refuse as level rows (sort-all on them never ends).
        {R"({"op":"set_board","boxCount":1,"items":[1,2,3]})", "board refused: a Normal level needs at least 2 drawers"},
        {R"({"op":"set_board","boxCount":0,"items":[]})", "board refused: a Normal level needs at least 2 drawers"},
        {R"({"op":"set_board","boxCount":1,"levelType":"Down","items":[1,2,3]})", "board refused: a board needs at least 2"},
        {R"({"op":"set_board","boxCount":2,"level":1,"items":[1,2,3,4,5,6]})", "board refused: level 1 shows the fixed"},
        {"", "empty request line"},
        {"  \t", "empty request line"},
        {R"({"op":"set","key":"k","value":1.5,"type":"blob"})", "must be int, float or string"},
        {R"({"op":"seed","seed":-1})", "must be a non-negative integer"},
        {R"({"op":"load_level","level":99999999999})", "out of range"},
    };
    for (const auto& c : cases) {
        // Prints the request with a failure, which would otherwise show only the loop's line.
        SCOPED_TRACE(c.request);
        const json a = AskText(session, c.request);
        EXPECT_FALSE(a["ok"]);
        EXPECT_NE(a["error"].get<std::string>().find(c.error), std::string::npos) << a["error"];
        // Refusals carry events and log too, so a script can read both fields without checking ok
        // first.
        EXPECT_TRUE(a.contains("events") && a.contains("log"));
    }
    const json after = Ask(session, {{"op", "state"}});
    EXPECT_EQ(after["level"], before["level"]);
}

// Unlike the mistakes above, this request is well formed and both slots exist. The rule itself
// refuses it, because the target slot already holds a 1.
TEST_F(ConsoleTest, RefusedMovesAnswerNotOkWithTheRulesMessage) {
    ConsoleSession session({{}, 1});
    const json a = Ask(session, {{"op", "command"}, {"name", "MoveItem"}, {"itemID", 1}, {"from", Slot(0, 1)}, {"to", Slot(1, 0)}});
    ASSERT_FALSE(a["ok"]);
    // rfind with start position 0 can match only at the beginning, so this is a starts-with test:
    // the console puts "move refused: " in front of the rule's own message.
    EXPECT_EQ(a["error"].get<std::string>().rfind("move refused: [Command_MoveItem]:选择位置有物品 toItemID:1", 0), 0u)
        << a["error"];
    EXPECT_TRUE(a["events"].empty());
    // The same message must also be in the answer's log at error level. The whole log is searched,
    // so other lines may stand around it.
    bool found = false;
    for (const auto& line : a["log"])
        found = found || (line["level"] == "error" &&
                          line["message"].get<std::string>().find("[Command_MoveItem]:选择位置有物品") != std::string::npos);
    EXPECT_TRUE(found) << a["log"].dump();
    // The next answer starts afresh.
    EXPECT_TRUE(Ask(session, {{"op", "state"}})["log"].empty());
}

}  // namespace
