#pragma once
// Inserting pages of another document and merging what they brought with identical objects
// the document already had.

#include <cstdint>
#include <tl/expected.hpp>
#include <vector>

#include "cos/document.h"
#include "organize/errors.h"
#include "organize/page_import.h"

namespace kv::organize {

struct InsertedPages {
    std::vector<cos::ObjectId> new_pages;
    std::vector<RenamedField> field_renames;
};

// Imports the pages (see import_pages), then merges every object the import created with an
// identical object of the target (the target's own object survives) or with each other.
tl::expected<InsertedPages, OrganizeError> import_pages_and_deduplicate(
    cos::Document& target, const cos::Document& source,
    const std::vector<std::uint64_t>& page_indexes, std::uint64_t position, FieldRenaming renaming);

// The same without renaming fields, for copies of pages within one document's family
// (duplicating, replacing): only the new pages.
tl::expected<std::vector<cos::ObjectId>, OrganizeError> import_page_copies(
    cos::Document& target, const cos::Document& source,
    const std::vector<std::uint64_t>& page_indexes, std::uint64_t position);

}  // namespace kv::organize
