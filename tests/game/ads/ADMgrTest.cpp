// ADMgr and the SDK layer's analytics: event texts, the argument-count error, the info line, and
// the analytics.jsonl sink's line format and failure handling.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/ads/ADMgr.h"
#include "game/ads/ConsoleAnalyticsService.h"
#include "game/ads/JsonlAnalyticsService.h"
#include "game/ads/SDKBundle.h"

namespace {

// Keeps the text of each design event in arrival order, so a test can check both how the text was
// composed and how many events were sent.
struct Recorder : VeskGames::IAnalyticsService {
    std::vector<std::string> events;
    void DesignEvent(std::string_view text) override { events.emplace_back(text); }
};

class ADMgrTest : public ::testing::Test {
protected:
    // The analytics service is shared by the whole process, so each test installs its own recorder
    // and TearDown takes it out again. The fixture keeps a shared pointer of its own to read the
    // recorded events from.
    void SetUp() override { VeskGames::SDKBundle::SetAnalyticsService(recorder); }
    void TearDown() override { VeskGames::SDKBundle::SetAnalyticsService(nullptr); }
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(ADMgrTest, ForwardsEventTextsAsTheSdkComposesThem) {
    struct Case {
        void (*send)();
        const char* expected;
    };
    // The arguments follow the event name, joined by colons. An empty argument keeps its place, so
    // a, empty, c gives E:a::c, and an event without arguments gets no trailing colon. The lambdas
    // capture nothing, which lets them convert to the plain function pointer in Case.
    const Case cases[] = {
        {[] { ADMgr::Instance().GameStart("12"); }, "OnGameStarted:12"},
        {[] { ADMgr::Instance().GameSuccess("7", 0); }, "GameSuccess:7:0"},
        {[] { ADMgr::Instance().GameFailed("3", 5); }, "GameFailed:3:5"},
        {[] { ADMgr::Instance().Event("AddTime", {"Level_7"}); }, "AddTime:Level_7"},
        {[] { ADMgr::Instance().Event("Prop_Clear", {}); }, "Prop_Clear"},
        {[] { ADMgr::Instance().Event("E", {"a", "", "c"}); }, "E:a::c"},
    };
    for (const auto& c : cases) {
        recorder->events.clear();
        c.send();
        // The check is fatal because the next line reads events[0], which does not exist if
        // nothing was sent.
        ASSERT_EQ(recorder->events.size(), 1u) << c.expected;
        EXPECT_EQ(recorder->events[0], c.expected);
    }
}

TEST_F(ADMgrTest, MoreThanFourArgumentsLogsTheErrorAndStillSends) {
    eng::LogCapture log;
    // Four arguments are the limit and log no error. The fifth below logs one, yet the event still
    // goes out with all five, so the error is a report and not a refusal.
    ADMgr::Instance().Event("E", {"1", "2", "3", "4"});
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
    ADMgr::Instance().Event("E", {"1", "2", "3", "4", "5"});
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error,
                             "Event Error: More than  4 events count, please use other methods!"));
    ASSERT_EQ(recorder->events.size(), 2u);
    EXPECT_EQ(recorder->events[1], "E:1:2:3:4:5");
}

TEST_F(ADMgrTest, EveryEventWritesAnInfoLineUnderTheAnalyticsTag) {
    eng::LogCapture log;
    ADMgr::Instance().GameStart("1");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "VeskGamesAnalytics: OnGameStarted:1"));
}

TEST(JsonlAnalyticsServiceTest, LineCarriesUtcTimeEventAndLaunchCount) {
    // The zero is a time in seconds since the Unix epoch, hence the 1970 date below. The quotes in
    // the event name show that the text is escaped as JSON, since it must parse back unchanged.
    const auto line = VeskGames::JsonlAnalyticsService::FormatLine("Prop_\"x\":Level_2", 0, 3);
    const auto json = nlohmann::json::parse(line);
    EXPECT_EQ(json.at("time"), "1970-01-01T00:00:00Z");
    EXPECT_EQ(json.at("event"), "Prop_\"x\":Level_2");
    EXPECT_EQ(json.at("launch"), 3);
    // The sinks put one record on each line, so a line break inside the formatted text would split
    // a record in two.
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

TEST(ConsoleAnalyticsServiceTest, PrintsTheFileSinksLineAfterItsTag) {
    VeskGames::ConsoleAnalyticsService service;
    service.SetLaunchCountProvider([] { return 4; });
    ::testing::internal::CaptureStdout();
    service.DesignEvent("GameSuccess:1:0");
    service.DesignEvent("OnGameStarted:2");
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string tag = "analytics ";
    const auto firstEnd = out.find('\n');
    ASSERT_NE(firstEnd, std::string::npos) << out;
    ASSERT_EQ(out.compare(0, tag.size(), tag), 0) << out;
    // The JSON lies between the tag and the first line break. The tag has 10 characters, so the
    // cut starts at 10 and is firstEnd - 10 long. The fatal checks above make sure that both ends
    // exist.
    const auto json = nlohmann::json::parse(out.substr(tag.size(), firstEnd - tag.size()));
    EXPECT_EQ(json.at("event"), "GameSuccess:1:0");
    EXPECT_EQ(json.at("launch"), 4);
    EXPECT_NE(out.find("analytics {", firstEnd), std::string::npos) << "one line per event: " << out;
}

TEST(JsonlAnalyticsServiceTest, AppendsOneFlushedLinePerEvent) {
    const auto dir = std::filesystem::temp_directory_path() / "tbx_analytics_test";
    // The service appends to its file, so lines left by an interrupted run would break the count
    // of three below. Removing the folder also means that the service has to create "sub" by
    // itself.
    std::filesystem::remove_all(dir);
    VeskGames::JsonlAnalyticsService service(dir / "sub" / "analytics.jsonl");
    int launches = 2;
    // The provider captures launches by reference. Changing it from 2 to 3 between two events
    // shows that the count is asked for at each event and not kept from the first.
    service.SetLaunchCountProvider([&] { return launches; });
    service.DesignEvent("OnGameStarted:1");
    launches = 3;
    service.DesignEvent("GameSuccess:1:0");
    service.AttributionEvent("ad_Reward_Count_1");
    // Read while the service is alive: each line must already be on disk.
    std::ifstream in(dir / "sub" / "analytics.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string text; std::getline(in, text);) lines.push_back(nlohmann::json::parse(text));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].at("event"), "OnGameStarted:1");
    EXPECT_EQ(lines[0].at("launch"), 2);
    EXPECT_EQ(lines[1].at("event"), "GameSuccess:1:0");
    EXPECT_EQ(lines[1].at("launch"), 3);
    EXPECT_EQ(lines[2].at("attribution"), "ad_Reward_Count_1");
    EXPECT_FALSE(lines[2].contains("event")) << "an attribution event is not a design event";
    std::filesystem::remove_all(dir);
}

TEST(JsonlAnalyticsServiceTest, UnwritablePathIsLoggedOnceAndEventsAreDropped) {
    const auto file = std::filesystem::temp_directory_path() / "tbx_analytics_blocker";
    // The temporary stream closes at the end of this statement, so the file exists before the
    // service uses the path. A path below a regular file cannot be opened, whatever rights the
    // user running the test has.
    std::ofstream(file) << "a file where a folder should be";
    VeskGames::JsonlAnalyticsService service(file / "analytics.jsonl");
    eng::LogCapture log;
    service.DesignEvent("A");
    service.DesignEvent("B");
    // Two events fail but only one error is logged. The capture starts after the service is built,
    // so the counted error comes from sending and not from the constructor.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
    std::filesystem::remove(file);
}

}  // namespace
