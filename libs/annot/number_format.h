#pragma once

// The one writer of numbers in generated content (appearance streams, default-appearance
// strings, rich-text styles): at most three decimals, no needless zeros, never an
// exponent.

#include <string>

namespace kv::annot {

// Magnitudes strictly below this are written as 0.
inline constexpr double kNumberSnapThreshold = 0.0005;

// Rounds the exact stored value to three decimals (exact ties to even), trims trailing
// zeros and the point; "-0" becomes "0". NaN gives "NaN", the infinities "inf" and "-inf".
std::string format_number(double value);

}  // namespace kv::annot
