// Damaged font programs through every reader of this share: each call must return a value
// or an error, never crash, hang or read out of bounds (run under the sanitizers).
#include <gtest/gtest.h>

#include <random>

#include "font_fixtures.h"
#include "fonts/doc_font_shaping.h"
#include "fonts/subset_truetype.h"
#include "fonts/truetype_tables.h"

namespace fonts {
namespace {

TEST(TrueTypeHostile, MutatedProgramsAreRefusedOrHandled) {
    const auto font = fonts::testing::read_font("LiberationSans-Regular.ttf");
    if (font.empty()) GTEST_SKIP() << "font data not installed";
    const std::size_t directory_end = 12 + 16 * std::size_t((font[4] << 8) | font[5]);
    std::mt19937 random(20261217);
    std::size_t refused = 0;
    constexpr int kRounds = 400;
    for (int round = 0; round < kRounds; ++round) {
        auto bytes = font;
        // Half the rounds damage the directory, the rest the tables.
        const std::size_t lo = round % 2 ? 0 : directory_end;
        const std::size_t hi = round % 2 ? directory_end : bytes.size();
        for (int k = 0; k < 8; ++k) {
            bytes[std::uniform_int_distribution<std::size_t>(lo, hi - 1)(random)] =
                static_cast<std::uint8_t>(random());
        }
        if (round % 7 == 0)
            bytes.resize(std::uniform_int_distribution<std::size_t>(0, bytes.size())(random));
        auto checked = validate_truetype(bytes);
        auto subset = subset_truetype(bytes, {36, 37, 38, 171});
        if (!checked || !subset) ++refused;
        if (subset) {
            EXPECT_TRUE(validate_truetype(*subset));
        }
        (void)shape_row(bytes, "Hello \u05E9\u05DC\u05D5\u05DD");
        (void)glyphs_for_simple_encoding(bytes, "WinAnsiEncoding",
                                         std::vector<std::uint8_t>{'A', 0xE9});
    }
    EXPECT_GT(refused, 0u);
}

}  // namespace
}  // namespace fonts
