#include "render/reading_colour.h"

#include <gtest/gtest.h>

namespace kv::render {
namespace {

std::string invalid(const std::string& label, const std::string& shown) {
    return "invalid " + label + " colour " + shown +
           "; expected #rrggbb (six hex digits, e.g. #00ff00)";
}

TEST(ReadingColour, ParsesHexColours) {
    struct Case {
        const char* text;
        Rgb rgb;
    } cases[] = {{"#00ff00", {0, 255, 0}}, {"#00FF00", {0, 255, 0}}, {"#aAbBcC", {170, 187, 204}}};
    for (const auto& c : cases) {
        auto parsed = parse_reading_colour("text", c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed, c.rgb) << c.text;
    }
}

TEST(ReadingColour, RejectsWithQuotedText) {
    struct Case {
        std::string text;
        std::string shown;
    } cases[] = {
        {"00ff00", "\"00ff00\""},
        {"#00ff0", "\"#00ff0\""},
        {"#00ff000", "\"#00ff000\""},
        {"#00fg00", "\"#00fg00\""},
        {"#+f00ff", "\"#+f00ff\""},
        {"", "\"\""},
        {"#00\xc3\xa9"
         "00",
         "\"#00\xc3\xa9"
         "00\""},  // seven bytes, one of them a two-byte character
        {"\"\\\n\t\x01", "\"\\\"\\\\\\n\\t\\u{1}\""},
    };
    for (const auto& c : cases) {
        auto parsed = parse_reading_colour("background", c.text);
        ASSERT_FALSE(parsed) << c.text;
        EXPECT_EQ(parsed.error(), invalid("background", c.shown));
    }
}

TEST(ReadingColour, ModeWords) {
    auto white = parse_page_colour_mode("white-on-black", {}, {}, true, {});
    ASSERT_TRUE(white);
    EXPECT_EQ(white->params, (ReadingParams{{255, 255, 255}, {0, 0, 0}, true, true}));

    auto custom = parse_page_colour_mode("custom", "#00FF00", "#102030", {}, false);
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->params, (ReadingParams{{0, 255, 0}, {16, 32, 48}, false, false}));

    auto off = parse_page_colour_mode("off", "#zz", "nonsense", true, true);
    ASSERT_TRUE(off);
    EXPECT_FALSE(off->params);

    struct Case {
        const char* mode;
        std::optional<std::string_view> text, background;
        std::string error;
    } errors[] = {
        {"custom", {}, {}, "custom needs text and background as #rrggbb"},
        {"custom", {}, "#000000", "custom needs text as #rrggbb"},
        {"custom", "#000000", {}, "custom needs background as #rrggbb"},
        {"custom", "#0f0", "#000000", invalid("text", "\"#0f0\"")},
        {"Off",
         {},
         {},
         "unknown mode \"Off\"; expected one of: off, black-on-white, white-on-black, "
         "yellow-on-black, green-on-black, custom"},
        {"white on black",
         {},
         {},
         "unknown mode \"white on black\"; expected one of: off, black-on-white, "
         "white-on-black, yellow-on-black, green-on-black, custom"},
    };
    for (const auto& c : errors) {
        auto parsed = parse_page_colour_mode(c.mode, c.text, c.background, {}, {});
        ASSERT_FALSE(parsed) << c.mode;
        EXPECT_EQ(parsed.error(), c.error);
    }
}

TEST(ReadingColour, PackingRoundTrips) {
    EXPECT_EQ(pack_colour_setting(ReadingColors{}), kColourSettingOff);
    EXPECT_FALSE(unpack_colour_setting(kColourSettingOff));
    const ReadingParams params{{1, 2, 3}, {250, 251, 252}, true, false};
    const std::uint64_t packed = pack_colour_setting(ReadingColors{params});
    EXPECT_EQ(packed & 0xff, 1u);
    EXPECT_EQ(unpack_colour_setting(packed), params);
}

}  // namespace
}  // namespace kv::render
