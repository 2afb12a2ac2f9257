#pragma once
// The five page boxes in force on every page.

#include <optional>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "cos/document.h"
#include "cos/rectangle.h"
#include "organize/errors.h"

namespace kv::organize {

struct PageBoxes {
    cos::Rect media;
    cos::Rect crop;
    cos::Rect bleed;
    cos::Rect trim;
    cos::Rect art;

    friend bool operator==(const PageBoxes&, const PageBoxes&) = default;
};

// One entry per page in page order: the media box (own or inherited, US
// Letter when unusable), the crop box (own or inherited) cut to the media box,
// and the bleed, trim and art boxes (own only) cut to the media box, each
// falling back to the crop box. A box lying outside the media box comes back
// inverted, as cut.
tl::expected<std::vector<PageBoxes>, OrganizeError> read_page_boxes(const cos::Document& document);

// The rectangle stored under `key` (references followed; four finite
// numbers, normalised), or none.
std::optional<cos::Rect> rectangle_entry(const cos::Document& document,
                                         const cos::Dictionary& entries, std::string_view key);

}  // namespace kv::organize
