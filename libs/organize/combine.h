#pragma once
// One new document from page selections of several documents, in the order given.

#include <cstdint>
#include <optional>
#include <string>
#include <tl/expected.hpp>
#include <vector>

#include "cos/document.h"
#include "organize/errors.h"
#include "organize/field_renames.h"
#include "organize/page_import.h"

namespace kv::organize {

struct CombineInput {
    // Display name: the title of the document's bookmark in the result.
    std::string name;
    const cos::Document* document = nullptr;
    // The caller's identity of the document: inputs with the same key share one import.
    std::uint64_t document_key = 0;
    // Zero-based pages in the wanted order; none means every page.
    std::optional<std::vector<std::uint64_t>> pages;
};

struct Combined {
    cos::Document document;
    std::vector<RenamedField> field_renames;
};

// Imports each distinct document once, puts the pages in input order, and gives the result
// one bookmark per document over its own bookmarks, the embedded files of all documents
// (names made unique), the PDF/X identity when every document has the same one, and merges
// identical objects. Fails before creating anything for a page index past a document's end.
tl::expected<Combined, OrganizeError> combine_selections(const std::vector<CombineInput>& inputs,
                                                         FieldRenaming renaming);

}  // namespace kv::organize
