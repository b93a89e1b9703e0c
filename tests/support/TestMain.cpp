// Shared test support: keeps test output readable by sending only warnings and errors to stderr.
#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {
struct QuietLog : ::testing::Environment {
    void SetUp() override { eng::Log::SetStderrLevel(eng::LogLevel::Warning); }
};
const auto* const kQuietLog = ::testing::AddGlobalTestEnvironment(new QuietLog);
}  // namespace
