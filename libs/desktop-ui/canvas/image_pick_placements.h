#pragma once
// The image and form placements of a page, in painting order, and the
// picture of one placement as a file: the JPEG data as stored, or the
// decoded image as PNG.

#include <cstdint>
#include <tl/expected.hpp>
#include <vector>

#include "cos/document.h"
#include "desktop-ui/canvas/image_pick.h"

namespace desktop_ui::page_tools {

// Every Do of an image or form XObject and every inline image of the page's
// content, with its box in PDF user space; empty when the page cannot be
// read.
std::vector<Placement> page_placements(const kv::cos::Document& document, std::uint64_t page);

// The picture of placement `index` of the page.
tl::expected<ImageFile, std::string> image_file_bytes(const kv::cos::Document& document,
                                                      std::uint64_t page, std::uint64_t index);

}  // namespace desktop_ui::page_tools
