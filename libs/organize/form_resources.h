#pragma once
// Carrying the interactive form's default resources and appearance along with imported
// fields, so that their text keeps the fonts its /DA names.

#include <vector>

#include "cos/document.h"
#include "organize/copy_objects.h"

namespace kv::organize {

// Merges the source form's /DR into the target form's (copied through `context`); a font name
// the target already uses for another font gets a new name, and the /DA strings of the
// imported field trees at `roots` are rewritten to use it. The target form's /DA is taken
// from the source when it has none; imported top-level fields without /DA get the source's
// when the two differ. The target must already list the fields in its form.
void merge_form_resources(cos::Document& target, ImportContext& context,
                          const std::vector<cos::ObjectId>& roots);

}  // namespace kv::organize
