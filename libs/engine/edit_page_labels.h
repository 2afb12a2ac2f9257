#pragma once
// The page-numbering edit: a run of pages gets a label style, a prefix and
// a first number through the page organisation library.

#include <tl/expected.hpp>

#include "cos/document.h"
#include "engine/document_edit.h"
#include "engine/engine_error.h"

namespace kv::engine {

// NumberPages: the run from the lowest to the highest of `pages`, the
// prefix in `name`, the first number in `target` and the style's /S name in
// `key` (empty: the prefix alone).
tl::expected<void, EngineError> organize_number_pages(cos::Document& document,
                                                      const DocumentEdit& edit);

}  // namespace kv::engine
