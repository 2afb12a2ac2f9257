#pragma once
// Copying pages of one document, with everything they reference, into another document at a
// chosen place in its page order: the one copy engine behind extract, insert and combine.

#include <cstdint>
#include <tl/expected.hpp>
#include <vector>

#include "cos/document.h"
#include "organize/errors.h"
#include "organize/field_renames.h"
#include "organize/object_ids.h"

namespace kv::organize {

enum class FieldRenaming {
    // Imported fields whose full names are taken in the target get new names.
    Rename,
    // Names stay as they are (a new document has no names to clash with).
    Skip,
};

struct ImportResult {
    // The target page of each requested index, in request order.
    std::vector<cos::ObjectId> new_pages;
    std::vector<RenamedField> field_renames;
    // Source page to the target id of its first copy.
    ObjectIdMap page_map;
    // Source object to target object, for everything the import copied.
    ObjectIdMap object_map;
};

// Copies the pages `page_indexes` (zero-based, any order, repeats allowed) of `source` into
// `target` as one block before its page `position` (the end when past it), with their
// resources, contents, annotations, form fields and optional content; links to copied pages
// are retargeted, links to other pages dropped. The source is only read. After a failure past
// the index check the target may hold copied objects that nothing references.
tl::expected<ImportResult, OrganizeError> import_pages(
    cos::Document& target, const cos::Document& source,
    const std::vector<std::uint64_t>& page_indexes, std::uint64_t position, FieldRenaming renaming);

// The same copy without placing the new pages: they name the root as /Parent but are no kids
// of it until the caller writes the page tree (combining writes it once for all imports).
tl::expected<ImportResult, OrganizeError> import_pages_unplaced(
    cos::Document& target, const cos::Document& source,
    const std::vector<std::uint64_t>& page_indexes, FieldRenaming renaming);

}  // namespace kv::organize
