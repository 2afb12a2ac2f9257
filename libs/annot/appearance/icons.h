#pragma once

// The icons of sticky notes and file attachments, drawn in a 20 x 20 box.

#include <string>
#include <string_view>

#include "annot/appearance/form.h"

namespace kv::annot {

// A speech bubble for "Comment", a sheet with a folded corner for any other name; filled
// in the colour, outlined in dark gray.
std::string note_icon_content(std::string_view icon_name, const Rgb& colour);

// "Graph", "Paperclip", "Tag", or a push pin for any other name; stroked and filled in
// the colour.
std::string attachment_icon_content(std::string_view icon_name, const Rgb& colour);

}  // namespace kv::annot
