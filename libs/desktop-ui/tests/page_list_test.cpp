#include "desktop-ui/page_list.h"

#include <gtest/gtest.h>

namespace desktop_ui {
namespace {

using Pages = std::vector<uint32_t>;

TEST(PageList, Parses) {
    const std::pair<const char*, Pages> cases[] = {
        {"1-3, 5;7", {0, 1, 2, 4, 6}},
        {"3, 1, 3", {0, 2}},
        {"10-8", {7, 8, 9}},
        {"+4", {3}},
        {" 2 - 3 ", {1, 2}},
        {"", {}},
        {" \t ", {}},
    };
    for (const auto& [text, expected] : cases) {
        const auto pages = parse_page_list(text, 10);
        ASSERT_TRUE(pages) << text << ": " << pages.error().message();
        EXPECT_EQ(*pages, expected) << text;
    }
}

TEST(PageList, Errors) {
    const std::pair<const char*, const char*> cases[] = {
        {"0", "page 0 is out of range (1–10)"},
        {"11", "page 11 is out of range (1–10)"},
        {"2-11", "page 11 is out of range (1–10)"},
        {"-3", " is not a page number or label"},
        {"3-", " is not a page number or label"},
        {"1-2-3", "2-3 is not a page number or label"},
        {"1,,2", " is not a page number or label"},
        {"1,", " is not a page number or label"},
        {"x", "x is not a page number or label"},
        {"+", "+ is not a page number or label"},
        {"99999999999999999999", "99999999999999999999 is not a page number or label"},
        {"11-x", "page 11 is out of range (1–10)"},  // the start is read first
    };
    for (const auto& [text, message] : cases) {
        const auto pages = parse_page_list(text, 10);
        ASSERT_FALSE(pages) << text;
        EXPECT_EQ(pages.error().message(), message) << text;
    }
}

TEST(PageList, Limits) {
    const std::string too_long(16385, '1');
    const auto refused = parse_page_list(too_long, 10);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, PageListError::Kind::NotAPage);
    EXPECT_EQ(refused.error().text, std::string(80, '1'));

    const auto all = parse_page_list("1-1000000", 1'000'000);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), 1'000'000u);
    const auto over = parse_page_list("1-1000000, 5", 1'000'000);
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error().message(), "5 is not a page number or label");
}

TEST(PageList, Formats) {
    EXPECT_EQ(format_page_list({0, 1, 2, 4, 6, 7}), "1-3, 5, 7-8");
    EXPECT_EQ(format_page_list({9}), "10");
    EXPECT_EQ(format_page_list({}), "");
    EXPECT_EQ(format_page_list({4294967295u}), "4294967296");
}

}  // namespace
}  // namespace desktop_ui
