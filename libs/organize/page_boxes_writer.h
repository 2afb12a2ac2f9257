#pragma once
// Setting or removing one page box of selected pages.

#include <cstdint>
#include <tl/expected.hpp>
#include <variant>
#include <vector>

#include "cos/document.h"
#include "organize/errors.h"

namespace kv::organize {

enum class PageBox { Media, Crop, Bleed, Trim, Art };

// The page-dictionary key of a box ("MediaBox", "CropBox", ...).
const char* page_box_key(PageBox box);

struct BoxRemove {};
// Corners in any order, in points of the page's default user space.
struct BoxRect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
// How far each edge moves inwards from the media box.
struct BoxMargins {
    double left = 0, bottom = 0, right = 0, top = 0;
};
using BoxChange = std::variant<BoxRemove, BoxRect, BoxMargins>;

// Applies the change to the box of every listed page (zero-based). A rectangle for any box
// but the media box is clipped to the page's media box; margins inset the media box; the
// page's rotation plays no part. Every check runs before the first page is written.
tl::expected<void, OrganizeError> set_page_boxes(cos::Document& document,
                                                 const std::vector<std::uint64_t>& pages,
                                                 PageBox box, const BoxChange& change);

}  // namespace kv::organize
