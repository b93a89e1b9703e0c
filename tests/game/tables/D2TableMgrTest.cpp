// The table text format: numbering, field line, content lines, repeated rows and their messages.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/tables/D2TableMgr.h"

namespace {

std::string Crlf(const std::string& lf) {
    std::string out;
    for (char c : lf) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Keeps only error records, in logging order, so messages of other levels cannot upset the exact
// comparisons.
std::vector<std::string> Errors(const eng::LogCapture& log) {
    std::vector<std::string> errors;
    for (const auto& record : log.Records()) {
        if (record.level == eng::LogLevel::Error) errors.push_back(record.message);
    }
    return errors;
}

using Cells = std::vector<std::pair<std::string, std::string>>;
struct ExpectedRow {
    std::string name;
    Cells cells;  // a subset of the row's cells
};

struct ParseCase {
    const char* title;
    std::string text;
    std::vector<ExpectedRow> rows;  // every row, in order
    // The complete list of expected errors, in order; an empty list means that the parse must log
    // none.
    std::vector<std::string> errors;
};

class ParseTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTable, GivesTheRowsAndMessages) {
    const ParseCase& c = GetParam();
    eng::LogCapture log;
    // The name "t" is what the expected messages quote. Lines count from 1, so 2 is the field line
    // and 3 the first content line.
    const ParsedTable table = D2TableMgr::LoadTableByText("t", c.text, 2, 3);
    // Stops here on a mismatch, because the loop indexes the table's rows by the expected count
    // and could run past the end.
    ASSERT_EQ(table.Count(), c.rows.size()) << c.title;
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        const ParsedTable::Row& row = table.Rows()[i];
        EXPECT_EQ(row.name, c.rows[i].name) << c.title << " row " << i;
        for (const auto& [field, value] : c.rows[i].cells) {
            const auto it = row.cells.find(field);
            // Must stop the test when the field is absent, since the next line dereferences the
            // iterator.
            ASSERT_NE(it, row.cells.end()) << c.title << " row " << i << " field " << field;
            EXPECT_EQ(it->second, value) << c.title << " row " << i << " field " << field;
        }
    }
    EXPECT_EQ(Errors(log), c.errors) << c.title;
}

// Line numbers count non-empty pieces only. In the "lonely" case desc is 1, the fields 2, "1\t2" 3
// and "lonely" 4, so the message says 4 and the row after it still loads. Repeats are judged by
// the raw first cell: a second "1" is dropped and reported, while " 7" and "7" both stay although
// their A cells trim to the same "7".
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseTable,
    ::testing::Values(
        ParseCase{"empty text", "", {}, {}},
        ParseCase{"description and fields only", "desc\nA\tB\n", {}, {}},
        ParseCase{"rows in file order, cells trimmed",
                  "desc\nA\tB\n2\t x \n1\ty\n",
                  {{"2", {{"A", "2"}, {"B", "x"}}}, {"1", {{"A", "1"}, {"B", "y"}}}},
                  {}},
        ParseCase{"empty pieces are not numbered",
                  "\n\ndesc\n\n\nA\tB\n\n1\t2\n",
                  {{"1", {{"A", "1"}, {"B", "2"}}}},
                  {}},
        ParseCase{"blank field line",
                  "desc\n \t \n1\t2\n3\t4\n",
                  {},
                  {"ParseTable fieldCnt null(fieldLine: 2), name: t"}},
        ParseCase{"single-cell line among several fields",
                  "desc\nA\tB\n1\t2\nlonely\n3\t4\n",
                  {{"1", {}}, {"3", {{"B", "4"}}}},
                  {"这是一个空行,表:t , 行:4"}},
        ParseCase{"single-field table takes every non-blank line",
                  "desc\nName\nAda\n  \nBo\n",
                  {{"Ada", {{"Name", "Ada"}}}, {"Bo", {{"Name", "Bo"}}}},
                  {}},
        ParseCase{"missing cells read empty, extra cells ignored",
                  "desc\nA\tB\tC\n1\t2\n3\t4\t5\t6\n",
                  {{"1", {{"B", "2"}, {"C", ""}}}, {"3", {{"C", "5"}}}},
                  {}},
        ParseCase{"blank-only cell reads empty", "desc\nA\tB\n1\t   \n", {{"1", {{"B", ""}}}}, {}},
        ParseCase{"repeated field keeps the rightmost cell",
                  "desc\nA\tB\tB\n1\tleft\tright\n",
                  {{"1", {{"B", "right"}}}},
                  {}},
        ParseCase{"field names are trimmed, empty fields count",
                  "desc\n A \t\tC\n1\tx\ty\n",
                  {{"1", {{"A", "1"}, {"", "x"}, {"C", "y"}}}},
                  {}},
        ParseCase{"repeated first cell keeps the first row",
                  "desc\nA\tB\n1\tfirst\n1\tsecond\n2\tthird\n",
                  {{"1", {{"B", "first"}}}, {"2", {{"B", "third"}}}},
                  {D2TableMgr::RepeatedRowMessage("t", "1", 4)}},
        ParseCase{"7 and 07 are different rows",
                  "desc\nA\tB\n7\ta\n07\tb\n",
                  {{"7", {{"B", "a"}}}, {"07", {{"B", "b"}}}},
                  {}},
        ParseCase{"row name is the untrimmed first cell",
                  "desc\nA\tB\n 7\ta\n7\tb\n",
                  {{" 7", {{"A", "7"}}}, {"7", {{"A", "7"}}}},
                  {}}));

