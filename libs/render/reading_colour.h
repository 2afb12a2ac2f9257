#pragma once
// Reading colours: pages drawn with text and line art remapped to one colour
// on a chosen background, for readers who need high contrast.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>

namespace kv::render {

// Red, green, blue.
using Rgb = std::array<std::uint8_t, 3>;

struct ReadingParams {
    Rgb text{};
    Rgb background{};
    // Remap only near-black paints.
    bool only_black = false;
    // Remap line art as well as text.
    bool line_art = true;
    bool operator==(const ReadingParams&) const = default;
};

struct ReadingColors {
    // Absent when reading colours are off.
    std::optional<ReadingParams> params;
    bool operator==(const ReadingColors&) const = default;
};

// A colour written "#rrggbb"; the error is the message the user sees, with
// `label` naming the colour ("text", "background").
tl::expected<Rgb, std::string> parse_reading_colour(std::string_view label, std::string_view text);

// The mode word ("off", "black-on-white", "white-on-black", "yellow-on-black",
// "green-on-black", "custom") and its optional arguments.
tl::expected<ReadingColors, std::string> parse_page_colour_mode(
    std::string_view mode, std::optional<std::string_view> text,
    std::optional<std::string_view> background, std::optional<bool> only_black,
    std::optional<bool> line_art);

// The 64-bit colour setting handed to render jobs: byte 0 is the kind (2 for
// off, otherwise bit 0 is `only_black`), bit 0 of byte 1 is `line_art`,
// bytes 2..4 the text colour and bytes 5..7 the background colour.
inline constexpr std::uint64_t kColourSettingOff = 2;
std::uint64_t pack_colour_setting(const ReadingColors& colors);
// The reverse; none for the "off" kind.
std::optional<ReadingParams> unpack_colour_setting(std::uint64_t setting);

// `text` between double quotes with quotes, backslashes and control or
// unprintable characters escaped, as messages show user input.
std::string quoted(std::string_view text);

}  // namespace kv::render
