#pragma once

// The styles drawn at the ends of lines, polylines and free-text callouts (/LE).

#include <cstdint>
#include <optional>
#include <string_view>

namespace kv::annot {

// Values in name-table order; code that maps values to names by position relies on it.
enum class LineEnding : std::uint8_t {
    None,
    Square,
    Circle,
    Diamond,
    OpenArrow,
    ClosedArrow,
    Butt,
    ROpenArrow,
    RClosedArrow,
    Slash,
};

inline constexpr std::size_t kLineEndingCount = 10;

// The ending whose PDF name is exactly these bytes (case-sensitive, whole); none otherwise.
std::optional<LineEnding> parse_line_ending(std::string_view name);

// The PDF name of an ending ("None", "OpenArrow", ...).
std::string_view line_ending_name(LineEnding ending);

}  // namespace kv::annot
