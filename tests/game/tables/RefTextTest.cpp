// The text rules under the table format: Unicode trimming, line splitting and the number rules.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/tables/RefText.h"

namespace {

// Checks how RefText trims cells, splits text into lines and tabs, and reads whole and decimal
// numbers. The trim and number tests are parameterised: a case struct pairs an input with its
// expected result, the suite instantiation lists the cases, and one test body compares the two. An
// empty optional as the expected value means the text must be refused, not read as zero. The
// splitting tests call RefText directly and check the pieces by position. No test keeps state for
// another.
struct TrimCase {
    std::string text;
    std::string trimmed;
};

class RefTextTrim : public ::testing::TestWithParam<TrimCase> {};

TEST_P(RefTextTrim, RemovesUnicodeWhiteSpaceAtBothEnds) {
    EXPECT_EQ(RefText::Trim(GetParam().text), GetParam().trimmed);
}

// A hex escape takes in every hex digit that follows it, so the letters placed right after one
// here (x, y, z, q) are not hex digits. An "a" or "b" there would change the byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefTextTrim,
    ::testing::Values(
        TrimCase{"  7 ", "7"}, TrimCase{"7\r", "7"}, TrimCase{"\t\v\f a b \r\n", "a b"},
        TrimCase{"\xC2\xA0x\xC2\xA0", "x"},            // no-break space
        TrimCase{"\xE3\x80\x80名\xE3\x80\x80", "名"},  // ideographic space around a CJK letter
        TrimCase{"\xE2\x80\xAFy\xE2\x80\x8A", "y"},    // narrow no-break and hair space
        TrimCase{"\xC2\x85z", "z"},                    // next line
        TrimCase{"\xE2\x80\x8Bq", "\xE2\x80\x8Bq"},    // zero-width space is not white space
        TrimCase{"\xC2", "\xC2"},                      // truncated sequence is text
        TrimCase{"a\xA0", "a\xA0"},                    // stray continuation byte is text
        TrimCase{" \xE3\x80", "\xE3\x80"}, TrimCase{"", ""}, TrimCase{" \r\t ", ""}));

// The break is "\n" alone, so the CR of a CRLF pair stays on its line. A blank CRLF line therefore
// arrives as "\r", which is not empty and is kept.
TEST(RefText, SplitLinesDropsEmptyPiecesButKeepsCarriageReturnLines) {
    const auto lines = RefText::SplitLines("\n\na\n\nb\r\n\r\nc\n");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "a");
    EXPECT_EQ(lines[1], "b\r");
    EXPECT_EQ(lines[2], "\r");
    EXPECT_EQ(lines[3], "c");
    EXPECT_TRUE(RefText::SplitLines("").empty());
    EXPECT_TRUE(RefText::SplitLines("\n\n").empty());
}

// Cells are found by position: dropping the empty one would move "b" from index 2 to 1. Three tabs
// give four cells, the last one empty.
TEST(RefText, SplitTabsKeepsEmptyCells) {
    const auto cells = RefText::SplitTabs("a\t\tb\t");
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[1], "");
    EXPECT_EQ(cells[2], "b");
    EXPECT_EQ(cells[3], "");
}

struct IntCase {
    std::string text;
    std::optional<int> value;
};

class RefTextInt : public ::testing::TestWithParam<IntCase> {};

TEST_P(RefTextInt, FollowsTheIntegerCellRule) {
    EXPECT_EQ(RefText::ParseInt32(GetParam().text), GetParam().value);
}

// The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int before the
// minus is applied. One past either a digit or the range refuses the whole text; nothing is cut
// short or clamped.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefTextInt,
    ::testing::Values(IntCase{"7", 7}, IntCase{"07", 7}, IntCase{"+5", 5}, IntCase{"-3", -3},
                      IntCase{" 42 ", 42}, IntCase{"2147483647", 2147483647},
                      IntCase{"-2147483648", -2147483647 - 1}, IntCase{"2147483648", {}},
                      IntCase{"99999999999999999999", {}}, IntCase{"1.5", {}}, IntCase{"abc", {}},
                      IntCase{"", {}}, IntCase{"+", {}}, IntCase{"+-1", {}}, IntCase{"--1", {}},
                      IntCase{"1 2", {}}, IntCase{"0x10", {}}, IntCase{"1e3", {}}));

struct FloatCase {
    std::string text;
    std::optional<float> value;
};

class RefTextFloat : public ::testing::TestWithParam<FloatCase> {};

// The comparison is exact, with no tolerance: "1.5E-1" must give the very float that 0.15f stands
// for.
TEST_P(RefTextFloat, ReadsEnUsDecimalNumbers) {
    EXPECT_EQ(RefText::ParseFloat(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefTextFloat,
    ::testing::Values(FloatCase{"1.5", 1.5f}, FloatCase{"-0.25", -0.25f}, FloatCase{"+2", 2.0f},
                      FloatCase{".5", 0.5f}, FloatCase{"5.", 5.0f}, FloatCase{"2e3", 2000.0f},
                      FloatCase{"1.5E-1", 0.15f}, FloatCase{" 3 ", 3.0f}, FloatCase{"1,5", {}},
                      FloatCase{"1,000.5", {}}, FloatCase{"abc", {}}, FloatCase{"inf", {}},
                      FloatCase{"nan", {}}, FloatCase{"1e", {}}, FloatCase{".", {}},
                      FloatCase{"", {}}, FloatCase{"1e999", {}}, FloatCase{"0x1p3", {}}));

}  // namespace
