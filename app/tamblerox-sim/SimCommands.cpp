// Argument parsing and the top of each sub-command; the work is in game/level/sim.
#include "app/tamblerox-sim/SimCommands.h"
#include "app/tamblerox-sim/SceneCommand.h"
#include "app/tamblerox-sim/TemplateCheck.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "game/level/sim/BotReport.h"
#include "game/level/sim/ConsoleSession.h"
#include "game/level/sim/SimWorld.h"
#include "game/level/sim/TableCheck.h"
#include "game/tables/RefLevelConfig.h"

namespace {

// The arguments still to be read: Value and Flag erase what they match, so anything left in list
// at the end is unknown. Done must therefore come after every Value and Flag call, or a valid
// option would be reported as unknown. From "--assets d --json", Value("--assets") returns "d" and
// leaves only "--json".
struct Args {
    std::vector<std::string> list;
    std::string error;

    // The value after a flag, or nothing when the flag is absent.
    std::optional<std::string> Value(const std::string& flag) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i] != flag) continue;
            // A flag in last place has no value: the message is kept in error for Done to report,
            // and the caller gets the same nothing as for an absent flag, so only Done tells the
            // two apart.
            if (i + 1 >= list.size()) {
                error = flag + " needs a value";
                return std::nullopt;
            }
            // Copied out first, because the erase below removes the flag and its value together.
            // Only the first occurrence goes; a repeated flag stays in list and makes Done fail.
            std::string v = list[i + 1];
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i), list.begin() + static_cast<std::ptrdiff_t>(i) + 2);
            return v;
        }
        return std::nullopt;
    }
    bool Flag(const std::string& flag) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i] == flag) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }
    // Fails on anything left over.
    bool Done() {
        // A missing value recorded by Value keeps its message; the leftover argument is named only
        // when nothing failed before.
        if (error.empty() && !list.empty()) error = "unknown argument \"" + list.front() + "\"";
        return error.empty();
    }
};

// Accepts the text only when all of it is a number: from_chars stops at the first character that
// does not fit, so the end check is what refuses "12x". Empty text fails too. Use out only on
// true, since "12x" has already stored 12 in it.
template <class T>
bool Parse(const std::string& text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "tamblerox-sim: %s\n", message.c_str());
    return 2;
}

// The stderr level is set before the load so that it applies to messages logged during it. An
// absent --assets is passed on as an empty path, and an empty error text means success.
bool LoadTables(const std::optional<std::string>& assets, std::string& error) {
    eng::Log::SetStderrLevel(eng::LogLevel::Warning);
    error = SimWorld::LoadTables(assets ? *assets : std::string());
    return error.empty();
}

}  // namespace

// Gathers loader messages, table problems and template problems in one list, so the printed lines,
// the count and the exit code agree. A failed load becomes a problem as well and does not stop the
// table check. Bad arguments give 2, found problems 1.
int RunCheck(const std::vector<std::string>& argList) {
    Args args{argList, {}};
    const auto assets = args.Value("--assets");
    if (!args.Done()) return Fail(args.error);
    // Has to exist before LoadTables runs, because its records are read afterwards and everything
    // above Info level is turned into a problem.
    eng::LogCapture loadLog;
    std::string error;
    const bool loaded = LoadTables(assets, error);
    std::vector<TableProblem> problems;
    for (const auto& record : loadLog.Records())
        if (record.level != eng::LogLevel::Info) problems.push_back({"loader", 0, "", "", record.message});
    if (!loaded) problems.push_back({"levelconfig", 0, "", "", error});
    const auto checked = CheckTables();
    problems.insert(problems.end(), checked.begin(), checked.end());
    // Runs only on loaded tables, since it walks their rows.
    if (loaded) for (auto& p : CheckLevelTemplates()) problems.push_back(std::move(p));
    for (const auto& p : problems) std::printf("%s\n", p.ToString().c_str());
    if (problems.empty()) {
        std::printf("tables OK: %zu levels\n", RefLevelConfig::cacheMap.Count());
        return 0;
    }
    std::printf("%zu problem(s)\n", problems.size());
    return 1;
}

// Checks every argument before the tables are loaded, so a mistyped option fails without waiting
// for the load.
int RunPlay(const std::vector<std::string>& argList) {
    Args args{argList, {}};
    const auto assets = args.Value("--assets");
    const auto levels = args.Value("--levels");
    const auto seedsText = args.Value("--seeds");
    const auto moveTime = args.Value("--move-time");
    BotOptions options;
    options.useProps = args.Flag("--props");
    const bool asJson = args.Flag("--json");
    if (!args.Done()) return Fail(args.error);
    if (!levels) return Fail("play needs --levels A-B");
    int first = 0, last = 0;
    const auto dash = levels->find('-');
    // The first dash splits the range: "3-7" gives 3 and 7, and a lone "5" plays 5 to 5. "-3" has
    // nothing before its dash and does not parse; "1--5" parses as 1 and -5 and is refused by the
    // range check below.
    if (dash == std::string::npos) {
        if (!Parse(*levels, first)) return Fail("--levels takes A-B or a single level");
        last = first;
    } else if (!Parse(levels->substr(0, dash), first) || !Parse(levels->substr(dash + 1), last)) {
        return Fail("--levels takes A-B, for example 1-60");
    }
    if (first < 1 || last < first) return Fail("--levels needs 1 <= A <= B");
    int seeds = 10;
    if (seedsText && (!Parse(*seedsText, seeds) || seeds < 1 || seeds > 100000)) return Fail("--seeds takes a count from 1");
    if (moveTime) {
        float s = 0.0f;
        // Written as !(s > 0) so that "nan", which from_chars accepts, is refused as well; the
        // upper limit catches "inf".
        if (!Parse(*moveTime, s) || !(s > 0.0f) || s > 60.0f) return Fail("--move-time takes seconds above 0");
        options.moveTime = s;
    }
    std::string error;
    if (!LoadTables(assets, error)) return Fail(error);
    // Raised from Warning to Error once the tables are in, so warnings logged during play stay off
    // stderr.
    eng::Log::SetStderrLevel(eng::LogLevel::Error);
    const auto stats = PlayLevels(first, last, seeds, options);
    std::fputs((asJson ? StatsToJson(stats) + "\n" : StatsToText(stats)).c_str(), stdout);
    return 0;
}

int RunConsole(const std::vector<std::string>& argList) {
    Args args{argList, {}};
    const auto assets = args.Value("--assets");
    const auto dataDir = args.Value("--data-dir");
    const auto seedText = args.Value("--seed");
    const bool scene = args.Flag("--scene");
    if (!args.Done()) return Fail(args.error);
    ConsoleSession::Options options;
    if (dataDir) options.dataDir = *dataDir;
    if (seedText && !Parse(*seedText, options.seed)) return Fail("--seed takes a non-negative integer");
    std::string error;
    if (!LoadTables(assets, error)) return Fail(error);
    // stdout carries the answers only; the log reaches the user inside them.
    eng::Log::SetStderrEnabled(false);
    if (scene) return RunSceneConsole(SceneConsole::Options{options});
    // One session answers every line, and it outlives the loop that calls it through the captured
    // reference.
    ConsoleSession session(options);
    return ServeRequestLines([&session](const std::string& line) { return session.Handle(line); });
}
