// LogTool: message formats, the level each call writes at, and the class name it logs under.
#include "game/core/LogTool.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

// Adds nothing to the interface, so messages logged with it carry the default class name, taken
// from the type itself.
class Logger : public ILogInterface {};

namespace inner {
// Sits one namespace deeper, to show that the default name includes the full nesting.
class NestedLogger : public ILogInterface {};
}  // namespace inner

// Overrides the name, which then replaces the type name in the prefix.
class NamedLogger : public ILogInterface {
public:
    std::string LogClassName() const override { return "Custom"; }
};

// An empty transformName marks a case for the two-argument form; otherwise the three-argument form
// is called and adds a second bracket.
struct FormatCase {
    std::string message, className, transformName, expected;
};

TEST(LogToolTest, LogMessageFormats) {
    const FormatCase cases[] = {
        {"boom", "LevelSystem", "", "[LevelSystem]:boom"},
        {"", "A", "", "[A]:"},
        {"选择位置有物品 toItemID:3", "Command_MoveItem", "", "[Command_MoveItem]:选择位置有物品 toItemID:3"},
        {"boom", "BoxCtrlView", "Drawer_2", "[BoxCtrlView],[Drawer_2]:boom"},
        {"x", "", "", "[]:x"},
    };
    for (const auto& c : cases) {
        const std::string got = c.transformName.empty()
                                    ? LogTool::LogMessage(c.message, c.className)
                                    : LogTool::LogMessage(c.message, c.className, c.transformName);
        EXPECT_EQ(got, c.expected);
    }
}

// Without a class name the prefix comes from the logging object; a given name takes its place, and
// a node name adds a second bracket. The expected list follows the order of the calls.
TEST(LogToolTest, WarnAndErrWriteAtTheirLevelWithTheRightPrefix) {
    const Logger self;
    eng::LogCapture log;
    LogTool::WarnLog(self, "w1");
    LogTool::WarnLog(self, "w2", "Given");
    LogTool::WarnLog(self, "w3", "Given", "Node");
    LogTool::ErrLog(self, "e1");
    LogTool::ErrLog(self, "e2", "Given");
    LogTool::ErrLog(self, "e3", "Given", "Node");
    const std::vector<eng::LogRecord> expected = {
        {eng::LogLevel::Warning, "[(anonymous namespace)::Logger]:w1"},
        {eng::LogLevel::Warning, "[Given]:w2"},
        {eng::LogLevel::Warning, "[Given],[Node]:w3"},
        {eng::LogLevel::Error, "[(anonymous namespace)::Logger]:e1"},
        {eng::LogLevel::Error, "[Given]:e2"},
        {eng::LogLevel::Error, "[Given],[Node]:e3"},
    };
    // The sizes must match before the loop, which indexes both lists by the same i.
    ASSERT_EQ(log.Records().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log.Records()[i].level, expected[i].level) << i;
        EXPECT_EQ(log.Records()[i].message, expected[i].message) << i;
    }
}

// Covers the three argument forms, since each could write a record on its own.
TEST(LogToolTest, InformationLoggingWritesNothing) {
    const Logger self;
    eng::LogCapture log;
    LogTool::Log(self, "a");
    LogTool::Log(self, "b", "C");
    LogTool::Log(self, "c", "C", "T");
    EXPECT_TRUE(log.Records().empty());
}

TEST(LogToolTest, ClassNameIsTheDynamicTypeUnlessOverridden) {
    const inner::NestedLogger nested;
    const NamedLogger named;
    // Asking through the base reference shows that the name follows the object's real type and not
    // the type of the reference.
    const ILogInterface& asBase = nested;
    EXPECT_EQ(asBase.LogClassName(), "(anonymous namespace)::inner::NestedLogger");
    eng::LogCapture log;
    LogTool::ErrLog(named, "m");
    ASSERT_EQ(log.Records().size(), 1u);
    EXPECT_EQ(log.Records()[0].message, "[Custom]:m");
    EXPECT_EQ(TypeName<int>(), "int");
}

}  // namespace
