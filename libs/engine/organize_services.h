#pragma once
// Session services that make new PDF bytes from pages without changing any
// open document: splitting into parts (at chosen pages or by size),
// extracting pages, combining files, and the bookmark titles that name split
// parts.

#include <cstdint>
#include <optional>
#include <string>
#include <tl/expected.hpp>
#include <utility>
#include <vector>

#include "engine/session.h"
#include "organize/field_renames.h"
#include "organize/split_plan.h"

namespace kv::engine {

struct SplitPart {
    // Counted from 1, inclusive.
    std::uint64_t first_page = 0;
    std::uint64_t last_page = 0;
    SharedBytes pdf_bytes;
};

tl::expected<std::vector<SplitPart>, EngineError> split_into_parts(DocumentSession& session,
                                                                   DocumentId id,
                                                                   const organize::SplitPlan& plan);
// Parts that begin at the given zero-based pages (page 0 always begins one).
tl::expected<std::vector<SplitPart>, EngineError> split_document_part(
    DocumentSession& session, DocumentId id, const std::vector<std::uint64_t>& starts);
// Parts that stay within `max_bytes` each, as far as single pages allow.
tl::expected<std::vector<SplitPart>, EngineError> split_document_by_size(DocumentSession& session,
                                                                         DocumentId id,
                                                                         std::uint64_t max_bytes);
tl::expected<SharedBytes, EngineError> extract_pages(DocumentSession& session, DocumentId id,
                                                     const std::vector<std::uint64_t>& pages);

// (page, title) of the first top-level bookmark opening each page, by page.
std::vector<std::pair<std::uint64_t, std::string>> bookmark_titles_by_page(DocumentSession& session,
                                                                           DocumentId id);

struct CombineInput {
    std::string name;
    SharedBytes bytes;
    // Page numbers from 1 ("1-3, 7"); none or blank means all pages.
    std::optional<std::string> page_range;
};

// One list per input: the fields that combining would rename.
std::vector<std::vector<organize::RenamedField>> check_files_to_combine(
    const std::vector<CombineInput>& inputs,
    const std::vector<std::optional<std::string>>& passwords);

// Inputs with the same source id are opened once. `keep_field_names` keeps
// clashing field names instead of renaming.
tl::expected<SharedBytes, EngineError> combine_files(
    const DocumentSession& session, const std::vector<CombineInput>& inputs,
    const std::vector<std::uint64_t>& source_ids,
    const std::vector<std::optional<std::string>>& passwords, bool keep_field_names);

// Zero-based pages of a page-range text ("1-3, 5, 8-"), in the order written;
// an error text when it names no page of the document.
tl::expected<std::vector<std::uint64_t>, std::string> parse_page_range(std::string_view text,
                                                                       std::uint64_t page_count);

}  // namespace kv::engine
