#pragma once
// The executor's object edits: one image or form placement, a group move of
// page items, and flattening comments and form fields.

#include <tl/expected.hpp>

#include "cos/document.h"
#include "edit/page_content.h"
#include "engine/document_edit.h"
#include "engine/engine_error.h"

namespace kv::engine {

tl::expected<void, EngineError> edit_image(cos::Document& document, const DocumentEdit& edit);
tl::expected<void, EngineError> move_page_objects(cos::Document& document,
                                                  const DocumentEdit& edit);
tl::expected<void, EngineError> flatten_document(cos::Document& document, const DocumentEdit& edit);
tl::expected<void, EngineError> flatten_fill_and_sign(cos::Document& document,
                                                      const DocumentEdit& edit);

// The transform turning a box by `degrees` counter-clockwise about its centre.
edit::MatrixValues rotation_about_centre(const edit::RectValues& box, double degrees);

}  // namespace kv::engine
