#pragma once
// Reading the text colour and font size out of a comment's default appearance string
// (/DA, e.g. "0 0 1 rg /Helv 12 Tf"). Tolerant: whatever cannot be used is passed over.

#include "cos/object.h"

namespace kv::annot {

inline constexpr double kDefaultAppearanceFontSize = 12;
// Larger sizes in /DA are taken as this: text beyond it never fits a comment.
inline constexpr double kMaxDefaultAppearanceFontSize = 400;

struct DefaultAppearance {
    double red = 0;  // each component within 0..1
    double green = 0;
    double blue = 0;
    double font_size = kDefaultAppearanceFontSize;  // above 0, at most 400
};

DefaultAppearance parse_default_appearance(const cos::Dictionary& annotation);

}  // namespace kv::annot
