// The --autoplay driver and its report: outcomes, refused and off-target drops, the pace of play
// against the countdowns' tuning, a stall if one stopped the play, and frame times by kind.
#include "AutoPlay.h"

#include <chrono>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "AppOptions.h"
#include "game/level/sim/LevelBot.h"
#include "game/scene/AutoPlayer.h"
#include "game/scene/GameBoot.h"
#include "game/scene/Monkey.h"

namespace {

// Game time advances by this fixed step however long a frame really takes, so 60 frames are one
// second of play; the real cost is measured apart with a steady clock.
constexpr float kFrameStep = 1.0f / 60.0f;
// A backstop behind the stall watch: a level lasts at most its countdown plus the shows around it.
constexpr long long kFramesPerLevelBudget = 60LL * 60 * 12;
// Each way of failing has its own exit code, so a script can tell a spent budget, a stall and a
// broken invariant apart without reading the report.
constexpr int kExitBudget = 4;
constexpr int kExitStall = 5;
constexpr int kExitMonkeyBreak = 6;

nlohmann::json BucketJson(const AutoPlayFrameTimes::Bucket& b) {
    return {{"frames", b.frames}, {"ms_mean", b.MeanMs()}, {"ms_max", b.maxMs}};
}

}  // namespace

// Keeps references to the loop and the options, so both must outlive the run. The budget is 43200
// frames per level, twelve minutes of game time: 3 levels get 129600. The constant is a long long,
// so the product for 100000 levels, 4320000000, does not overflow an int.
AutoPlayRun::AutoPlayRun(eng::AppLoop& loop, const AppOptions& options)
    : loop_(loop), options_(options), budget_(kFramesPerLevelBudget * options.autoplay) {
    // The start-up frames (Launch) run before the player exists.
    for (int i = 0; i < GameBoot::kStartUpFrames; ++i) loop_.RunFrame(kFrameStep);
    // The start-up frames count towards the budget and the reported total, but not in the frame
    // times, which only Step records.
    frames_ = GameBoot::kStartUpFrames;
    player_ = std::make_unique<AutoPlayer>();
}

AutoPlayRun::~AutoPlayRun() = default;

// Tests for the end before running anything, so a false result means that no frame was run. A
// stepped frame goes in a fixed order: the game's frame is timed, the player takes its turn, and
// the time is filed under the kind of frame the player then reports.
bool AutoPlayRun::Step() {
    using Clock = std::chrono::steady_clock;
    // The last level ends when its outcome is answered: a win after its settlement window.
    const bool ended = player_->Stats().levels >= options_.autoplay && !player_->AfterWinPending();
    // Four things end the run: the levels are done, the player has stalled, the frame budget is
    // spent, or a quit was requested. Finish looks at the same state again to choose the exit
    // code.
    if (ended || player_->Stall() || frames_ >= budget_ || loop_.IsQuitRequested())
        return false;
    // The game's frame alone; the player's choice of move is not the game's cost.
    const auto start = Clock::now();
    loop_.RunFrame(kFrameStep);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // Without a gate the player takes its turn on every frame. When the gate holds it back, the
    // frame is still timed and counted, so waiting also uses up the budget.
    if (!gate_ || gate_()) player_->Tick();
    times_.Add(player_->LastFrame(), ms);
    ++frames_;
    return true;
}

int RunAutoPlay(eng::AppLoop& loop, const AppOptions& options) {
    AutoPlayRun run(loop, options);
    while (run.Step()) {
    }
    return run.Finish();
}

