#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace {

TEST(Log, CaptureSeesEveryLevelAndStopsWhenGone) {
    std::size_t seenAfter = 0;
    {
        eng::LogCapture capture;
        eng::Log::Info("一 info");
        eng::Log::Warning("two");
        eng::Log::Error("three");
        EXPECT_TRUE(capture.Contains(eng::LogLevel::Info, "一 info"));
        EXPECT_FALSE(capture.Contains(eng::LogLevel::Error, "two"));
        EXPECT_EQ(capture.Count(eng::LogLevel::Error), 1u);
        seenAfter = capture.Records().size();
    }
    eng::LogCapture later;
    EXPECT_EQ(seenAfter, 3u);
    EXPECT_TRUE(later.Records().empty());
}

TEST(Log, FileReceivesLinesWithLevel) {
    const auto path = std::filesystem::temp_directory_path() / "tbx_log_test" / "t.log";
    std::filesystem::remove(path);
    ASSERT_TRUE(eng::Log::OpenFile(path));
    eng::Log::Warning("written to file");
    eng::Log::CloseFile();
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("[warning] written to file"), std::string::npos);
}

}  // namespace
