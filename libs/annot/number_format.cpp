#include "annot/number_format.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace kv::annot {

std::string format_number(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    if (std::fabs(value) < kNumberSnapThreshold) value = 0.0;
    // glibc's printf converts the exact binary value and breaks exact ties to even, which
    // is the rounding wanted here; it also never switches to exponent form with %f.
    const int needed = std::snprintf(nullptr, 0, "%.3f", value);
    std::vector<char> buffer(static_cast<std::size_t>(needed) + 1);
    std::snprintf(buffer.data(), buffer.size(), "%.3f", value);
    std::string text(buffer.data(), static_cast<std::size_t>(needed));
    while (!text.empty() && text.back() == '0') text.pop_back();
    while (!text.empty() && text.back() == '.') text.pop_back();
    if (text == "-0" || text.empty()) return "0";
    return text;
}

}  // namespace kv::annot
