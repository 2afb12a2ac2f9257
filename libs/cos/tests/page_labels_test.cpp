#include "cos/page_labels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

struct LabelCase {
    std::uint64_t number;
    std::uint64_t limit;
    std::optional<std::string> expected;
};

constexpr std::uint64_t kBig = std::numeric_limits<std::uint64_t>::max();

TEST(PageLabels, Roman) {
    const LabelCase cases[] = {
        {1, kBig, "i"},
        {4, kBig, "iv"},
        {9, kBig, "ix"},
        {14, kBig, "xiv"},
        {40, kBig, "xl"},
        {90, kBig, "xc"},
        {400, kBig, "cd"},
        {1994, kBig, "mcmxciv"},
        {3999, kBig, "mmmcmxcix"},
        {4000, kBig, "mmmm"},
        {0, kBig, ""},
        {3, 3, "iii"},
        {8, 3, std::nullopt},
        {1, 0, std::nullopt},
        {0, 0, ""},
        {1025000, kBig, std::nullopt},
        {kBig, kBig, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kv::cos::format_roman(c.number, c.limit), c.expected)
            << c.number << " limit " << c.limit;
    }
    EXPECT_EQ(kv::cos::format_roman(1024000, 5000), std::string(1024, 'm'));
}

TEST(PageLabels, Letters) {
    const LabelCase cases[] = {
        {1, kBig, "a"},
        {26, kBig, "z"},
        {27, kBig, "aa"},
        {52, kBig, "zz"},
        {53, kBig, "aaa"},
        {0, kBig, "a"},
        {52, 2, "zz"},
        {53, 2, std::nullopt},
        {1, 0, std::nullopt},
        {0, 0, std::nullopt},
        {26625, kBig, std::nullopt},
        {kBig, kBig, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kv::cos::format_letters(c.number, c.limit), c.expected)
            << c.number << " limit " << c.limit;
    }
    EXPECT_EQ(kv::cos::format_letters(26624, kBig), std::string(1024, 'z'));
}

}  // namespace
