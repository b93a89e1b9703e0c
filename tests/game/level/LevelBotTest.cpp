// The simulator's bot and play report: it wins the opening levels through the commands alone at
// human pace, never makes a move the rules refuse, and reports in the documented JSON shape.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/level/sim/BotReport.h"
#include "game/level/sim/LevelBot.h"
#include "game/level/sim/SimWorld.h"
#include "scenarios/LevelScenario.h"

namespace {

TEST(LevelBot, WinsTheOpeningLevelsWithoutARefusedMove) {
    ASSERT_EQ(SimWorld::LoadTables({}), "");
    // Opened before play starts. A refused move logs an error, so the zero count at the end is
    // what proves that the bot made none.
    eng::LogCapture log;
    // Levels 1 to 9 with 3 runs each, hence 9 entries whose wins and fails add up to 3. One lost
    // run per level is tolerated.
    const auto stats = PlayLevels(1, 9, 3, BotOptions{});
    ASSERT_EQ(stats.size(), 9u);
    for (const auto& s : stats) {
        EXPECT_EQ(s.wins + s.fails, 3) << s.level;
        EXPECT_GE(s.wins, 2) << s.level;
        EXPECT_GT(s.moves, 0.0);
        EXPECT_LE(s.minTimeLeft, s.levelTime);
    }
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
}

TEST(LevelBot, NeverFillsTheLastFreeFrontSlotWithoutATriple) {
    scenarios::LevelWorld world;
    // One free front slot; the collector's 5 could go there, but only the 1 completes a triple.
    LevelBoard board = scenarios::Rows({{{1, 1, 0}, {2, 3, 4}, {1, 6, 7}}, {{8, 8, 9}, {0, 0, 0}, {0, 0, 0}}});
    board.oneBoxCount = 1;
    board.oneBoxDepth = 1;
    board.oneBoxItems = {5};
    world.Board(board);
    const auto move = LevelBot::ChooseMove(*world.data, LevelBot::Memory{});
    ASSERT_TRUE(move);
    // The 1 at the front of drawer 2 joins the two in drawer 0. The triple clears, so taking the
    // last free slot does not block the board.
    EXPECT_EQ(*move, MoveItemArg(1, ItemPosInfo(2, 0, 0), ItemPosInfo(0, 2, 0)));

    LevelBoard full = scenarios::Rows({{{1, 2, 3}, {4, 5, 6}}});
    world.Board(full);
    EXPECT_FALSE(LevelBot::ChooseMove(*world.data, LevelBot::Memory{}));
}

TEST(LevelBot, DeadEndsEndTheRunUnlessPropsMayRescueIt) {
    // Three of each item, but no free slot in any drawer, so no move exists until a prop makes
    // room.
    const LevelBoard stuck = scenarios::Rows({{{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}});
    {
        scenarios::LevelWorld world;
        world.Board(stuck);
        const BotRun run = LevelBot(BotOptions{}).PlayLoadedLevel();
        EXPECT_EQ(run.deadEnds, 1);
        EXPECT_EQ(run.propsUsed, 0);
        EXPECT_FALSE(run.won);
        EXPECT_EQ(world.data->ItemIDList, stuck.items);  // nothing was moved
    }
    {
        scenarios::LevelWorld world;
        world.Board(stuck);
        BotOptions options;
        options.useProps = true;
        const BotRun run = LevelBot(options).PlayLoadedLevel();
        // At least one, because the bot may get stuck again after a rescue.
        EXPECT_GE(run.deadEnds, 1);
        EXPECT_GE(run.propsUsed, 1);
        EXPECT_TRUE(run.won);
        // Each prop the bot used shows up as one remove event, so the two counts must agree.
        EXPECT_EQ(world.events.removes.size(), static_cast<std::size_t>(run.propsUsed));
    }
}

TEST(LevelBot, ReportJsonHasTheDocumentedFields) {
    LevelStats s;
    s.level = 3;
    s.seeds = 10;
    s.wins = 9;
    s.fails = 1;
    s.meanTimeLeft = 41.5;
    s.moves = 12.0;
    s.deadEnds = 1;
    // at() throws on a missing key, so a renamed or dropped field fails the test instead of
    // reading as null.
    const auto json = nlohmann::json::parse(StatsToJson({s}));
    const auto& level = json.at("levels").at(0);
    EXPECT_EQ(level.at("level"), 3);
    EXPECT_EQ(level.at("seeds"), 10);
    EXPECT_EQ(level.at("wins"), 9);
    EXPECT_EQ(level.at("fails"), 1);
    EXPECT_DOUBLE_EQ(level.at("mean_time_left").get<double>(), 41.5);
    EXPECT_DOUBLE_EQ(level.at("moves").get<double>(), 12.0);
    EXPECT_EQ(level.at("dead_ends"), 1);
}

}  // namespace
