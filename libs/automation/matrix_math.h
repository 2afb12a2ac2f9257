#pragma once
// Products and point mapping of content-stream matrices (a b c d e f).

#include <utility>

#include "content/geometry.h"

namespace automation {

using kv::content::MatrixValues;

inline constexpr MatrixValues kIdentity{1, 0, 0, 1, 0, 0};

// The transform that applies `first` and then `second`.
inline MatrixValues multiply(const MatrixValues& first, const MatrixValues& second) {
    const auto& m = first;
    const auto& n = second;
    return {m[0] * n[0] + m[1] * n[2],        m[0] * n[1] + m[1] * n[3],
            m[2] * n[0] + m[3] * n[2],        m[2] * n[1] + m[3] * n[3],
            m[4] * n[0] + m[5] * n[2] + n[4], m[4] * n[1] + m[5] * n[3] + n[5]};
}

inline std::pair<double, double> apply(const MatrixValues& m, double x, double y) {
    return {m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]};
}

}  // namespace automation
