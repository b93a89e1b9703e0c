// A page's address query as the game's command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/WebPage.h"

namespace {

using Words = std::vector<std::string>;

struct QueryCase {
    const char* query;
    Words words;
};

class WebPageQuery : public ::testing::TestWithParam<QueryCase> {};

TEST_P(WebPageQuery, GivesTheseWords) {
    EXPECT_EQ(eng::WebPage::ArgumentsOf(GetParam().query), GetParam().words) << "query \"" << GetParam().query << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Table, WebPageQuery,
    ::testing::Values(
        QueryCase{"", {}}, QueryCase{"?", {}},
        QueryCase{"?autoplay=3&json", {"--autoplay", "3", "--json"}},
        QueryCase{"autoplay=3", {"--autoplay", "3"}},
        // Empty pairs are skipped; an empty value is still a value.
        QueryCase{"?&&stats&&seed=", {"--stats", "--seed", ""}},
        // Percent escapes and '+' decode; a broken escape stays as it is.
        QueryCase{"?data-dir=%2Ftmp%2Fa+b", {"--data-dir", "/tmp/a b"}},
        QueryCase{"?x=%zz%4", {"--x", "%zz%4"}},
        // Only the first '=' splits; '&' inside an escape is part of the value.
        QueryCase{"?seed=1=2&a=%26", {"--seed", "1=2", "--a", "&"}}));

TEST(WebPage, DoesNothingOnTheDesktop) {
    EXPECT_TRUE(eng::WebPage::Arguments().empty());
    EXPECT_EQ(eng::WebPage::ReadInt("touchAck"), 0);
}

}  // namespace
