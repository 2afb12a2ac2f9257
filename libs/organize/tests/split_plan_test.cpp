#include "organize/split_plan.h"

#include <gtest/gtest.h>

namespace {

using namespace kv::organize;

TEST(SplitRanges, CutsByCountAndStarts) {
    using R = std::vector<PageRange>;
    struct Case {
        const char* name;
        std::uint64_t pages;
        SplitPlan plan;
        R expected;
    };
    const Case cases[] = {
        {"every 3", 10, SplitEvery{3}, R{{0, 3}, {3, 6}, {6, 9}, {9, 10}}},
        {"every 0 is 1", 3, SplitEvery{0}, R{{0, 1}, {1, 2}, {2, 3}}},
        {"every 1", 3, SplitEvery{1}, R{{0, 1}, {1, 2}, {2, 3}}},
        {"every page count", 10, SplitEvery{10}, R{{0, 10}}},
        {"every beyond", 10, SplitEvery{11}, R{{0, 10}}},
        {"starts unsorted with repeats", 10, SplitStarts{{7, 0, 3, 3, 12}},
         R{{0, 3}, {3, 7}, {7, 10}}},
        {"no starts", 10, SplitStarts{}, R{{0, 10}}},
        {"empty document", 0, SplitEvery{2}, R{}},
        {"empty document with starts", 0, SplitStarts{{0, 1}}, R{}},
        {"huge step", UINT64_MAX, SplitEvery{UINT64_MAX - 1},
         R{{0, UINT64_MAX - 1}, {UINT64_MAX - 1, UINT64_MAX}}},
    };
    for (const Case& c : cases) EXPECT_EQ(split_ranges(c.pages, c.plan), c.expected) << c.name;
    EXPECT_EQ(split_ranges(10, SplitEvery{1}).size(), 10u);
}

}  // namespace
