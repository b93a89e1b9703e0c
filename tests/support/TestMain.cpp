// Shared test support: keeps test output readable by sending only warnings and errors to stderr,
// and tells tests where the sources and the built assets are, so a test program finds them whether
// ctest runs it or a developer starts it by hand (values already in the environment win).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"

namespace {

struct TestPaths {
    TestPaths() {
        setenv("TBX_SOURCE", TBX_TEST_SOURCE_DIR, /*overwrite=*/0);
        setenv("TBX_ASSETS", TBX_TEST_ASSETS_DIR, /*overwrite=*/0);
    }
};
const TestPaths kTestPaths;

struct QuietLog : ::testing::Environment {
    void SetUp() override { eng::Log::SetStderrLevel(eng::LogLevel::Warning); }
};
const auto* const kQuietLog = ::testing::AddGlobalTestEnvironment(new QuietLog);

}  // namespace
