#pragma once
// Combining several documents into one new document, one appended document
// at a time: each brings its pages, a bookmark titled by the caller over its
// own bookmarks, its embedded files and its form fields; the output identity
// is kept only when every appended document has the same one.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tl/expected.hpp>
#include <vector>

#include "cos/document.h"
#include "organize/document_info.h"
#include "organize/embedded_files.h"
#include "organize/errors.h"
#include "organize/field_renames.h"
#include "organize/joined_outline.h"
#include "organize/object_ids.h"

namespace kv::organize {

struct CombineBuilder {
    cos::Document combined_document;
    std::vector<InputOutline> file_bookmarks;
    std::vector<NameTreeEntry> attachment_entries;
    std::vector<RenamedField> field_renames;
    std::optional<OutputIdentity> first_identity;
    std::shared_ptr<const cos::Document> identity_source;
    ObjectIdMap identity_objects;
    bool all_same_identity = true;
    // Keep clashing form-field names instead of renaming the appended ones.
    bool keep_field_names = false;

    CombineBuilder(cos::Document document, bool keep_names)
        : combined_document(std::move(document)), keep_field_names(keep_names) {}
};

struct CombineResult {
    cos::Document document;
    std::vector<RenamedField> field_renames;
};

// Appends the given pages of `source` (all when none are given) at the end.
// A page index past the source's end fails before anything changes.
tl::expected<void, OrganizeError> append_document_pages(
    CombineBuilder& builder, std::string_view title, const cos::Document& source,
    const std::optional<std::vector<std::uint64_t>>& pages);

tl::expected<CombineResult, OrganizeError> finish_combine(CombineBuilder builder);
tl::expected<cos::Document, OrganizeError> combine_documents(CombineBuilder builder);

}  // namespace kv::organize
