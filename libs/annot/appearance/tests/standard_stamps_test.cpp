#include "annot/appearance/standard_stamps.h"

#include <gtest/gtest.h>

#include "annot/appearance/text_width.h"
#include "text_fixtures.h"

namespace kv::annot {
namespace {

class StandardStampsTest : public testing::FallbackFacesTest {};

TEST_F(StandardStampsTest, NamesLookUpExactly) {
    struct Case {
        std::string_view name;
        std::optional<std::size_t> index;
    } cases[] = {
        {"OVVoid", 11},
        {"Approved", 0},
        {"OVDynRevised", 21},
        {"approved", std::nullopt},
        {"APPROVED", std::nullopt},
        {"", std::nullopt},
        {"Approved ", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = standard_stamp_from_name(c.name);
        EXPECT_EQ(found ? std::optional<std::size_t>(stamp_index(*found)) : std::nullopt, c.index);
    }
    for (std::size_t i = 0; i < kStandardStampCount; ++i) {
        const auto stamp = standard_stamp(i);
        ASSERT_TRUE(stamp);
        EXPECT_EQ(standard_stamp_from_name(standard_stamp_name(*stamp)), stamp) << i;
    }
    EXPECT_FALSE(standard_stamp(22));
    EXPECT_EQ(standard_stamp_label(*standard_stamp(9)), "NOT FOR PUBLIC RELEASE");
    EXPECT_EQ(standard_stamp_label(*standard_stamp(17)), standard_stamp_label(*standard_stamp(0)));
}

TEST_F(StandardStampsTest, Sizes) {
    const auto size = [](std::size_t i) { return standard_stamp_size(*standard_stamp(i)); };
    EXPECT_EQ(size(11), std::make_pair(80.0, 30.0));  // "VOID" is narrow
    const double approved = text_width("APPROVED", 16) * 1.12 + 24;
    EXPECT_DOUBLE_EQ(size(0).first, approved);
    EXPECT_EQ(size(17), std::make_pair(approved, 42.0));
    EXPECT_DOUBLE_EQ(size(15).first, text_width("SIGN HERE", 16) * 1.12 + 24 + 14);
    EXPECT_GT(size(9).first, 80);
    for (std::size_t i = 0; i < kStandardStampCount; ++i) {
        EXPECT_GE(size(i).first, 80) << i;
        EXPECT_EQ(size(i).second, i >= 17 ? 42 : 30) << i;
    }
}

}  // namespace
}  // namespace kv::annot
