#include "desktop-ui/search/page_selection_cache.h"

#include <gtest/gtest.h>

namespace desktop_ui::search {
namespace {

// A tiny range parser for the tests: comma-separated 1-based pages or a-b ranges.
struct CountingParser {
    int calls = 0;
    PageRangeParser fn() {
        return
            [this](std::string_view text,
                   std::uint64_t count) -> tl::expected<std::vector<std::uint64_t>, std::string> {
                ++calls;
                std::vector<std::uint64_t> out;
                size_t i = 0;
                while (i < text.size()) {
                    const size_t comma = text.find(',', i);
                    const auto part = text.substr(
                        i, comma == std::string_view::npos ? std::string_view::npos : comma - i);
                    const size_t dash = part.find('-');
                    const auto a = std::stoull(std::string(part.substr(0, dash)));
                    const auto b = dash == std::string_view::npos
                                       ? a
                                       : std::stoull(std::string(part.substr(dash + 1)));
                    if (a < 1 || b > count) return tl::unexpected(std::string("out of range"));
                    for (auto p = a; p <= b; ++p) out.push_back(p - 1);
                    if (comma == std::string_view::npos) break;
                    i = comma + 1;
                }
                return out;
            };
    }
};

TEST(PageSelectionCache, ParsesOnlyWhenTextOrCountChange) {
    PageSelectionCache cache;
    CountingParser parser;
    auto blank = cache_entry_by_id(cache, {1, "  ", 10, true}, parser.fn());
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->pages->size(), 10U);
    EXPECT_EQ(*blank->pages, *blank->sorted);

    auto two = cache_entry_by_id(cache, {2, "5,2", 10, true}, parser.fn());
    ASSERT_TRUE(two);
    EXPECT_EQ(*two->pages, (std::vector<std::uint64_t>{4, 1}));
    EXPECT_EQ(*two->sorted, (std::vector<std::uint64_t>{1, 4}));
    EXPECT_EQ(parser.calls, 1);
    cache_entry_by_id(cache, {2, "5,2", 10, true}, parser.fn());
    EXPECT_EQ(parser.calls, 1);
    cache_entry_by_id(cache, {2, "5,2", 12, true}, parser.fn());  // another file in its place
    EXPECT_EQ(parser.calls, 2);

    EXPECT_FALSE(cache_entry_by_id(cache, {3, "1-2001", 3000, true}, parser.fn()));
    EXPECT_FALSE(cache_entry_by_id(cache, {3, "1-2001", 3000, true}, parser.fn()));
    EXPECT_EQ(parser.calls, 3);  // kept although refused

    EXPECT_FALSE(cache_entry_by_id(cache, {4, "99", 3, true}, parser.fn()));
    EXPECT_FALSE(cache_entry_by_id(cache, {4, "99", 3, true}, parser.fn()));
    EXPECT_EQ(parser.calls, 5);  // errors are not cached

    EXPECT_FALSE(cache_entry_by_id(cache, {5, "", 3, false}, parser.fn()));
    EXPECT_EQ(cache.count(5), 0U);
}

}  // namespace
}  // namespace desktop_ui::search
