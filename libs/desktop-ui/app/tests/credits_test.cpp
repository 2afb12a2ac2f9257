#include "desktop-ui/app/credits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace desktop_ui {
namespace {

TEST(Credits, FormatCount) {
    const struct {
        std::uint64_t n;
        std::string_view want;
    } cases[] = {{0, "0"},
                 {999, "999"},
                 {1000, "1,000"},
                 {100000, "100,000"},
                 {1234567, "1,234,567"},
                 {std::numeric_limits<std::uint64_t>::max(), "18,446,744,073,709,551,615"}};
    for (const auto& c : cases) EXPECT_EQ(format_count(c.n), c.want);
    EXPECT_EQ(format_signed_count(1204, false), "+1,204");
    EXPECT_EQ(format_signed_count(87, true), "\u221287");
    EXPECT_EQ(format_signed_count(0, false), "+0");
    CreditRow r;
    r.added = 3;
    r.deleted = 90;
    EXPECT_EQ(format_line_delta(r), "\u221287");
}

TEST(Credits, Ordering) {
    constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
    CreditRow a{.login = "@@Zed", .first = "2020-01", .last = ""};
    CreditRow b{.login = "alice", .first = "2020", .last = "2021"};
    b.display_name = "Bob";
    a.added = kMax;    // delta +max
    b.deleted = kMax;  // delta −max
    const auto cmp = [](const CreditRow& x, const CreditRow& y, int col,
                        CreditNameMode m = CreditNameMode::Username) {
        return compare_credit_rows(x, y, m, col);
    };
    EXPECT_GT(cmp(a, b, 5), 0);  // would wrap in 64 bits
    EXPECT_LT(cmp(b, a, 5), 0);
    EXPECT_EQ(cmp(a, a, 5), 0);
    EXPECT_GT(cmp(a, b, 8), 0);  // "2020" is a prefix of "2020-01"
    EXPECT_GT(cmp(a, b, 9), 0);  // empty date last
    EXPECT_LT(cmp(b, a, 9), 0);
    EXPECT_GT(cmp(a, b, 0), 0);  // "zed" after "alice"
    // Display name: b shows "Bob"; a has none and sorts by "@@Zed" → "zed".
    EXPECT_LT(cmp(b, a, 0, CreditNameMode::DisplayName), 0);
    EXPECT_LT(cmp(b, a, 42, CreditNameMode::RealName), 0);  // alice < zed
    CreditRow c{.login = "ÉCOLE"};
    CreditRow d{.login = "école"};
    EXPECT_EQ(cmp(c, d, 0), 0);  // full Unicode lower case
    EXPECT_LT(cmp(CreditRow{.prs = 1}, CreditRow{.prs = 2}, 1), 0);
}

}  // namespace
}  // namespace desktop_ui
