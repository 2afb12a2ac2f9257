#pragma once
// A page of another document as a Form XObject of this one, to be drawn like an image.

#include <cstdint>
#include <tl/expected.hpp>

#include "cos/document.h"
#include "organize/errors.h"

namespace kv::organize {

struct PageXObject {
    cos::ObjectId id;
    // The size as the page is displayed, after its rotation.
    double width = 0;
    double height = 0;
};

// Copies the page's content (decoded and compressed again) and its resources into a new Form
// XObject showing the page's crop box upright with its lower-left corner at the origin.
// Annotations are not carried over.
tl::expected<PageXObject, OrganizeError> page_to_form_xobject(cos::Document& target,
                                                              const cos::Document& source,
                                                              std::uint64_t page_index);

}  // namespace kv::organize
