// Typed getters: values, defaults and the exact messages for missing fields and bad cells.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "TestRows.h"
#include "engine/core/Log.h"

namespace {

// Calls each typed getter of RefBase on a prepared cell and compares both the value and the errors
// it logs. The getters read RefBase::lineValue, a static that LoadByLine fills and ClearData
// empties, so a row must be loaded before reading and cleared afterwards. GetterCase turns every
// result into text, which lets one parameterised test cover all types. Two plain tests check
// reading with no row loaded and how long the cells live.
std::vector<std::string> Errors(const eng::LogCapture& log) {
    std::vector<std::string> errors;
    for (const auto& record : log.Records()) {
        if (record.level == eng::LogLevel::Error) errors.push_back(record.message);
    }
    return errors;
}

struct GetterCase {
    const char* title;
    std::optional<std::string> cell;  // the cell of field "F"; nothing = field missing
    std::function<std::string(const RefBase&)> read;
    std::string value;
    std::vector<std::string> errors;
};

std::string Int(const RefBase& r) {
    return std::to_string(r.GetInt("F"));
}
// A stream prints 1.25 as "1.25", where std::to_string would give "1.250000".
std::string Float(const RefBase& r) {
    std::ostringstream out;
    out << r.GetFloat("F");
    return out.str();
}
std::string Bool(const RefBase& r) {
    return r.GetBool("F") ? "true" : "false";
}
// The brackets make an empty string and leftover blanks visible in a failure message.
std::string String(const RefBase& r) {
    return "<" + r.GetString("F") + ">";
}
std::string Enum(const RefBase& r) {
    return RefEnum<Fruit>::Name(r.GetEnum<Fruit>("F"));
}

const std::string kMissing = "表\"RefProbe\"：第5行第F列数据填写错误: ";

class Getter : public ::testing::TestWithParam<GetterCase> {
protected:
    // Without this the static cells would leak into the next test.
    void TearDown() override { RefBase::ClearData(); }
};

TEST_P(Getter, GivesValueAndMessages) {
    const GetterCase& c = GetParam();
    // The unrelated cell makes a missing "F" mean a loaded row without that field, not an empty
    // row.
    CellMap cells{{"Other", "1"}};
    if (c.cell) cells["F"] = *c.cell;
    RefProbe row;
    // The qualified call stores the cells and the line but skips RefProbe's own reading of its
    // fields, so the getter under test is the only one to run.
    row.RefBase::LoadByLine(cells, 5);
    eng::LogCapture log;
    EXPECT_EQ(c.read(row), c.value) << c.title;
    EXPECT_EQ(Errors(log), c.errors) << c.title;
}

// Bad numbers give 0 without a message: "1.5" is not cut to 1, and 3000000000, above the 32-bit
// limit of 2147483647, is not clamped. A bad bool or enum is reported, but an empty cell is not. A
// missing enum field logs two errors, one for the cell and one for the default.
INSTANTIATE_TEST_SUITE_P(
    Cases, Getter,
    ::testing::Values(
        GetterCase{"int", "42", Int, "42", {}}, GetterCase{"int 07", "07", Int, "7", {}},
        GetterCase{"int signed", "-12", Int, "-12", {}}, GetterCase{"int empty", "", Int, "0", {}},
        GetterCase{"int 1.5", "1.5", Int, "0", {}}, GetterCase{"int abc", "abc", Int, "0", {}},
        GetterCase{"int too big", "3000000000", Int, "0", {}},
        GetterCase{"int missing", std::nullopt, Int, "0", {kMissing}},
        GetterCase{"float", "1.25", Float, "1.25", {}},
        GetterCase{"float exponent", "-2e2", Float, "-200", {}},
        GetterCase{"float comma", "1,5", Float, "0", {}},
        GetterCase{"float empty", "", Float, "0", {}},
        GetterCase{"float missing", std::nullopt, Float, "0", {kMissing}},
        GetterCase{"bool true", "TRUE", Bool, "true", {}},
        GetterCase{"bool false", "False", Bool, "false", {}},
        GetterCase{"bool empty", "", Bool, "false", {}},
        GetterCase{"bool other", "yes", Bool, "false", {kMissing + "yes"}},
        GetterCase{"bool missing", std::nullopt, Bool, "false", {kMissing}},
        GetterCase{"string", "Teapot", String, "<Teapot>", {}},
        GetterCase{"string trimmed", " a b \r", String, "<a b>", {}},
        GetterCase{"string empty", "", String, "<>", {}},
        GetterCase{"string missing", std::nullopt, String, "<>", {kMissing}},
        GetterCase{"enum exact", "BigPear", Enum, "BigPear", {}},
        GetterCase{"enum any case", "apple", Enum, "Apple", {}},
        GetterCase{"enum decimal", "2", Enum, "BigPear", {}},
        GetterCase{"enum empty", "", Enum, "None", {}},
        GetterCase{"enum unknown",
                   "Plum",
                   Enum,
                   "None",
                   {"字段名F:填写错误 Fruit枚举不存在Plum这个值, 将返回一个默认值"}},
        GetterCase{"enum missing",
                   std::nullopt,
                   Enum,
                   "None",
                   {kMissing, "字段名F:填写错误 Fruit枚举不存在这个值, 将返回一个默认值"}}));

TEST(RefBase, GettersOutsideARowLoadReportMissingFields) {
    RefBase::ClearData();
    const RefProbe row;
    eng::LogCapture log;
    EXPECT_EQ(row.GetInt("ID"), 0);
    EXPECT_EQ(Errors(log), (std::vector<std::string>{"表\"RefProbe\"：第0行第ID列数据填写错误: "}));
}

TEST(RefBase, LoadByLineKeepsCellsUntilClearData) {
    RefProbe row;
    row.LoadByLine({{"ID", "3"},
                    {"Count", "4"},
                    {"Scale", "0.5"},
                    {"On", "true"},
                    {"Text", "t"},
                    {"Kind", "Apple"}},
                   9);
    EXPECT_EQ(row.line, 9);
    EXPECT_EQ(row.Count, 4);
    EXPECT_FLOAT_EQ(row.Scale, 0.5f);
    EXPECT_TRUE(row.On);
    EXPECT_EQ(row.Kind, Fruit::Apple);
    // Loading leaves the cells in place, so whoever loads a row must call ClearData. The ASSERT
    // guards the dereference on the next line.
    ASSERT_TRUE(RefBase::lineValue.has_value());
    EXPECT_EQ(RefBase::lineValue->at("ID"), "3");
    RefBase::ClearData();
    EXPECT_FALSE(RefBase::lineValue.has_value());
    EXPECT_EQ(RefBase().GetFirstKeyName(), "refbase");
}

}  // namespace
