/*
 * Drives the static logger and checks what reaches its two outputs: in-memory captures, which
 * collect lines for as long as they live, and a log file opened and closed by explicit calls. The
 * logger is shared by the whole process, so a test that opens the file closes it again before
 * reading the text back. The two tests that write thousands of lines also switch stderr off first
 * and on again afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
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
        // Copied out because the capture and its records end with this scope.
        seenAfter = capture.Records().size();
    }
    eng::LogCapture later;
    EXPECT_EQ(seenAfter, 3u);
    EXPECT_TRUE(later.Records().empty());
}

TEST(Log, FileReceivesLinesWithLevel) {
    const auto path = std::filesystem::temp_directory_path() / "tbx_log_test" / "t.log";
    // A matching line left by an earlier run would satisfy the search below.
    std::filesystem::remove(path);
    ASSERT_TRUE(eng::Log::OpenFile(path));
    eng::Log::Warning("written to file");
    eng::Log::CloseFile();
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("[warning] written to file"), std::string::npos);
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::size_t CountOf(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // Goes on behind each match, so overlapping ones count once: "aa" is found once in "aaa". An
    // empty part would never advance.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// The log never grows past about a megabyte and one older file, however long a run goes or however
// often the game starts.
TEST(Log, AFullFileRotatesKeepingOneOlderFile) {
    const auto dir = std::filesystem::temp_directory_path() / "tbx_log_rotate";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto path = dir / "t.log";
    // The temporary stream closes at the end of this statement, so the full size is on disk before
    // the log opens the file.
    std::ofstream(path) << std::string(eng::Log::RotateBytes + 10, 'x') << '\n';
    eng::Log::SetStderrEnabled(false);
    ASSERT_TRUE(eng::Log::OpenFile(path));  // full at open: moved aside first
    EXPECT_TRUE(std::filesystem::exists(dir / "t.log.1"));
    EXPECT_LT(std::filesystem::file_size(path), 100u);
    const std::string line(99, 'y');
    // Each text is 100 characters before its level tag, so the loop writes over three times the
    // limit. The changing last digit keeps neighbours different, or they would be folded into a
    // repeat count.
    for (std::size_t i = 0; i < 3 * eng::Log::RotateBytes / 100; ++i) eng::Log::Info(line + std::to_string(i % 10));
    eng::Log::Info("last");
    eng::Log::CloseFile();
    eng::Log::SetStderrEnabled(true);
    EXPECT_LE(std::filesystem::file_size(path), eng::Log::RotateBytes);
    EXPECT_LE(std::filesystem::file_size(dir / "t.log.1"), eng::Log::RotateBytes + 200);
    EXPECT_FALSE(std::filesystem::exists(dir / "t.log.2"));
    EXPECT_NE(ReadAll(path).find("[info] last"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(Log, ALineRepeatedMoreThanAHundredTimesInARowBecomesOneCount) {
    const auto dir = std::filesystem::temp_directory_path() / "tbx_log_repeat";
    std::filesystem::remove_all(dir);
    const auto path = dir / "t.log";
    eng::Log::SetStderrEnabled(false);
    ASSERT_TRUE(eng::Log::OpenFile(path));
    eng::LogCapture capture;
    // The first MaxRepeats + 1 = 101 lines are written and the other 4899 only counted. The second
    // run gives 150 - 101 = 49.
    for (int i = 0; i < 5000; ++i) eng::Log::Error("missing asset x");
    // A different line ends the run: the count is written before it and counting starts anew.
    eng::Log::Info("other");
    for (int i = 0; i < 150; ++i) eng::Log::Error("missing asset x");
    eng::Log::CloseFile();
    eng::Log::SetStderrEnabled(true);
    const std::string text = ReadAll(path);
    EXPECT_EQ(CountOf(text, "[error] missing asset x\n"), 2u * (eng::Log::MaxRepeats + 1));
    EXPECT_EQ(CountOf(text, "repeated 4899 more times"), 1u);
    EXPECT_EQ(CountOf(text, "repeated 49 more times"), 1u);  // written when the file closed
    EXPECT_LT(text.find("4899 more"), text.find("[info] other"));
    // Sinks still see every line.
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 5150u);
    std::filesystem::remove_all(dir);
}

}  // namespace
