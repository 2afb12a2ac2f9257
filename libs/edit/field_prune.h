#pragma once
// Bringing the form's field tree up to date after widgets left the pages:
// fields whose widgets were removed leave their parent's Kids or the form's
// Fields, and parents left without kids follow them.

#include <cstddef>
#include <optional>
#include <tl/expected.hpp>
#include <unordered_set>

#include "cos/document.h"
#include "edit/edit_error.h"

namespace kv::edit {

struct ObjectIdHash {
    std::size_t operator()(const cos::ObjectId& id) const noexcept {
        return (static_cast<std::size_t>(id.number) << 16) ^ id.generation;
    }
};
using ObjectIdSet = std::unordered_set<cos::ObjectId, ObjectIdHash>;

// Fields nested deeper than this stay as they are.
inline constexpr std::size_t kMaxFieldDepth = 64;

// Whether the field stays. Rewrites the Kids of fields below it that lost kids.
// With `live`, a terminal field stays only when a page still lists it.
bool prune_field(cos::Document& document, cos::ObjectId field, const ObjectIdSet& removed,
                 const ObjectIdSet* live, std::size_t depth);

// Prunes the AcroForm's Fields. `whole_document`: form fields were flattened
// on every page, so terminal fields no page lists go too.
tl::expected<void, EditError> update_fields_after_flatten(cos::Document& document,
                                                          const ObjectIdSet& removed_widgets,
                                                          bool whole_document);

}  // namespace kv::edit
