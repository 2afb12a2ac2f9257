#include "content/geometry.h"

#include <cmath>
#include <limits>

namespace kv::content {

RectValues transform_rect_bounds(const MatrixValues& m, const RectValues& rect) {
    constexpr double kMax = std::numeric_limits<double>::max();
    double min_x = kMax, min_y = kMax, max_x = -kMax, max_y = -kMax;
    const double xs[2] = {rect[0], rect[2]};
    const double ys[2] = {rect[1], rect[3]};
    for (double y : ys) {
        for (double x : xs) {
            const double tx = m[0] * x + m[2] * y + m[4];
            const double ty = m[1] * x + m[3] * y + m[5];
            if (!std::isnan(tx)) {
                if (tx < min_x) min_x = tx;
                if (tx > max_x) max_x = tx;
            }
            if (!std::isnan(ty)) {
                if (ty < min_y) min_y = ty;
                if (ty > max_y) max_y = ty;
            }
        }
    }
    return {min_x, min_y, max_x, max_y};
}

}  // namespace kv::content
