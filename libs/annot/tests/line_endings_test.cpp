#include "annot/line_endings.h"

#include <gtest/gtest.h>

namespace kv::annot {
namespace {

TEST(LineEnding, ParsesWholeCaseSensitiveNames) {
    const std::pair<const char*, std::optional<LineEnding>> cases[] = {
        {"OpenArrow", LineEnding::OpenArrow},
        {"openarrow", std::nullopt},
        {"/OpenArrow", std::nullopt},
        {"OpenArrow ", std::nullopt},
        {"Open", std::nullopt},
        {"Butt", LineEnding::Butt},
        {"Slash", LineEnding::Slash},
        {"None", LineEnding::None},
        {"", std::nullopt},
        {"RClosedArrow", LineEnding::RClosedArrow},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(parse_line_ending(name), expected) << name;
    EXPECT_EQ(static_cast<int>(LineEnding::Butt), 6);
    EXPECT_EQ(static_cast<int>(LineEnding::Slash), 9);
}

TEST(LineEnding, EveryNameReadsBackAsItsValue) {
    for (std::size_t i = 0; i < kLineEndingCount; ++i) {
        const auto value = static_cast<LineEnding>(i);
        EXPECT_EQ(parse_line_ending(line_ending_name(value)), value);
    }
}

}  // namespace
}  // namespace kv::annot
