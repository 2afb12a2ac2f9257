#pragma once

// Small readers of a comment's appearance parameters. Each reads the first entry with its
// key as stored (a Reference is never followed) and falls back to a default.

#include <cstdint>
#include <string_view>

#include "cos/object.h"

namespace kv::annot {

// /OVStampRotate and /OVPictureRotate as 0, 90, 180 or 270.
std::int64_t stamp_rotation(const cos::Dictionary& dict);
std::int64_t picture_rotation(const cos::Dictionary& dict);

// /BS /W, else the third number of /Border, else 1; never negative.
double border_width(const cos::Dictionary& dict);

// Valid UTF-8 naming a line ending.
bool is_line_ending_name(std::string_view name);

}  // namespace kv::annot
