#pragma once
// Carries out one edit on the working copy of a document. Each kind goes to
// its handler; a kind whose editing feature is not part of the program yet
// answers with an error naming that feature.

#include <tl/expected.hpp>

#include "cos/document.h"
#include "engine/document_edit.h"
#include "engine/edit_context.h"
#include "engine/engine_error.h"

namespace kv::engine {

tl::expected<void, EngineError> execute_document_edit(cos::Document& document,
                                                      const DocumentEdit& edit,
                                                      EditContext& context);

// The feature an edit kind needs when the program has no handler for it yet;
// null when it has one.
const char* missing_capability(EditKind kind);

}  // namespace kv::engine
