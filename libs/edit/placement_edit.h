#pragma once
// Changing one image or form placement of a page: transforming it (move,
// resize, rotate, flip), replacing its image, or deleting it. Only content and
// resources change; the drawn XObject stays as it is.

#include <cstdint>
#include <tl/expected.hpp>
#include <variant>
#include <vector>

#include "cos/document.h"
#include "edit/edit_error.h"
#include "edit/page_content.h"
#include "edit/page_objects.h"

namespace kv::edit {

// A page-space matrix applied after the placement's current mapping.
struct TransformPlacement {
    MatrixValues matrix = kIdentity;
};
// An image XObject already stored in the document.
struct ReplacePlacement {
    cos::ObjectId image;
};
struct DeletePlacement {};

using PlacementEdit = std::variant<TransformPlacement, ReplacePlacement, DeletePlacement>;

// Deep q nesting refuses the transform rather than tracking it.
inline constexpr std::size_t kMaxTransformNesting = 256;

// `object_index` counts in the page's page_objects list.
tl::expected<void, EditError> edit_placement(cos::Document& document, std::uint64_t page_index,
                                             std::uint64_t object_index, const PlacementEdit& edit);

tl::expected<void, EditError> transform_placement(cos::Document& document, cos::ObjectId page,
                                                  const std::vector<ContentStreamData>& streams,
                                                  const PageObject& object,
                                                  const MatrixValues& matrix);

}  // namespace kv::edit