TEST(D2TableMgr, CrlfGivesTheSameRowsAsLf) {
    // Under CRLF the last cell of each line gains a "\r", in the field line too, so equal results
    // depend on trimming. The row "2\t\t" checks that a cell holding only "\r" reads as empty.
    const std::string lf = "ID\tName\tCount\nID\tName\tCount\n1\tApple\t3\n2\t\t\n3\tPear  \t-4\n";
    const ParsedTable a = D2TableMgr::LoadTableByText("t", lf, 2, 3);
    const ParsedTable b = D2TableMgr::LoadTableByText("t", Crlf(lf), 2, 3);
    // Fixing the count at 3 keeps two empty tables from passing as equal.
    ASSERT_EQ(a.Count(), 3u);
    ASSERT_EQ(a.Count(), b.Count());
    for (std::size_t i = 0; i < a.Count(); ++i) {
        EXPECT_EQ(a.Rows()[i].name, b.Rows()[i].name);
        EXPECT_EQ(a.Rows()[i].cells, b.Rows()[i].cells);
    }
}

TEST(D2TableMgr, CrlfBlankLinesKeepTheirNumber) {
    // An LF blank line is an empty piece and vanishes; a CRLF blank line is "\r" and is counted,
    // so the same single-cell line is reported one line later.
    const std::string lf = "desc\nA\tB\n1\t2\n\nlonely\n";
    // One capture spans both parses, so the LF message comes first. With LF "lonely" is piece 4;
    // with CRLF the blank line takes number 4 without a message of its own, and "lonely" becomes
    // 5.
    eng::LogCapture log;
    D2TableMgr::LoadTableByText("t", lf, 2, 3);
    D2TableMgr::LoadTableByText("t", Crlf(lf), 2, 3);
    EXPECT_EQ(Errors(log),
              (std::vector<std::string>{"这是一个空行,表:t , 行:4", "这是一个空行,表:t , 行:5"}));
}

TEST(D2TableMgr, LoadTableUsesTheAssetName) {
    eng::LogCapture log;
    // No asset gives an empty table silently: the error list below holds only the message of the
    // second load.
    EXPECT_TRUE(D2TableMgr::LoadTable(std::nullopt, 2, 3).Empty());
    const ParsedTable table =
        D2TableMgr::LoadTable(TableAsset{"levelconfig", "desc\n\t\n1\t2\n"}, 2, 3);
    EXPECT_TRUE(table.Empty());
    EXPECT_EQ(
        Errors(log),
        (std::vector<std::string>{"ParseTable fieldCnt null(fieldLine: 2), name: levelconfig"}));
}

TEST(D2TableMgr, OtherFieldAndContentLines) {
    // Lines between the field line and the content line are skipped; the parse stops at the
    // first content line when the field line lies after it.
    const std::string text = "x\nskip\nA\tB\nignored\tline\n1\t2\n";
    const ParsedTable table = D2TableMgr::LoadTableByText("t", text, 3, 5);
    // "ignored\tline" has enough cells to be a row, so a count of 1 shows that it was skipped.
    ASSERT_EQ(table.Count(), 1u);
    EXPECT_EQ(table.Rows()[0].cells.at("B"), "2");

    eng::LogCapture log;
    // Piece 3 is reached before any field names are known, so the parse ends with an error that
    // quotes the requested field line, 4.
    EXPECT_TRUE(D2TableMgr::LoadTableByText("t", text, 4, 3).Empty());
    EXPECT_EQ(Errors(log),
              (std::vector<std::string>{"ParseTable fieldCnt null(fieldLine: 4), name: t"}));
}

TEST(D2TableMgr, TableNameDropsRefAndLowerCases) {
    EXPECT_EQ(D2TableMgr::TableNameOf("RefLevelConfig"), "levelconfig");
    EXPECT_EQ(D2TableMgr::TableNameOf("RefShop"), "shop");
    // Nothing is left after the prefix, and the result is an empty name, not an error.
    EXPECT_EQ(D2TableMgr::TableNameOf("Ref"), "");
}

}  // namespace
