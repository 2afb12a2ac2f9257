#pragma once

// Number tokens of the object parser; internal to the object layer.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kv::cos::number {

// Length of the longest prefix of `s` that is a complete decimal floating-point literal
// (optional sign, digits with an optional fraction, optional exponent; or inf, infinity,
// nan in any case), 0 when there is none.
std::size_t float_prefix_length(std::string_view s);
// The nearest double of a complete literal accepted by float_prefix_length. Values beyond
// the double range become infinities, values below it zeros.
double to_double(std::string_view literal);
// Optional '-' then digits only, within the 64-bit signed range.
std::optional<std::int64_t> to_int64(std::string_view s);
// Optional '+' then digits only, within the 64-bit unsigned range.
std::optional<std::uint64_t> to_uint64(std::string_view s);

}  // namespace kv::cos::number
