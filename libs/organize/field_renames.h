#pragma once
// Renaming imported form fields whose fully qualified names are already taken in the target,
// and previewing the renames a combine of several documents would make.

#include <cstdint>
#include <string>
#include <tl/expected.hpp>
#include <unordered_set>
#include <vector>

#include "cos/document.h"
#include "organize/errors.h"
#include "organize/object_ids.h"

namespace kv::organize {

// Field trees are named and walked this many levels below their top-level field; climbs
// from a widget to its field take at most this many /Parent steps.
inline constexpr std::uint64_t kMaxFieldDepth = 32;

struct RenamedField {
    std::string old_name;
    std::string new_name;
    friend bool operator==(const RenamedField&, const RenamedField&) = default;
};

struct FieldRename {
    std::string new_partial_name;
    std::string old_full_name;
    cos::ObjectId field;
    std::string new_full_name;
};

using FieldNameSet = std::unordered_set<std::string>;

// The top-level fields of the form's /Fields (references only), then the field reached from
// each widget annotation of each page. Repeats stay; fails only when the page walk fails.
tl::expected<std::vector<cos::ObjectId>, OrganizeError> collect_field_roots(
    const cos::Document& document);

std::string join_field_name(const std::string& parent, const std::string& partial);

// Adds the full names of the field tree at `field` to `names`.
void collect_field_names(const cos::Document& document, cos::ObjectId field,
                         const std::string& parent_name, ObjectIdSet& visited, std::uint64_t depth,
                         FieldNameSet& names);

// The renames that make the trees at `roots` clash with nothing in `names` (which takes in
// every name kept or given). Changes nothing in the document.
std::vector<FieldRename> plan_field_renames(const cos::Document& document,
                                            const std::vector<cos::ObjectId>& roots,
                                            FieldNameSet& names);

// Renames the imported trees at `imported_roots` against the target's own fields and
// returns the renames made.
tl::expected<std::vector<RenamedField>, OrganizeError> rename_imported_fields(
    cos::Document& target, const std::vector<cos::ObjectId>& imported_roots);

// One list per document: the renames its fields would get when the documents are combined
// in this order. A document whose pages cannot be listed gets an empty list.
std::vector<std::vector<RenamedField>> preview_field_renames(
    const std::vector<const cos::Document*>& documents);

}  // namespace kv::organize
