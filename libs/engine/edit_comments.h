#pragma once
// The executor's comment, measurement and link edits.

#include <tl/expected.hpp>

#include "cos/document.h"
#include "engine/document_edit.h"
#include "engine/edit_context.h"
#include "engine/engine_error.h"

namespace kv::engine {

// Carries out one comment, measurement or link edit on the working document. Kinds it does
// not handle answer that they are not available yet.
tl::expected<void, EngineError> execute_comment_edit(cos::Document& document,
                                                     const DocumentEdit& edit,
                                                     EditContext& context);

}  // namespace kv::engine
