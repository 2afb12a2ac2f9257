#pragma once
// The 22 standard text stamps: the /Name each is stored under, the label it shows and
// the size it is placed at by default.

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace kv::annot {

// Index 0 to 21 into the stamp table.
enum class StandardStamp : std::uint8_t {};

inline constexpr std::size_t kStandardStampCount = 22;

// The table row of an index; none past the end.
std::optional<StandardStamp> standard_stamp(std::size_t index);
inline std::size_t stamp_index(StandardStamp stamp) {
    return static_cast<std::size_t>(stamp);
}

std::string_view standard_stamp_name(StandardStamp stamp);
// Exact, case-sensitive match on the stored name; none for any other bytes.
std::optional<StandardStamp> standard_stamp_from_name(std::string_view name);
std::string_view standard_stamp_label(StandardStamp stamp);
// Default width and height in points.
std::pair<double, double> standard_stamp_size(StandardStamp stamp);

// The tag-shaped "sign here" group (12 to 16) and the taller dynamic group (17 to 21).
bool is_sign_here_stamp(StandardStamp stamp);
bool is_dynamic_stamp(StandardStamp stamp);

}  // namespace kv::annot
