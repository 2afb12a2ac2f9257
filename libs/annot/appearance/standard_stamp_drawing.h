#pragma once
// The drawing of a standard text stamp: a framed label in capitals fitted into the box,
// with an optional by-line below it. Sign-here stamps are tag-shaped and filled, the
// others a rounded frame on a light tint of the colour.

#include <optional>
#include <string>

#include "annot/appearance/form.h"
#include "annot/appearance/standard_stamps.h"
#include "cos/object.h"

namespace kv::annot {

struct StandardStampDrawing {
    StandardStamp stamp{};
    // The form's box, x1 < x2 and y1 < y2, already turned for a rotated stamp.
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    Rgb colour;
    std::optional<std::string> by_line;  // UTF-8
    double opacity = 1;
};

// The finished form. `resources` must hold the ExtGState GS0 when the opacity is below 1;
// its /Font is replaced by HelvB and Helv.
cos::Object draw_standard_stamp(cos::Dictionary resources, const StandardStampDrawing& drawing);

}  // namespace kv::annot
