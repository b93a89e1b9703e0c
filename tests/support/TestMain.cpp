// Shared test support: keeps test output readable by sending only warnings and errors to stderr,
// and tells tests where the sources and the built assets are, so a test program finds them whether
// ctest runs it or a developer starts it by hand (values already in the environment win). Under the
// sanitizers a hand-started test program gets the same options `make test` gives ctest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"

// Read by the sanitizer runtimes before main; ignored in builds without them. ASAN_OPTIONS and
// LSAN_OPTIONS in the environment still override these.
extern "C" const char* __asan_default_options() {
    // The leak checker crashes at exit on the GL driver's dynamic thread-local blocks otherwise.
    return "detect_leaks=1:intercept_tls_get_addr=0";
}
extern "C" const char* __lsan_default_options() {
    // The graphics and audio drivers keep allocations for the life of the process.
    return "suppressions=" TBX_TEST_SOURCE_DIR "/scripts/lsan.supp";
}

namespace {

struct TestPaths {
    TestPaths() {
        setenv("TBX_SOURCE", TBX_TEST_SOURCE_DIR, /*overwrite=*/0);
        setenv("TBX_ASSETS", TBX_TEST_ASSETS_DIR, /*overwrite=*/0);
    }
};
const TestPaths kTestPaths;

// TBX_TEST_LOG=info brings the game's information lines back, for chasing a failure by hand.
struct QuietLog : ::testing::Environment {
    void SetUp() override {
        const char* level = std::getenv("TBX_TEST_LOG");
        const bool verbose = level && std::string_view(level) == "info";
        eng::Log::SetStderrLevel(verbose ? eng::LogLevel::Info : eng::LogLevel::Warning);
    }
};
const auto* const kQuietLog = ::testing::AddGlobalTestEnvironment(new QuietLog);

}  // namespace
