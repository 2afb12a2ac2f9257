#pragma once

// Addressing comments: a page's /Annots list, writing it back, turning (page index,
// position in /Annots) into object ids, and the modification date every edit stamps.

#include <cstdint>
#include <optional>
#include <string>
#include <tl/expected.hpp>
#include <utility>
#include <vector>

#include "annot/annot_error.h"
#include "cos/document.h"

namespace kv::annot {

// What every edit that creates or changes a comment carries.
struct EditMeta {
    // /NM of a new comment; may be empty.
    std::string unique_name;
    // The edit's date in PDF date form, written byte for byte as /M (and /CreationDate).
    std::optional<std::string> date;
};

// Annotation flag bits the model sets or tests.
inline constexpr std::int64_t kFlagHidden = 2;
inline constexpr std::int64_t kFlagPrint = 4;
inline constexpr std::int64_t kFlagNoZoom = 8;
inline constexpr std::int64_t kFlagNoRotate = 16;
inline constexpr std::int64_t kFlagLocked = 128;

// A copy of the elements of the page's /Annots (one Reference level followed), in stored
// order and unresolved; empty when the page or /Annots is missing or of another kind.
std::vector<cos::Object> page_annotations(const cos::Document& document, cos::ObjectId page);

// Writes the list as the page's /Annots: an indirect /Annots array object is overwritten
// in place (kept even when empty); otherwise the page gets a direct array, or loses
// /Annots when the list is empty.
tl::expected<void, AnnotError> set_page_annotations(cos::Document& document, cos::ObjectId page,
                                                    std::vector<cos::Object> annotations);

// /M set to the edit's date bytes (literal string) when the edit has a date.
void set_modified_date(cos::Dictionary& dict, const EditMeta& meta);

struct CommentIds {
    cos::ObjectId page;
    cos::ObjectId annotation;
    friend bool operator==(const CommentIds&, const CommentIds&) = default;
};

// The page and annotation ids of a comment addressed by page index and position in
// /Annots. An inline annotation dictionary is first stored as a new object and /Annots
// is rewritten to refer to it.
tl::expected<CommentIds, AnnotError> locate_annotation(cos::Document& document,
                                                       std::uint64_t page_index,
                                                       std::uint64_t comment_index);

// /F of the annotation object (a Reference followed): an Integer, or a finite whole Real
// (saturating); 0 for anything else.
std::int64_t annotation_flags(const cos::Document& document, cos::ObjectId annotation);

// The zero-based page a destination points at: its first element's page id position, or
// a non-negative Integer as it stands; none otherwise.
std::optional<std::uint64_t> destination_page_index(const cos::Document& document,
                                                    const std::vector<cos::ObjectId>& page_ids,
                                                    const cos::Object& destination);

}  // namespace kv::annot
