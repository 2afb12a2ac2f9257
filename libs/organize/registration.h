#pragma once
// Making copied form fields and optional content groups known to the target's catalog.

#include <tl/expected.hpp>
#include <utility>
#include <vector>

#include "cos/document.h"
#include "organize/errors.h"

namespace kv::organize {

// Lists the fields in the form's /Fields (each once), creating the form when missing. The
// form becomes an indirect object.
tl::expected<void, OrganizeError> add_fields_to_acroform(cos::Document& target,
                                                         const std::vector<cos::ObjectId>& fields);

// Adds the copied groups, given as (source id, target id), to /OCProperties: to /OCGs and
// /Order, and to /OFF when the source's default configuration had them off, else to /ON.
tl::expected<void, OrganizeError> register_copied_ocgs(
    cos::Document& target, const cos::Document& source,
    const std::vector<std::pair<cos::ObjectId, cos::ObjectId>>& groups);

}  // namespace kv::organize
