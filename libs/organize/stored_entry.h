#pragma once
// Replacing one entry of a dictionary object stored in the document.

#include <string_view>
#include <tl/expected.hpp>

#include "cos/document.h"
#include "organize/errors.h"

namespace kv::organize {

// Reads the object `id` afresh, sets `key` to `value` (in place when the key
// exists, else appended; a stream keeps its data) and stores it back. An
// object that is neither a dictionary nor a stream is left alone and reported.
tl::expected<void, OrganizeError> set_stored_entry(cos::Document& document, cos::ObjectId id,
                                                   std::string_view key, cos::Object value);

}  // namespace kv::organize
