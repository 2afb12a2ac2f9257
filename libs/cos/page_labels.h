#pragma once
// Non-decimal page-label numbering: lower-case roman numerals and alphabetic
// labels (a..z, aa..zz, ...). Callers add prefixes and upper-case styles.

#include <cstdint>
#include <optional>
#include <string>

namespace kv::cos {

// A label never grows beyond this many characters, whatever the caller allows:
// page numbers are unbounded 64-bit values and a hostile /St could otherwise
// ask for gigabytes of 'm's.
inline constexpr std::uint64_t kMaxPageLabelChars = 1024;

// Roman numeral of `number` (0 gives ""), or none when it would be longer than
// min(limit, kMaxPageLabelChars) characters.
std::optional<std::string> format_roman(std::uint64_t number, std::uint64_t limit);

// Alphabetic label of `number` (0 and 1 both give "a"), or none when it would be
// longer than min(limit, kMaxPageLabelChars) characters.
std::optional<std::string> format_letters(std::uint64_t number, std::uint64_t limit);

}  // namespace kv::cos