// Only reads what Step has gathered, prints it as JSON or text, and then derives the exit code in
// the same way for both.
int AutoPlayRun::Finish() {
    const AutoPlayer& player = *player_;
    const AutoPlayFrameTimes& times = times_;
    const AppOptions& options = options_;
    const long long frames = frames_;
    eng::AppLoop& loop = loop_;
    const AutoPlayStats& s = player.Stats();
    // The move time of default bot options serves as the reference pace; the report sets the
    // measured seconds per move against it.
    const double tunedPace = BotOptions{}.moveTime;
    const AutoPlayFrameTimes::Bucket all = times.All();
    const auto& steady = times.Of(AutoPlayFrame::Steady);
    const auto& busy = times.Of(AutoPlayFrame::Busy);
    const auto& change = times.Of(AutoPlayFrame::LevelChange);
    if (options.json) {
        nlohmann::json report = {{"levels", s.levels},
                                 {"wins", s.wins},
                                 {"timeouts", s.timeouts},
                                 {"moves", s.moves},
                                 {"refused", s.refused},
                                 {"off_target", s.offTarget},
                                 {"dead_ends", s.deadEnds},
                                 {"rewards", s.rewards},
                                 {"revives", s.revives},
                                 {"restarts", s.restarts},
                                 {"rescue_rule", AutoPlayer::kRescueRule},
                                 {"boosters", s.boosters},
                                 {"props_bought", s.propsBought},
                                 {"settlements", s.settlements},
                                 {"settlement_ads", s.settlementAds},
                                 {"treasures", s.treasures},
                                 {"window_rule", AutoPlayer::WindowRule()},
                                 {"stalls", s.stalls},
                                 {"seconds_per_move", s.SecondsPerMove()},
                                 {"tuned_seconds_per_move", tunedPace},
                                 {"frames", frames},
                                 {"frame_ms_mean", all.MeanMs()},
                                 {"frame_ms_max", all.maxMs},
                                 {"steady", BucketJson(steady)},
                                 {"busy", BucketJson(busy)},
                                 {"level_change", BucketJson(change)}};
        // The "stall" key is present only when the play stalled, so a reader of the JSON has to
        // test for it; "stalls" is always there.
        if (const auto& stall = player.Stall())
            report["stall"] = {{"level", stall->level},
                               {"state", ToString(stall->state)},
                               {"magic_state", ToString(stall->magicState)},
                               {"waiting_for", stall->waitingFor},
                               {"seconds", stall->seconds},
                               {"text", stall->Describe()}};
        std::printf("%s\n", report.dump().c_str());
    } else {
        std::printf(
            "levels %d  wins %d  time-outs %d  moves %d  refused %d  off target %d  dead ends %d"
            "  rewards %d  revives %d  restarts %d  stalls %d  frames %lld\n",
            s.levels, s.wins, s.timeouts, s.moves, s.refused, s.offTarget, s.deadEnds, s.rewards,
            s.revives, s.restarts, s.stalls, frames);
        std::printf("time-out and fail windows: %s\n", AutoPlayer::kRescueRule);
        std::printf("boosters %d (one every %d levels)  props bought %d\n", s.boosters,
                    AutoPlayer::kBoosterEvery, s.propsBought);
        std::printf("settlements %d (%d through the advertisement)  treasures %d: %s\n",
                    s.settlements, s.settlementAds, s.treasures, AutoPlayer::WindowRule());
        const double pace = s.SecondsPerMove();
        // Guards the division below and leaves the line out when no pace was measured. As an
        // example, 0.5 s per move against a tuned 2.0 s would print 4.0 times.
        if (pace > 0.0)
            std::printf(
                "pace %.2f s of play per move, %.1f times the pace the countdowns were tuned for "
                "(%.1f s per move): time-outs here do not measure the levels' tuning\n",
                pace, tunedPace / pace, tunedPace);
        std::printf(
            "frame ms: all mean %.3f max %.3f | steady mean %.3f max %.3f | busy mean %.3f max "
            "%.3f | level change mean %.3f max %.3f (%lld)\n",
            all.MeanMs(), all.maxMs, steady.MeanMs(), steady.maxMs, busy.MeanMs(), busy.maxMs,
            change.MeanMs(), change.maxMs, change.frames);
        if (const auto& stall = player.Stall()) std::printf("%s\n", stall->Describe().c_str());
    }
    // A stall is tested first, so it decides the code even if a quit was requested too. Otherwise
    // reaching the level count or a quit gives 0, and what remains is a spent budget.
    if (player.Stall()) return kExitStall;
    return s.levels >= options.autoplay || loop.IsQuitRequested() ? 0 : kExitBudget;
}

// Runs the start-up frames before the monkey is created, then alternates one game frame with one
// monkey turn until it is done or a quit is requested. No frame times are taken here.
int RunMonkey(eng::AppLoop& loop, const AppOptions& options) {
    for (int i = 0; i < GameBoot::kStartUpFrames; ++i) loop.RunFrame(kFrameStep);
    MonkeyOptions monkeyOptions;
    monkeyOptions.touches = options.monkey;
    // Without --seed the run uses 1, so it does not vary from call to call by its seed; the seed
    // used is printed with the result.
    monkeyOptions.seed = options.seed.value_or(1);
    Monkey monkey(loop, monkeyOptions);
    long long frames = GameBoot::kStartUpFrames;
    while (!monkey.Done() && !loop.IsQuitRequested()) {
        loop.RunFrame(kFrameStep);
        monkey.Tick();
        ++frames;
    }
    std::printf("monkey seed %llu: touches %d  bot moves %d  levels %d  frames %lld\n",
                static_cast<unsigned long long>(monkeyOptions.seed), monkey.Touches(), monkey.BotMoves(),
                monkey.LevelsSeen(), frames);
    // An empty text means no broken invariant was recorded. Otherwise the text is printed after
    // the summary line and decides the exit code.
    if (!monkey.Break().empty()) {
        std::printf("%s\n", monkey.Break().c_str());
        return kExitMonkeyBreak;
    }
    return 0;
}
